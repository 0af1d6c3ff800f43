// The drive helper's answer and the drive lists built from it, on any text
// "EnumDrives.ini" may hold, and the command-line check of a recorded path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/mount_text.h"

namespace {

using namespace kestrune::privatedisk;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool UsedNoCase(std::string_view used, char letter) {
    for (const char c : used) {
        if (Upper(c) == letter) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 3);
    // The answer as the library keeps it: at most 26 characters.
    const std::string_view answer = texts[0].substr(0, 26);

    KT_FUZZ_CHECK(IsDriveAnswer(answer) == (!answer.empty() && !IsNotMappedValue(answer)));
    const std::vector<std::string> roots = RootsOfLetters(answer);
    KT_FUZZ_CHECK(roots.size() == answer.size());
    KT_FUZZ_CHECK(LettersOfRoots(roots) == answer);

    // The first free drive: from C: up, never A: or B:, never one in use.
    const char first = FirstFreeDrive(roots);
    if (first == 0) {
        for (char letter = 'C'; letter <= 'Z'; ++letter) KT_FUZZ_CHECK(UsedNoCase(answer, letter));
    } else {
        KT_FUZZ_CHECK(first >= 'C' && first <= 'Z' && !UsedNoCase(answer, first));
        for (char letter = 'C'; letter < first; ++letter) KT_FUZZ_CHECK(UsedNoCase(answer, letter));
        KT_FUZZ_CHECK(IsDriveInList(RootText(first), roots) == 0);
    }

    // The free letters: ascending, each A-Z, exactly those not in the answer
    // (compared exactly).
    const std::string free = FreeLetters(answer);
    KT_FUZZ_CHECK(std::is_sorted(free.begin(), free.end()) && free.size() <= 26);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        KT_FUZZ_CHECK((free.find(letter) != std::string::npos) == (answer.find(letter) == std::string_view::npos));
    }
    for (int index = -2; index < 30; ++index) {
        const char chosen = InstallLetter(free, index);
        KT_FUZZ_CHECK(chosen == 'Z' || free.find(chosen) != std::string::npos);
    }

    // A recorded drive names a letter or nothing.
    const char recorded = RecordedDriveLetter(texts[1]);
    KT_FUZZ_CHECK(recorded == 0 || (IsAsciiLetter(recorded) && recorded == texts[1][0]));
    if (IsNotMappedValue(texts[1])) KT_FUZZ_CHECK(texts[1].size() == 4);

    // The platform's list of roots, each ended by a NUL, the whole by another.
    std::string list;
    for (const std::string& root : roots) list += root + '\0';
    list += '\0';
    KT_FUZZ_CHECK(SplitDriveStrings(list) == roots);
    (void)SplitDriveStrings(std::string_view(reinterpret_cast<const char*>(data), size));

    if (size >= 4) {
        std::uint32_t mask = 0;
        std::memcpy(&mask, data, 4);
        const std::string letters = LettersOfDriveMask(mask);
        KT_FUZZ_CHECK(letters.size() == static_cast<std::size_t>(__builtin_popcount(mask & 0x3FFFFFFu)));
        KT_FUZZ_CHECK(std::is_sorted(letters.begin(), letters.end()) &&
                      std::adjacent_find(letters.begin(), letters.end()) == letters.end());
    }

    // A path that passes the check is one quoted argument of cmd.exe and
    // nothing else: no quote to end it, no percent sign to expand.
    const std::string_view path = texts[2];
    if (IsCommandSafePath(path)) {
        const std::string arguments = MapArguments("C:\\WINDOWS\\system32", "H:", path);
        // Three pairs: cmd.exe's outer one, subst's own path, the folder.
        KT_FUZZ_CHECK(std::count(arguments.begin(), arguments.end(), '"') == 6);
        KT_FUZZ_CHECK(arguments.find('%') == std::string::npos);
        for (const char c : path) KT_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    return 0;
}
