// Pure derivations of the in-process wipe's walk: what form the caller's
// path has, and the listing texts and entry paths built from it. Every text
// lives in a 260-byte buffer; a text that would not fit is reported, never
// cut.
#pragma once

#include <string_view>

#include "frame/fixed_text.h"

namespace kestrune::wipe {

enum class PathForm {
    kPath,         // a file or a folder, no "*": the file, or the folder with all below it
    kAllFiles,     // folder\*.* or folder\*: everything below, the folder itself stays
    kSomeFiles,    // folder\*.tmp: matching files at any depth, no folder removed
    kBarePattern,  // *.tmp: matching files in the current folder and below
};

PathForm ClassifyPath(std::string_view pathText) noexcept;

// The two listing texts of one level of the walk.
struct WalkTexts {
    char folderListing[kPathBufferSize] = {};  // its entries' folder part is the folder of the level
    char fileListing[kPathBufferSize] = {};    // what the level's files are listed with
};

// The first level, from the path as the caller gave it: the
// listing texts, the name pattern of the whole walk, and whether folders met
// are removed after their contents. False when a text would not fit.
bool TopLevelTexts(std::string_view pathText, WalkTexts& texts, char (&pattern)[kPathBufferSize],
                   bool& removeFolders) noexcept;

// A level below the first: folder\*.* and folder\pattern.
bool LowerLevelTexts(std::string_view folder, std::string_view pattern, WalkTexts& texts) noexcept;

// Full path of an entry that a listing of this text returned: the listing's
// folder part and the name (the name alone without a folder part).
bool EntryPath(std::string_view listing, std::string_view name, char (&full)[kPathBufferSize]) noexcept;

// The text the first level's folders are listed with: a bare pattern lists
// the folders of the current folder ("*.*"), everything else its own text.
std::string_view FolderListingText(bool firstLevel, std::string_view folderListing) noexcept;

}  // namespace kestrune::wipe
