#include "frame/wide_path.h"

#include <vector>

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

namespace kestrune {
namespace {

// A root and the names below it, as AbsolutePath builds a path.
struct PathParts {
    std::wstring root;  // "\\?\C:\" or "\\?\UNC\server\share"
    std::vector<std::wstring_view> names;
};

// The steps of text below a root, "." and ".." resolved, empty steps left
// out; ".." never climbs above the root.
void AddSteps(std::wstring_view text, std::vector<std::wstring_view>* names) {
    while (!text.empty()) {
        const std::size_t slash = text.find(L'\\');
        const std::wstring_view step = text.substr(0, slash);
        if (step == L"..") {
            if (!names->empty()) names->pop_back();
        } else if (!step.empty() && step != L".") {
            names->push_back(step);
        }
        if (slash == std::wstring_view::npos) break;
        text.remove_prefix(slash + 1);
    }
}

std::wstring Assembled(const PathParts& parts) {
    std::wstring path = parts.root;
    for (const std::wstring_view name : parts.names) {
        if (!path.empty() && path.back() != L'\\') path += L'\\';
        path += name;
    }
    return path;
}

// "server\share" at the start of text (the leading "\\" taken off): the
// root "\\?\UNC\server\share" and what follows it.
bool ShareRoot(std::wstring_view text, std::wstring* root, std::wstring_view* rest) {
    const std::size_t serverEnd = text.find(L'\\');
    if (serverEnd == 0 || serverEnd == std::wstring_view::npos) return false;
    const std::size_t shareEnd = text.find(L'\\', serverEnd + 1);
    const std::wstring_view share = text.substr(serverEnd + 1, shareEnd == std::wstring_view::npos
                                                                    ? std::wstring_view::npos
                                                                    : shareEnd - serverEnd - 1);
    const std::wstring_view server = text.substr(0, serverEnd);
    if (share.empty() || server == L"." || server == L"?" || server == L".." || share == L"." || share == L"..") {
        return false;
    }
    *root = std::wstring(kExtendedUncPrefix) + std::wstring(server) + L"\\" + std::wstring(share);
    *rest = shareEnd == std::wstring_view::npos ? std::wstring_view() : text.substr(shareEnd + 1);
    return true;
}

// An extended-length text as written: its root and names, refused when a
// name is empty, "." or "..", or when its root is no drive or share.
bool ExtendedParts(std::wstring_view text, PathParts* parts) {
    std::wstring_view rest = text.substr(kExtendedPrefix.size());
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == L':' && (rest.size() == 2 || rest[2] == L'\\')) {
        parts->root = std::wstring(text.substr(0, kExtendedPrefix.size() + 2)) + L"\\";
        rest.remove_prefix(rest.size() == 2 ? 2 : 3);
    } else if (StartsWith(rest, L"UNC\\")) {
        if (!ShareRoot(rest.substr(4), &parts->root, &rest)) return false;
    } else {
        return false;  // GLOBALROOT, volume names and other devices
    }
    while (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(L'\\');
        const std::wstring_view name = rest.substr(0, slash);
        if (name.empty() || name == L"." || name == L".." || name.find(L'/') != std::wstring_view::npos) return false;
        parts->names.push_back(name);
        if (slash == std::wstring_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

// A full path the library made (the current folder): its root and names.
bool PartsOfFull(std::wstring_view full, PathParts* parts) {
    if (!StartsWith(full, kExtendedPrefix)) return false;
    return ExtendedParts(full, parts);
}

}  // namespace

std::wstring AbsolutePath(std::wstring_view text, std::wstring_view currentFolder) {
    if (text.empty()) return std::wstring();
    PathParts parts;
    // The extended form only as the platform knows it: four characters,
    // backslashes only.
    if (text.size() >= 4 && text.substr(0, 4) == kExtendedPrefix) {
        if (!ExtendedParts(text, &parts)) return std::wstring();
        std::wstring full = Assembled(parts);
        if (!parts.names.empty() && text.back() == L'\\') full += L'\\';
        return full;
    }
    std::wstring normal(text);
    for (wchar_t& c : normal) {
        if (c == L'/') c = L'\\';
    }
    const std::wstring_view path = normal;
    // Device paths ("\\.\x", "//./x", "//?/x", "\??\x") name no file here.
    if (path.size() >= 3 && path[0] == L'\\' &&
        ((path[1] == L'\\' && (path[2] == L'.' || path[2] == L'?') && (path.size() == 3 || path[3] == L'\\')) ||
         (path[1] == L'?' && path[2] == L'?'))) {
        return std::wstring();
    }
    std::wstring_view rest;
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        if (!ShareRoot(path.substr(2), &parts.root, &rest)) return std::wstring();
    } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        if (path.size() >= 3 && path[2] == L'\\') {
            parts.root = std::wstring(kExtendedPrefix) + std::wstring(path.substr(0, 2)) + L"\\";
            rest = path.substr(3);
        } else {
            // "C:x": below the current folder where that is on this drive,
            // otherwise below the drive's root.
            rest = path.substr(2);
            PathParts current;
            const std::size_t drive = kExtendedPrefix.size();
            if (PartsOfFull(currentFolder, &current) && current.root.size() == drive + 3 &&
                EqualsAsciiNoCase(std::wstring_view(current.root).substr(drive, 1), path.substr(0, 1))) {
                parts = current;
            } else {
                parts.root = std::wstring(kExtendedPrefix) + std::wstring(path.substr(0, 2)) + L"\\";
            }
        }
    } else {
        PathParts current;
        if (!PartsOfFull(currentFolder, &current)) return std::wstring();
        if (!path.empty() && path[0] == L'\\') {
            parts.root = current.root;  // the current drive's or share's root
            rest = path.substr(1);
        } else {
            parts = current;
            rest = path;
        }
    }
    AddSteps(rest, &parts.names);
    std::wstring full = Assembled(parts);
    // "C:\x\" stays a folder's text, as the platform's full path keeps it.
    if (!parts.names.empty() && (path.back() == L'\\')) full += L'\\';
    return full;
}

bool IsAllNamesPattern(std::wstring_view pattern) noexcept { return pattern == L"*" || pattern == L"*.*"; }

bool IsNamePattern(std::wstring_view text) noexcept { return text.find(L'*') != std::wstring_view::npos; }

bool MatchesNamePattern(std::wstring_view name, std::wstring_view pattern) noexcept {
    if (IsAllNamesPattern(pattern)) return true;
    // Greedy with one point to go back to: the last "*" seen.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::wstring_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starAt != std::wstring_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

std::wstring_view RenderedName(std::wstring_view name) noexcept {
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.remove_suffix(1);
    return name;
}

bool SameRenderedPath(std::wstring_view a, std::wstring_view b) noexcept {
    const auto next = [](std::wstring_view* path, std::wstring_view* name) {
        while (!path->empty()) {
            const std::size_t slash = path->find(L'\\');
            *name = RenderedName(path->substr(0, slash));
            *path = slash == std::wstring_view::npos ? std::wstring_view() : path->substr(slash + 1);
            if (!name->empty()) return true;
        }
        return false;
    };
    for (;;) {
        std::wstring_view x;
        std::wstring_view y;
        const bool moreA = next(&a, &x);
        const bool moreB = next(&b, &y);
        if (moreA != moreB) return false;
        if (!moreA) return true;
        if (x != y) return false;
    }
}

}  // namespace kestrune
