#include "wipe/wipe_tree.h"

#include "frame/file_actions.h"
#include "frame/trace_log.h"
#include "wipe/overwrite_engine.h"
#include "wipe/path_form.h"

namespace kestrune::wipe {

std::uint8_t FirstLevel = 0;
std::uint8_t RemoveFolders = 0;

namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::FolderListing;
using frame::TraceLog;

constexpr wchar_t kAllNames[] = L"*";

bool IsFolderEntry(const FolderEntry& entry) { return (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

void RemoveWipedFolder(const std::wstring& path) noexcept {
    if (frame::RemoveFolderAt(path)) return;
    // A file the wipe could not overwrite (in use, the disk full, ...)
    // stays for the user to see, and so do the folders that hold it: only a
    // tree of empty folders goes, and nothing is followed through a link.
    (void)frame::RemoveTree(path, frame::TreeRemoval::kEmptyFoldersOnly);
}

void WipeFiles(const std::wstring& folder, const std::wstring& filePattern, WipeProgressCallback callback) {
    // The engine opens each file once: the link check, the overwrite, the
    // renames and the deletion go through that handle, in this listing's
    // folder handle.
    FolderListing listing(folder, filePattern, frame::FileLinkCheck::kByWalker);
    if (!listing.ok()) {
        TraceLog("FindFirstFile failed");
        TraceLog("", listing.text());
        return;
    }
    FolderEntry entry;
    while (listing.Next(&entry)) {
        const std::wstring full = listing.PathOf(entry);
        TraceLog("Founding File:");
        TraceLog("", full);
        WipeFoundEntry(entry, full, callback, &listing);
        if (WipeCancelled != 0) break;
    }
}

void WipeFolders(const std::wstring& folder, const std::wstring& folderPattern, std::wstring& pattern,
                 WipeProgressCallback callback) {
    FolderListing listing(folder, folderPattern);
    if (!listing.ok()) return;
    FirstLevel = 0;
    FolderEntry entry;
    while (listing.Next(&entry)) {
        if (!IsFolderEntry(entry)) continue;
        const std::wstring full = listing.PathOf(entry);
        if (entry.kind == EntryKind::kLink) {
            // Never entered; where folders go, it goes as a link.
            if (RemoveFolders != 0) (void)frame::RemoveLink(full, entry.link);
            continue;
        }
        WipeTree(full, pattern, callback);
        if (WipeCancelled != 0) break;  // this folder stays
        if (RemoveFolders != 0) RemoveWipedFolder(full);
    }
}

}  // namespace

void WipeFoundEntry(const FolderEntry& entry, const std::wstring& fullPath, WipeProgressCallback callback,
                    FolderListing* listing) noexcept {
    if (IsFolderEntry(entry)) return;
    SecureDeleteEntry(fullPath, entry, callback, listing);
}

void WipeTree(const std::wstring& pathText, std::wstring& pattern, WipeProgressCallback callback) noexcept {
    try {
        std::wstring folder;
        std::wstring filePattern;
        std::wstring folderPattern;
        if (FirstLevel != 0) {
            const TopLevel top = TopLevelOf(pathText);
            pattern = top.walkPattern;
            if (top.removeFolders) RemoveFolders = 1;
            // The caller's folder, as the platform resolves it ("", the
            // current folder); below it, only names joined to it.
            folder = frame::FullPathOf(top.folderText.empty() ? std::wstring(L".") : top.folderText);
            filePattern = top.filePattern;
            folderPattern = top.folderPattern;
            if (folder.empty()) {
                TraceLog("FindFirstFile failed");
                TraceLog("", pathText);
                return;
            }
        } else {
            folder = pathText;
            filePattern = pattern;
            folderPattern = kAllNames;
        }
        WipeFiles(folder, filePattern, callback);
        if (WipeCancelled != 0) return;
        WipeFolders(folder, folderPattern, pattern, callback);
    } catch (...) {
        // Out of memory: what is left stays; the outcome shows on the disk.
    }
}

void WipeNamedPath(const std::wstring& pathText, int passes, WipeProgressCallback callback) noexcept {
    std::wstring pattern;
    WipePasses = static_cast<std::uint32_t>(passes);
    WipeCancelled = 0;
    FirstLevel = 1;
    RemoveFolders = 0;
    WipeTree(pathText, pattern, callback);
}

}  // namespace kestrune::wipe
