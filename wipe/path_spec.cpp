#include "wipe/path_spec.h"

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

SpecForm ClassifySpec(std::string_view spec) noexcept {
    if (spec.find('*') == std::string_view::npos) return SpecForm::kPath;
    if (!HasFolderPart(spec)) return SpecForm::kBarePattern;
    const std::string_view pattern = spec.substr(NamePartStart(spec));
    return pattern == kAllNames || pattern == "*" ? SpecForm::kAllFiles : SpecForm::kSomeFiles;
}

bool TopLevelTexts(std::string_view spec, WalkTexts& texts, char (&pattern)[kPathBufferSize],
                   bool& removeFolders) noexcept {
    const SpecForm form = ClassifySpec(spec);
    removeFolders = form == SpecForm::kPath || form == SpecForm::kAllFiles;
    switch (form) {
    case SpecForm::kPath:
        return Compose(pattern, kAllNames) && Compose(texts.folderListing, spec) && Compose(texts.fileListing, spec);
    case SpecForm::kBarePattern:
        return Compose(pattern, spec) && Compose(texts.folderListing, spec) && Compose(texts.fileListing, spec);
    case SpecForm::kAllFiles:
    case SpecForm::kSomeFiles:
        break;
    }
    const std::size_t nameStart = NamePartStart(spec);
    return Compose(pattern, spec.substr(nameStart)) &&
           Compose(texts.folderListing, spec.substr(0, nameStart), kAllNames) && Compose(texts.fileListing, spec);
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
