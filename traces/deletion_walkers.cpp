#include "traces/deletion_walkers.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "frame/file_actions.h"
#include "frame/host_text.h"
#include "frame/nt_file.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"

namespace kestrune::traces {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::HeldFolder;
using frame::OpenOutcome;
using frame::TraceLog;

std::uint32_t WalkDeleting(const HeldFolder& folder, std::wstring_view namePattern, ScanCallback callback) {
    std::uint32_t result = 1;
    std::vector<FolderEntry> entries;
    DWORD listing = ERROR_SUCCESS;
    if (!frame::ListMatching(folder, namePattern, &entries, &listing)) return listing;
    for (const FolderEntry& entry : entries) {
        const std::wstring path = folder.PathOf(entry);
        switch (entry.kind) {
            case EntryKind::kLink:
                // Removed as a link; its target is neither walked nor emptied.
                if (!folder.RemoveLink(entry)) {
                    TraceLog(entry.IsFolderEntry() ? "RemoveDirectory Failed!" : "DeleteFile Failed!");
                }
                break;
            case EntryKind::kFolder: {
                HeldFolder child;
                const OpenOutcome opened = folder.OpenFolder(entry, &child, HeldFolder::Use::kRemove);
                if (opened != OpenOutcome::kOpened) {
                    if (opened != OpenOutcome::kMissing) {
                        TraceLog("DeleteByPattern changed since it was listed, left alone: ", path);
                    }
                    break;
                }
                result = WalkDeleting(child, L"*", callback);
                if (result == 0) return 0;  // a stop below ends every level
                if (!child.RemoveSelf()) {
                    TraceLog("RemoveDirectory Failed!");
                    // What the walk could not delete is tried once more, the
                    // way the shell's delete would, but never through a link.
                    if (!frame::RemoveTree(std::move(child), frame::TreeRemoval::kEverything)) {
                        TraceLog("SHFileOperation Dir Failed!");
                    }
                }
                break;
            }
            case EntryKind::kFile: {
                frame::HeldFile file;
                const OpenOutcome opened =
                    folder.OpenFile(entry, DELETE | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &file);
                if (opened == OpenOutcome::kLink && file.link == frame::LinkForm::kMarked) {
                    file.handle.reset();
                    if (!folder.DeleteFile(entry, false)) TraceLog("DeleteFile Failed!");
                    break;
                }
                if (opened != OpenOutcome::kOpened) {
                    // A link listed as a plain file (only its target could
                    // be reached, and that is not the walk's), a file that
                    // changed since it was listed, or one held elsewhere.
                    TraceLog("DeleteFile Failed!");
                    break;
                }
                if ((file.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
                    (void)frame::SetAttributesOfHandle(file.handle.get(), FILE_ATTRIBUTE_NORMAL);
                }
                if (callback != nullptr) {
                    ScanItem item;
                    std::memset(&item, 0, sizeof item);
                    frame::CopyToHost(item.path, DisplayPath(path));
                    if ((callback(item) & 0xFF) != 0) return 0;  // this file stays
                }
                if (!frame::MarkForDeletion(file.handle.get())) TraceLog("DeleteFile Failed!");
                break;
            }
        }
    }
    return result;
}

std::uint32_t WalkErasing(const HeldFolder& folder, std::wstring_view namePattern) {
    std::vector<FolderEntry> entries;
    DWORD listing = ERROR_SUCCESS;
    if (!frame::ListMatching(folder, namePattern, &entries, &listing)) return listing;
    for (const FolderEntry& entry : entries) {
        switch (entry.kind) {
            case EntryKind::kLink:
                (void)folder.RemoveLink(entry);
                break;
            case EntryKind::kFolder: {
                HeldFolder child;
                if (folder.OpenFolder(entry, &child, HeldFolder::Use::kRemove) != OpenOutcome::kOpened) break;
                (void)WalkErasing(child, L"*");
                (void)child.RemoveSelf();
                break;
            }
            case EntryKind::kFile:
                (void)folder.DeleteFile(entry, true);  // a link listed as a plain file stays
                break;
        }
    }
    return 1;
}

// The folder at a full path, held; 0 or the Win32 error of its open.
std::uint32_t OpenAt(const std::wstring& path, HeldFolder* folder) {
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    return frame::FolderOpenError(HeldFolder::Open(path, folder));
}

}  // namespace

std::uint32_t DeleteByPattern(const HeldFolder& folder, std::wstring_view namePattern, ScanCallback callback) noexcept {
    try {
        if (!folder) return ERROR_INVALID_PARAMETER;
        return WalkDeleting(folder, namePattern, callback);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

std::uint32_t DeleteByPattern(const std::wstring& folder, std::wstring_view namePattern, ScanCallback callback) noexcept {
    try {
        HeldFolder held;
        if (const std::uint32_t error = OpenAt(folder, &held)) return error;
        return WalkDeleting(held, namePattern, callback);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

std::uint32_t EraseFolderTree(const HeldFolder& folder, std::wstring_view namePattern) noexcept {
    try {
        if (!folder) return ERROR_INVALID_PARAMETER;
        return WalkErasing(folder, namePattern);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

std::uint32_t EraseFolderTree(const std::wstring& folder, std::wstring_view namePattern) noexcept {
    try {
        HeldFolder held;
        if (const std::uint32_t error = OpenAt(folder, &held)) return error;
        return WalkErasing(held, namePattern);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace kestrune::traces
