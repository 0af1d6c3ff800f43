// Pure derivations of the in-process wipe's walk from the caller's path:
// what form it has, and what the first level lists. Below the first level
// every folder is listed by its own full path, which the walk joins from
// the names a listing gave; nothing here ever sees such a name.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::wipe {

enum class PathForm {
    kPath,         // a file or a folder, no "*": the file, or the folder with all below it
    kAllFiles,     // folder\*.* or folder\*: everything below, the folder itself stays
    kSomeFiles,    // folder\*.tmp: matching files at any depth, no folder removed
    kBarePattern,  // *.tmp: matching files in the current folder and below
};

PathForm ClassifyPath(std::wstring_view pathText) noexcept;

// The first level of the walk, from the path as the caller gave it.
struct TopLevel {
    std::wstring folderText;     // the folder the first listings look into, as written ("": the current folder)
    std::wstring filePattern;    // the first level's files are listed with it
    std::wstring folderPattern;  // and its folders with this
    std::wstring walkPattern;    // the name pattern of every lower level's files
    bool removeFolders = false;  // folders met are removed after their contents
};

TopLevel TopLevelOf(std::wstring_view pathText);

}  // namespace kestrune::wipe
