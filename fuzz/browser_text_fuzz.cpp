// The browser cleaners' text rules, on any item name a host may pass and any
// folder name a profile may hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "browsers/browser_text.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace kestrune::browsers;

constexpr const char* kItemNames[] = {"TempDir", "BrownHistory", "Cookies", "IndexDat",
                                      "FormData", "TypedUrl",   "DownHistory"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The whole name against the table, first match wins: no prefix, no cut.
BrowserItem ReferenceItem(std::string_view name) {
    for (std::size_t i = 0; i < sizeof kItemNames / sizeof kItemNames[0]; ++i) {
        if (SameNoCase(name, kItemNames[i])) return static_cast<BrowserItem>(i);
    }
    return BrowserItem::kNone;
}

// Each run of n backslashes counts (n + 1) / 2 separators.
std::uint32_t ReferenceSeparators(std::string_view text) {
    std::uint32_t count = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '\\') {
            ++run;
            continue;
        }
        count += static_cast<std::uint32_t>((run + 1) / 2);
        run = 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 2);
    const std::string name(texts[0]);  // as a host passes it: up to its NUL

    KT_FUZZ_CHECK(MatchBrowserItem(name.c_str()) == ReferenceItem(name));
    KT_FUZZ_CHECK(CountPathSeparators(name.c_str()) == ReferenceSeparators(name));
    KT_FUZZ_CHECK(IsDefaultProfileName(name) == (name.find(".default") != std::string::npos));
    KT_FUZZ_CHECK(EqualsIgnoreCase(name, name) && EqualsIgnoreCase(name, texts[1]) == SameNoCase(name, texts[1]));

    const std::string folder = WithTrailingBackslash(texts[1]);
    KT_FUZZ_CHECK(!folder.empty() && folder.back() == '\\');
    KT_FUZZ_CHECK(folder == texts[1] || folder == std::string(texts[1]) + "\\");
    KT_FUZZ_CHECK(EndsInCacheFolder(folder + "cAcHe\\"));
    KT_FUZZ_CHECK(EndsInCacheFolder(texts[1]) ==
                  (texts[1].size() >= 6 && SameNoCase(texts[1].substr(texts[1].size() - 6), "Cache\\")));
    if (IsRootSystemFolder(texts[1], name)) KT_FUZZ_CHECK(texts[1].size() <= 3);

    // A folder with a colon cannot make the macro again: every one is gone.
    const std::string local = "Q:\\Local";
    const std::string expanded = ExpandLocalAppData(texts[1], local);
    KT_FUZZ_CHECK(expanded.find("%LOCALAPPDATA%") == std::string::npos);
    if (texts[1].find("%LOCALAPPDATA%") == std::string_view::npos) KT_FUZZ_CHECK(expanded == texts[1]);

    const std::string_view cut = CutAtLastBackslash(texts[1]);
    KT_FUZZ_CHECK(texts[1].substr(0, cut.size()) == cut);
    KT_FUZZ_CHECK(cut.size() == texts[1].size() || texts[1][cut.size()] == '\\');
    KT_FUZZ_CHECK(texts[1].find('\\', cut.size() + 1) == std::string_view::npos || cut.size() == texts[1].size());
    return 0;
}
