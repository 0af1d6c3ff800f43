// The in-process wipe's derivations from the caller's path, the library's
// path forms, and the names a file passes through while it is renamed: the
// first level lists only what the caller's text names, a listed name is
// joined to its folder and never climbs out of it, renamed names keep their
// folder and length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/wide_path.h"
#include "fuzz/fuzz_input.h"
#include "wipe/engine_text.h"
#include "wipe/path_form.h"

namespace {

using namespace kestrune;
using namespace kestrune::wipe;

// Two bytes a unit, so that every UTF-16 value (surrogates, the fullwidth
// solidus) can come up.
std::wstring Wide(std::string_view bytes) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

bool EndsWith(std::wstring_view text, std::wstring_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 3);
    const std::wstring pathText = Wide(texts[0]);
    const std::wstring name = Wide(texts[1]);

    const PathForm form = ClassifyPath(pathText);
    KT_FUZZ_CHECK((form == PathForm::kPath) == (pathText.find(L'*') == std::wstring::npos));

    // The first level looks into the folder the text names and lists its
    // last part: nothing of the text is lost or added.
    const TopLevel top = TopLevelOf(pathText);
    KT_FUZZ_CHECK(pathText.compare(0, top.folderText.size(), top.folderText) == 0);
    KT_FUZZ_CHECK(EndsWith(pathText, top.filePattern));
    KT_FUZZ_CHECK(top.filePattern.find_first_of(L"\\/") == std::wstring::npos);
    KT_FUZZ_CHECK(top.removeFolders == (form == PathForm::kPath || form == PathForm::kAllFiles));
    if (form == PathForm::kPath) {
        KT_FUZZ_CHECK(top.folderPattern == top.filePattern && top.walkPattern == L"*.*");
    } else {
        KT_FUZZ_CHECK(top.folderPattern == L"*.*" && top.walkPattern == top.filePattern);
    }

    // A name a listing gives is joined to its folder and comes back whole
    // as the last name: a plain name never climbs or reaches elsewhere.
    const std::wstring folder = L"\\\\?\\C:\\top";
    if (IsPlainEntryName(name)) {
        const std::wstring joined = JoinName(folder, name);
        std::wstring_view parent;
        std::wstring_view last;
        KT_FUZZ_CHECK(SplitLastName(joined, &parent, &last));
        KT_FUZZ_CHECK(parent == folder && last == name);
        KT_FUZZ_CHECK(DisplayPath(joined) == L"C:\\top\\" + name);
    } else {
        KT_FUZZ_CHECK(name.empty() || name == L"." || name == L".." ||
                      name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos ||
                      [&] {
                          for (wchar_t c : name) {
                              if (c < 0x20) return true;
                          }
                          return false;
                      }());
    }
    const std::wstring extended = ExtendedPath(pathText);
    if (!extended.empty()) KT_FUZZ_CHECK(EndsWith(extended, pathText.substr(pathText.size() >= 2 ? 2 : 0)));

    // Renaming: the folder part and the length stay, dots stay, every other
    // unit of the name part is the letter.
    const std::wstring original = Wide(texts[2]);
    const std::size_t start = NamePartStart(original);
    KT_FUZZ_CHECK(start <= original.size());
    const wchar_t letter = static_cast<wchar_t>(L'A' + (size % 26));
    const std::wstring renamed = ObscuredName(original, letter);
    KT_FUZZ_CHECK(renamed.size() == original.size());
    KT_FUZZ_CHECK(renamed.compare(0, start, original, 0, start) == 0);
    for (std::size_t i = start; i < original.size(); ++i) {
        KT_FUZZ_CHECK(renamed[i] == (original[i] == L'.' ? L'.' : letter));
    }
    KT_FUZZ_CHECK(original.substr(start).find_first_of(L"\\/") == std::wstring::npos);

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
