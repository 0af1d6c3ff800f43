// The temporary folder's root check and the walk's path buffers, on any text
// that TEMP, TMP or UserPath.ini may hold and any name a listing may give.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "traces/trace_paths.h"

namespace {

using namespace kestrune::traces;

std::string WithBackslashes(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

bool IsDrivePath(std::string_view text) {
    return text.size() >= 3 && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z') && text[1] == ':' &&
           (text[2] == '\\' || text[2] == '/');
}

void CheckRoot(std::string_view folder) {
    const bool root = IsDriveOrShareRoot(folder);
    // Forward slashes are backslashes to the platform.
    KT_FUZZ_CHECK(root == IsDriveOrShareRoot(WithBackslashes(folder)));
    // However a root is written, a trailing separator or "." keeps it one, and
    // ".." never climbs above it.
    if (root && IsDrivePath(folder)) {
        KT_FUZZ_CHECK(IsDriveOrShareRoot(std::string(folder) + "\\"));
        KT_FUZZ_CHECK(IsDriveOrShareRoot(std::string(folder) + "\\."));
        KT_FUZZ_CHECK(IsDriveOrShareRoot(std::string(folder) + "\\.."));
        // One named level below a drive root is a folder.
        KT_FUZZ_CHECK(!IsDriveOrShareRoot(std::string(folder) + "\\Temp"));
    }
    // Two named levels below, one back up: never a root.
    if (IsDrivePath(folder) && !root) KT_FUZZ_CHECK(!IsDriveOrShareRoot(std::string(folder) + "\\a\\b\\.."));
    (void)IsDriveOrShareRoot(std::string("\\\\") + std::string(folder));
    (void)IsDriveOrShareRoot(std::string("\\\\?\\") + std::string(folder));
}

void CheckSameFolder(std::string_view a, std::string_view b) {
    KT_FUZZ_CHECK(IsSameFolder(a, b) == IsSameFolder(b, a));
    KT_FUZZ_CHECK(IsSameFolder(a, a));
    KT_FUZZ_CHECK(IsSameFolder(a, std::string(a) + "\\"));
    KT_FUZZ_CHECK(IsSameFolder(a, WithBackslashes(a)));
}

void CheckPattern(std::string_view folder) {
    const std::string pattern = TempFolderPattern(folder);
    if (folder.empty()) {
        KT_FUZZ_CHECK(pattern.empty());
        return;
    }
    const std::string want = std::string(folder) + (folder.back() == '\\' ? "*.*" : "\\*.*");
    // The whole folder or nothing: never a cut text that names another one.
    KT_FUZZ_CHECK(pattern.empty() ? want.size() > 259 : pattern == want);
}

void CheckBuffers(std::string_view folderPart, std::string_view nameText) {
    const std::string name(nameText);  // a listing gives NUL-terminated names
    char entry[260];
    std::memset(entry, 0x5A, sizeof entry);
    const bool fits = BuildEntryPath(folderPart, name.c_str(), entry);
    const std::size_t nameLength = std::strlen(name.c_str());
    KT_FUZZ_CHECK(fits == (folderPart.size() + nameLength <= 259));
    if (!fits) return;
    KT_FUZZ_CHECK(std::string_view(entry) == std::string(folderPart) + name);

    char sub[260];
    const bool subFits = BuildSubPattern(entry, sub);
    const std::size_t entryLength = std::strlen(entry);
    KT_FUZZ_CHECK(subFits == (entryLength + 4 <= 259));
    if (subFits) KT_FUZZ_CHECK(std::string_view(sub) == std::string(entry) + "\\*.*");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 2);
    CheckRoot(texts[0]);
    CheckSameFolder(texts[0], texts[1]);
    CheckPattern(texts[0]);
    CheckBuffers(texts[0], texts[1]);
    return 0;
}
