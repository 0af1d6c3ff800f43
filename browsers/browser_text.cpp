#include "browsers/browser_text.h"

#include <cstring>

namespace kestrune::browsers {
namespace {

char LowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct ItemName {
    const char* name;
    BrowserItem item;
};

constexpr ItemName kItemTable[] = {
    {"TempDir", BrowserItem::kTempDir},   {"BrownHistory", BrowserItem::kBrownHistory},
    {"Cookies", BrowserItem::kCookies},   {"IndexDat", BrowserItem::kIndexDat},
    {"FormData", BrowserItem::kFormData}, {"TypedUrl", BrowserItem::kTypedUrl},
    {"DownHistory", BrowserItem::kDownHistory},
};

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

BrowserItem MatchBrowserItem(const char* name) noexcept {
    if (name == nullptr) return BrowserItem::kNone;
    // No item name is longer than this; a longer text is not read to its end.
    constexpr std::size_t kLongestItem = 16;
    const std::size_t length = strnlen(name, kLongestItem + 1);
    if (length > kLongestItem) return BrowserItem::kNone;
    for (const ItemName& entry : kItemTable) {
        if (EqualsIgnoreCase(std::string_view(name, length), entry.name)) return entry.item;
    }
    return BrowserItem::kNone;
}

std::uint32_t CountPathSeparators(const char* text) noexcept {
    if (text == nullptr) return 0;
    std::uint32_t count = 0;
    for (const char* p = std::strchr(text, '\\'); p != nullptr; p = std::strchr(p, '\\')) {
        ++p;
        if (*p == '\\') ++p;
        ++count;
    }
    return count;
}

bool IsDefaultProfileName(std::string_view name) noexcept { return name.find(".default") != std::string_view::npos; }

bool IsRootSystemFolder(std::string_view folder, std::string_view name) noexcept {
    if (folder.size() > 3) return false;
    return EqualsIgnoreCase(name, "RECYCLER") || EqualsIgnoreCase(name, "$RECYCLE.BIN") ||
           EqualsIgnoreCase(name, "System Volume Information");
}

bool EndsInCacheFolder(std::string_view folder) noexcept {
    constexpr std::string_view kEnd = "Cache\\";
    return folder.size() >= kEnd.size() && EqualsIgnoreCase(folder.substr(folder.size() - kEnd.size()), kEnd);
}

std::string WithTrailingBackslash(std::string_view folder) {
    std::string text(folder);
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

std::string ExpandLocalAppData(std::string_view literal, std::string_view localAppData) {
    constexpr std::string_view kMacro = "%LOCALAPPDATA%";
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = literal.find(kMacro); at != std::string_view::npos; at = literal.find(kMacro, from)) {
        text.append(literal.substr(from, at - from));
        text.append(localAppData);
        from = at + kMacro.size();
    }
    text.append(literal.substr(from));
    return text;
}

std::string_view CutAtLastBackslash(std::string_view path) noexcept {
    const auto slash = path.find_last_of('\\');
    return slash == std::string_view::npos ? path : path.substr(0, slash);
}

}  // namespace kestrune::browsers
