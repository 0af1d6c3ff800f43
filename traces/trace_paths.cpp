#include "traces/trace_paths.h"

#include <cstring>

#include "frame/path_text.h"

namespace kestrune::traces {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    }
    return true;
}

// The platform drops a component made only of dots and spaces (other than
// ".."), and an empty one; such a component stays where it is.
bool IsStayComponent(std::string_view component) {
    if (component == "..") return false;
    for (char c : component) {
        if (c != '.' && c != ' ') return false;
    }
    return true;
}

// How many named levels the text below a root goes down, with ".." taking
// one back (never above the root, as the platform clamps it there).
std::size_t DepthBelowRoot(std::string_view rest) {
    std::size_t depth = 0;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component == "..") {
            if (depth > 0) --depth;
        } else if (!IsStayComponent(component)) {
            ++depth;
        }
    }
    return depth;
}

// text: "server\share\rest" (the leading two backslashes removed).
bool IsShareRootText(std::string_view text) {
    const std::size_t afterServer = text.find('\\');
    if (afterServer == std::string_view::npos) return true;  // a bare server
    const std::string_view server = text.substr(0, afterServer);
    if (IsStayComponent(server) || server == "..") return true;
    text.remove_prefix(afterServer + 1);
    const std::size_t afterShare = text.find('\\');
    const std::string_view share = text.substr(0, afterShare);
    if (IsStayComponent(share) || share == "..") return true;
    if (afterShare == std::string_view::npos) return true;
    return DepthBelowRoot(text.substr(afterShare + 1)) == 0;
}

bool HasDriveLetter(std::string_view text) { return text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':'; }

std::string_view WithoutTrailingSlashes(std::string_view text) {
    while (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool BuildEntryPath(std::string_view folderPart, const char* name, char (&out)[260]) {
    const std::size_t nameLength = std::strlen(name);
    if (!FitsPathBuffer(folderPart.size() + nameLength)) return false;
    std::memcpy(out, folderPart.data(), folderPart.size());
    std::memcpy(out + folderPart.size(), name, nameLength + 1);
    return true;
}

bool BuildSubPattern(const char (&entryPath)[260], char (&out)[260]) {
    static constexpr char kSubPattern[] = "\\*.*";
    const std::size_t length = strnlen(entryPath, sizeof entryPath);
    if (!FitsPathBuffer(length + sizeof kSubPattern - 1)) return false;
    std::memcpy(out, entryPath, length);
    std::memcpy(out + length, kSubPattern, sizeof kSubPattern);
    return true;
}

std::array<std::string, 27> RunMruValueNames() {
    std::array<std::string, 27> names;
    for (int i = 0; i < 26; ++i) names[i] = std::string(1, static_cast<char>('a' + i));
    names[26] = "MRUList";
    return names;
}

std::string TempFolderPattern(std::string_view folder) {
    if (folder.empty()) return std::string();
    std::string pattern(folder);
    if (pattern.back() != '\\') pattern += '\\';
    pattern += "*.*";
    if (!FitsPathBuffer(pattern.size())) return std::string();
    return pattern;
}

bool IsDriveOrShareRoot(std::string_view folder) {
    std::string text(folder);
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    std::string_view path = text;

    if (StartsWithNoCase(path, "\\\\?\\") || StartsWithNoCase(path, "\\\\.\\")) {
        const std::string_view device = path.substr(4);
        if (HasDriveLetter(device) && (device.size() == 2 || device[2] == '\\')) {
            return DepthBelowRoot(device.substr(2)) == 0;
        }
        if (StartsWithNoCase(device, "UNC\\")) return IsShareRootText(device.substr(4));
        return true;  // a volume or another device: no folder of ours to tell
    }
    if (StartsWithNoCase(path, "\\\\")) return IsShareRootText(path.substr(2));
    if (HasDriveLetter(path)) {
        // "C:" alone becomes "C:\*.*" once the cleaner adds its backslash.
        if (path.size() == 2) return true;
        if (path[2] != '\\') return false;  // relative to the drive's current folder
        return DepthBelowRoot(path.substr(2)) == 0;
    }
    if (!path.empty() && path[0] == '\\') return DepthBelowRoot(path) == 0;  // the current drive
    return false;  // relative to the current folder
}

bool IsSameFolder(std::string_view a, std::string_view b) {
    a = WithoutTrailingSlashes(a);
    b = WithoutTrailingSlashes(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '/' ? '\\' : LowerAscii(a[i]);
        const char y = b[i] == '/' ? '\\' : LowerAscii(b[i]);
        if (x != y) return false;
    }
    return true;
}

bool IsFullFolderPath(std::string_view folder) {
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    if (folder.size() >= 3 && ((folder[0] | 0x20) >= 'a' && (folder[0] | 0x20) <= 'z') && folder[1] == ':' &&
        isSlash(folder[2])) {
        return true;
    }
    return folder.size() >= 3 && isSlash(folder[0]) && isSlash(folder[1]) && !isSlash(folder[2]);
}

}  // namespace kestrune::traces
