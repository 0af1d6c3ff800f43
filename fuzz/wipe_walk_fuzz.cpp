// The in-process wipe's derivations from the caller's path and from the
// names a listing gives: every text fits its 260-byte buffer or is refused
// whole, never cut; renamed names keep their folder and length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "wipe/engine_text.h"
#include "wipe/path_form.h"

namespace {

using namespace kestrune::wipe;

bool Terminated(const char (&text)[kestrune::kPathBufferSize]) {
    return std::memchr(text, '\0', sizeof text) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 3);
    const std::string_view pathText = texts[0].substr(0, 259);
    const std::string_view name = texts[1];

    const PathForm form = ClassifyPath(pathText);
    KT_FUZZ_CHECK((form == PathForm::kPath) == (pathText.find('*') == std::string_view::npos));

    WalkTexts top;
    char pattern[kestrune::kPathBufferSize];
    bool removeFolders = false;
    if (TopLevelTexts(pathText, top, pattern, removeFolders)) {
        KT_FUZZ_CHECK(Terminated(top.folderListing) && Terminated(top.fileListing) && Terminated(pattern));
        // The caller's path is listed as it was given.
        KT_FUZZ_CHECK(std::string_view(top.fileListing) == pathText);
        KT_FUZZ_CHECK(removeFolders == (form == PathForm::kPath || form == PathForm::kAllFiles));
        // Only a plain path and "folder\*.*" remove folders; a pattern never
        // names folders above its own.
        if (form == PathForm::kSomeFiles || form == PathForm::kAllFiles) {
            const std::size_t start = NamePartStart(pathText);
            KT_FUZZ_CHECK(std::string_view(pattern) == pathText.substr(start));
            KT_FUZZ_CHECK(std::string_view(top.folderListing) == std::string(pathText.substr(0, start)) + "*.*");
        }
        const std::string_view folders = FolderListingText(true, top.folderListing);
        KT_FUZZ_CHECK(folders == top.folderListing || folders == "*.*");

        WalkTexts lower;
        char full[kestrune::kPathBufferSize];
        if (EntryPath(top.folderListing, name, full)) {
            KT_FUZZ_CHECK(Terminated(full));
            const std::string_view listing = top.folderListing;
            KT_FUZZ_CHECK(std::string_view(full) ==
                          std::string(listing.substr(0, NamePartStart(listing))) + std::string(name) ||
                          name.find('\0') != std::string_view::npos);
            if (LowerLevelTexts(full, pattern, lower)) {
                KT_FUZZ_CHECK(std::string_view(lower.folderListing) == std::string(full) + "\\*.*");
                KT_FUZZ_CHECK(std::string_view(lower.fileListing) == std::string(full) + "\\" + pattern);
            } else {
                KT_FUZZ_CHECK(std::strlen(full) + 1 + std::strlen(pattern) > 259 || std::strlen(full) + 4 > 259);
            }
        } else {
            KT_FUZZ_CHECK(NamePartStart(top.folderListing) + name.size() > 259);
        }
    }

    // Renaming: the folder part and the length stay, dots stay, every other
    // byte of the name part is the letter.
    const std::size_t start = NamePartStart(texts[2]);
    KT_FUZZ_CHECK(start <= texts[2].size());
    std::string working(texts[2].size() + 1, '\x7f');
    const char letter = static_cast<char>('A' + (size % 26));
    ObscuredName(texts[2], letter, working.data());
    KT_FUZZ_CHECK(working[texts[2].size()] == '\0');
    KT_FUZZ_CHECK(std::string_view(working.data(), start) == texts[2].substr(0, start));
    for (std::size_t i = start; i < texts[2].size(); ++i) {
        KT_FUZZ_CHECK(working[i] == (texts[2][i] == '.' ? '.' : letter));
    }
    KT_FUZZ_CHECK(texts[2].substr(start).find_first_of("\\/") == std::string_view::npos);

    // A file's progress stays within 0 and 100 for every size a file system
    // can hold.
    if (size >= 16) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, data, 8);
        std::memcpy(&b, data + 8, 8);
        const std::uint64_t last = b >> 8;  // below 2^56 bytes
        const std::uint64_t done = last == 0 ? 0 : a % (last + 1);
        const int percent = ProgressPercent(done, last);
        KT_FUZZ_CHECK(percent >= 0 && percent <= 100);
        if (done == last) KT_FUZZ_CHECK(percent == 100);
    }
    return 0;
}
