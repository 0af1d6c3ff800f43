#include "frame/path_text.h"

namespace kestrune {

std::string FolderOfModulePath(std::string_view modulePath, std::string_view fallbackFolder) {
    const auto slash = modulePath.find_last_of('\\');
    if (slash != std::string_view::npos) return std::string(modulePath.substr(0, slash + 1));
    std::string folder(fallbackFolder);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && !name.empty() && name.front() != '\\') path += '\\';
    if (!path.empty() && path.back() == '\\' && !name.empty() && name.front() == '\\') name.remove_prefix(1);
    path += name;
    return path;
}

bool IsFullPath(std::string_view path) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return false;
    // \\server\share\: both named, the server not one of the device forms.
    const std::string_view rest = path.substr(2);
    const std::size_t serverEnd = rest.find('\\');
    if (serverEnd == 0 || serverEnd == std::string_view::npos) return false;
    const std::string_view server = rest.substr(0, serverEnd);
    if (server == "?" || server == ".") return false;
    const std::string_view share = rest.substr(serverEnd + 1);
    return !share.empty() && share.front() != '\\';
}

}  // namespace kestrune

namespace kestrune {

std::string_view FolderPartOfPattern(std::string_view pattern) {
    const auto slash = pattern.find_last_of('\\');
    return slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash + 1);
}

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

}  // namespace kestrune
