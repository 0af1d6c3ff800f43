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

}  // namespace kestrune

namespace kestrune {

std::string_view FolderPartOfPattern(std::string_view pattern) {
    const auto slash = pattern.find_last_of('\\');
    return slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash + 1);
}

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

}  // namespace kestrune
