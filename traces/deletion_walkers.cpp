#include "traces/deletion_walkers.h"

#include <windows.h>

#include <cstring>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"

namespace kestrune::traces {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::FolderListing;
using frame::TraceLog;

constexpr wchar_t kAllNames[] = L"*";

// The final path of a plain folder that a listing gave: its parent's, with
// its name ("" where the parent's is not known).
std::wstring FinalOfSubfolder(FolderListing& listing, const FolderEntry& entry) {
    const std::wstring& parent = listing.FinalFolder();
    return parent.empty() ? std::wstring() : JoinName(parent, entry.name);
}

std::uint32_t WalkDeleting(const std::wstring& folder, std::wstring_view namePattern, ScanCallback callback,
                           std::wstring folderFinal = std::wstring()) {
    std::uint32_t result = 1;
    // Each file is opened once, for the link check, its attributes and its
    // deletion; the folder's final path comes from its parent's.
    FolderListing listing(folder, namePattern, frame::FileLinkCheck::kByWalker);
    if (!listing.ok()) return listing.error();
    if (!folderFinal.empty()) listing.KnowFinalFolder(std::move(folderFinal));

    FolderEntry entry;
    while (listing.Next(&entry)) {
        const std::wstring path = listing.PathOf(entry);
        switch (entry.kind) {
            case EntryKind::kLink:
                // Removed as a link; its target is neither walked nor emptied.
                if (!frame::RemoveLink(path, entry.link)) {
                    TraceLog((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "RemoveDirectory Failed!"
                                                                               : "DeleteFile Failed!");
                }
                break;
            case EntryKind::kFolder:
                result = WalkDeleting(path, kAllNames, callback, FinalOfSubfolder(listing, entry));
                if (result == 0) return 0;  // a stop below ends every level
                if (!frame::RemoveFolderAt(path)) {
                    TraceLog("RemoveDirectory Failed!");
                    // What the walk could not delete is tried once more, the
                    // way the shell's delete would, but never through a link.
                    if (!frame::RemoveTree(path, frame::TreeRemoval::kEverything)) {
                        TraceLog("SHFileOperation Dir Failed!");
                    }
                }
                break;
            case EntryKind::kFile: {
                frame::ListedFile file(listing, entry);
                if (file.isLink()) {
                    // A link listed as a plain file: only its target could
                    // be reached, and that is not the walk's.
                    TraceLog("DeleteFile Failed!");
                    break;
                }
                file.ClearAttributes();
                if (callback != nullptr) {
                    ScanItem item;
                    std::memset(&item, 0, sizeof item);
                    frame::CopyToHost(item.path, DisplayPath(path));
                    if ((callback(item) & 0xFF) != 0) return 0;  // this file stays
                }
                if (!file.Delete()) TraceLog("DeleteFile Failed!");
                break;
            }
        }
    }
    return result;
}

std::uint32_t WalkErasing(const std::wstring& folder, std::wstring_view namePattern,
                          std::wstring folderFinal = std::wstring()) {
    FolderListing listing(folder, namePattern, frame::FileLinkCheck::kByWalker);
    if (!listing.ok()) return listing.error();
    if (!folderFinal.empty()) listing.KnowFinalFolder(std::move(folderFinal));
    FolderEntry entry;
    while (listing.Next(&entry)) {
        const std::wstring path = listing.PathOf(entry);
        switch (entry.kind) {
            case EntryKind::kLink:
                (void)frame::RemoveLink(path, entry.link);
                break;
            case EntryKind::kFolder:
                (void)WalkErasing(path, kAllNames, FinalOfSubfolder(listing, entry));
                (void)frame::RemoveFolderAt(path);
                break;
            case EntryKind::kFile: {
                frame::ListedFile file(listing, entry);
                file.ClearAttributes();
                (void)file.Delete();  // a link listed as a plain file stays
                break;
            }
        }
    }
    return 1;
}

}  // namespace

std::uint32_t DeleteByPattern(const std::wstring& folder, std::wstring_view namePattern,
                              ScanCallback callback) noexcept {
    try {
        if (folder.empty()) return ERROR_INVALID_PARAMETER;
        return WalkDeleting(folder, namePattern, callback);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

std::uint32_t EraseFolderTree(const std::wstring& folder, std::wstring_view namePattern) noexcept {
    try {
        if (folder.empty()) return ERROR_INVALID_PARAMETER;
        return WalkErasing(folder, namePattern);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace kestrune::traces
