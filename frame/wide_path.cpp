#include "frame/wide_path.h"

namespace kestrune {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualsAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

std::wstring ExtendedPath(std::wstring_view fullPath) {
    if (fullPath.size() >= 4 && IsSeparator(fullPath[0]) && IsSeparator(fullPath[1]) &&
        (fullPath[2] == L'?' || fullPath[2] == L'.') && IsSeparator(fullPath[3])) {
        return std::wstring(fullPath);  // a device path already
    }
    if (fullPath.size() >= 3 && IsDriveLetter(fullPath[0]) && fullPath[1] == L':' && IsSeparator(fullPath[2])) {
        std::wstring path(kExtendedPrefix);
        path += fullPath;
        return path;
    }
    if (fullPath.size() >= 3 && IsSeparator(fullPath[0]) && IsSeparator(fullPath[1]) && !IsSeparator(fullPath[2])) {
        std::wstring path(kExtendedUncPrefix);
        path += fullPath.substr(2);
        return path;
    }
    return std::wstring();
}

std::wstring DisplayPath(std::wstring_view path) {
    if (StartsWith(path, kExtendedUncPrefix)) return L"\\\\" + std::wstring(path.substr(kExtendedUncPrefix.size()));
    if (StartsWith(path, kExtendedPrefix) && path.size() >= kExtendedPrefix.size() + 2 &&
        IsDriveLetter(path[kExtendedPrefix.size()]) && path[kExtendedPrefix.size() + 1] == L':') {
        return std::wstring(path.substr(kExtendedPrefix.size()));
    }
    return std::wstring(path);
}

std::wstring JoinName(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += name;
    return path;
}

bool IsPlainEntryName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    for (const wchar_t c : name) {
        if (c < 0x20) return false;
        switch (c) {
            case L'\\': case L'/': case L':': case L'*': case L'?': case L'"': case L'<': case L'>': case L'|':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::size_t RootLength(std::wstring_view path) {
    if (StartsWith(path, kExtendedUncPrefix)) {
        // \\?\UNC\server\share[\]
        const std::size_t server = kExtendedUncPrefix.size();
        const std::size_t serverEnd = path.find(L'\\', server);
        if (serverEnd == std::wstring_view::npos || serverEnd == server) return 0;
        const std::size_t shareEnd = path.find(L'\\', serverEnd + 1);
        if (shareEnd == serverEnd + 1) return 0;
        return shareEnd == std::wstring_view::npos ? path.size() : shareEnd + 1;
    }
    if (StartsWith(path, kExtendedPrefix)) {
        const std::size_t drive = kExtendedPrefix.size();
        if (path.size() >= drive + 2 && IsDriveLetter(path[drive]) && path[drive + 1] == L':') {
            if (path.size() == drive + 2) return path.size();
            return path[drive + 2] == L'\\' ? drive + 3 : 0;
        }
        // \\?\Volume{...}\ and the like: the first component is the root.
        const std::size_t end = path.find(L'\\', drive);
        return end == std::wstring_view::npos ? path.size() : end + 1;
    }
    return 0;
}

bool IsRootPath(std::wstring_view path) {
    const std::size_t root = RootLength(path);
    return root != 0 && root >= path.size();
}

bool SplitLastName(std::wstring_view path, std::wstring_view* folder, std::wstring_view* name) {
    const std::size_t root = RootLength(path);
    if (root == 0 || root >= path.size()) return false;
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring_view::npos || slash + 1 < root) return false;
    if (folder != nullptr) *folder = slash + 1 == root ? path.substr(0, root) : path.substr(0, slash);
    if (name != nullptr) *name = path.substr(slash + 1);
    return true;
}

void SplitPattern(std::wstring_view text, std::wstring_view* folderPart, std::wstring_view* namePart) {
    const std::size_t slash = text.find_last_of(L"\\/");
    std::wstring_view folder;
    std::wstring_view name = text;
    if (slash != std::wstring_view::npos) {
        name = text.substr(slash + 1);
        folder = text.substr(0, slash);
        // A root keeps its separator: "\x" is "\" and "C:\x" is "C:\"; so do
        // the separators of a share or device prefix ("\\server\x").
        const bool drive = folder.size() == 2 && IsDriveLetter(folder[0]) && folder[1] == L':';
        if (folder.empty() || drive || (slash >= 1 && IsSeparator(text[slash - 1]))) folder = text.substr(0, slash + 1);
    } else if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == L':') {
        folder = text.substr(0, 2);
        name = text.substr(2);
    }
    if (folderPart != nullptr) *folderPart = folder;
    if (namePart != nullptr) *namePart = name;
}

std::wstring_view WithoutTrailingSeparators(std::wstring_view path) {
    const std::size_t root = RootLength(path);
    while (path.size() > root && path.size() > 1 && path.back() == L'\\') path.remove_suffix(1);
    return path;
}

bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

}  // namespace kestrune
