#include "wipe/path_form.h"

#include <cstring>

#include "wipe/engine_text.h"

namespace kestrune::wipe {
namespace {

constexpr std::string_view kAllNames = "*.*";

bool HasFolderPart(std::string_view text) noexcept { return NamePartStart(text) != 0; }

// Joins up to three parts into out; false when they do not fit.
bool Compose(char (&out)[kPathBufferSize], std::string_view a, std::string_view b = {},
             std::string_view c = {}) noexcept {
    const std::size_t length = a.size() + b.size() + c.size();
    if (length > kMaxPathLength) return false;
    char* end = out;
    for (std::string_view part : {a, b, c}) {
        if (!part.empty()) std::memcpy(end, part.data(), part.size());
        end += part.size();
    }
    *end = '\0';
    return true;
}

}  // namespace

PathForm ClassifyPath(std::string_view pathText) noexcept {
    if (pathText.find('*') == std::string_view::npos) return PathForm::kPath;
    if (!HasFolderPart(pathText)) return PathForm::kBarePattern;
    const std::string_view pattern = pathText.substr(NamePartStart(pathText));
    return pattern == kAllNames || pattern == "*" ? PathForm::kAllFiles : PathForm::kSomeFiles;
}

bool TopLevelTexts(std::string_view pathText, WalkTexts& texts, char (&pattern)[kPathBufferSize],
                   bool& removeFolders) noexcept {
    const PathForm form = ClassifyPath(pathText);
    removeFolders = form == PathForm::kPath || form == PathForm::kAllFiles;
    switch (form) {
    case PathForm::kPath:
        return Compose(pattern, kAllNames) && Compose(texts.folderListing, pathText) && Compose(texts.fileListing, pathText);
    case PathForm::kBarePattern:
        return Compose(pattern, pathText) && Compose(texts.folderListing, pathText) && Compose(texts.fileListing, pathText);
    case PathForm::kAllFiles:
    case PathForm::kSomeFiles:
        break;
    }
    const std::size_t nameStart = NamePartStart(pathText);
    return Compose(pattern, pathText.substr(nameStart)) &&
           Compose(texts.folderListing, pathText.substr(0, nameStart), kAllNames) && Compose(texts.fileListing, pathText);
}

bool LowerLevelTexts(std::string_view folder, std::string_view pattern, WalkTexts& texts) noexcept {
    return Compose(texts.folderListing, folder, "\\", kAllNames) && Compose(texts.fileListing, folder, "\\", pattern);
}

bool EntryPath(std::string_view listing, std::string_view name, char (&full)[kPathBufferSize]) noexcept {
    return Compose(full, listing.substr(0, NamePartStart(listing)), name);
}

std::string_view FolderListingText(bool firstLevel, std::string_view folderListing) noexcept {
    if (firstLevel && !HasFolderPart(folderListing) && folderListing.find('*') != std::string_view::npos) {
        return kAllNames;
    }
    return folderListing;
}

}  // namespace kestrune::wipe
