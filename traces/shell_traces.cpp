// The shell's traces of the current user: the cache listing, recent
// documents, the recycle bin and the clipboard.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <string_view>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "kestrune.h"
#include "traces/shell_traces.h"

namespace kestrune::traces {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::FolderListing;

// The thread's last error, or the fallback when a failed call left none: the
// host must never see a failure as 0.
DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

// The special folder's full path; 0, or the Win32 error.
DWORD SpecialFolderPath(int csidl, std::wstring* folder) {
    std::wstring path;
    ::SetLastError(ERROR_SUCCESS);
    if (!frame::SpecialFolder(csidl, &path)) return LastErrorOr(ERROR_PATH_NOT_FOUND);
    *folder = frame::FullPathOf(path);
    return folder->empty() ? ERROR_PATH_NOT_FOUND : ERROR_SUCCESS;
}

ScanItem FileItem(const FolderEntry& entry, const std::wstring& path) {
    ScanItem item;
    std::memset(&item, 0, sizeof item);
    frame::CopyToHost(item.name, entry.name);
    frame::CopyToHost(item.path, DisplayPath(path));
    item.size = entry.size;
    return item;
}

void ClearReadOnly(const FolderEntry& entry, const std::wstring& path) {
    if (entry.IsReadOnly()) (void)frame::ClearAttributes(path);
}

// Reports every file below the folder whose names match the pattern at the
// top level; deletes nothing. 0, or the Win32 error with which this level's
// search failed to start.
DWORD ScanFiles(const std::wstring& folder, std::wstring_view namePattern, ScanCallback callback) {
    FolderListing listing(folder, namePattern);
    if (!listing.ok()) return listing.error();
    FolderEntry entry;
    while (listing.Next(&entry)) {
        const std::wstring path = listing.PathOf(entry);
        if (entry.kind == EntryKind::kFolder) {
            (void)ScanFiles(path, L"*", callback);
            continue;
        }
        if (entry.kind == EntryKind::kLink) continue;  // never entered, never changed
        ClearReadOnly(entry, path);
        if (callback != nullptr) callback(FileItem(entry, path));
    }
    return ERROR_SUCCESS;
}

// The files directly in the recent-documents folder; its subfolders stay.
}  // namespace

DWORD DeleteRecentDocuments(ScanCallback callback) {
    std::wstring folder;
    const DWORD status = SpecialFolderPath(CSIDL_RECENT, &folder);
    if (status != ERROR_SUCCESS) return status;
    FolderListing listing(folder, L"*", frame::FileLinkCheck::kByWalker);
    if (!listing.ok()) return listing.error();
    FolderEntry entry;
    while (listing.Next(&entry)) {
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const std::wstring path = listing.PathOf(entry);
        const ScanItem item = FileItem(entry, path);
        if (entry.kind == EntryKind::kFile) {
            frame::ListedFile file(listing, entry);
            if (entry.IsReadOnly()) file.ClearAttributes();
            (void)file.Delete();  // one that resists is passed over, a link listed as a file stays
        } else {
            (void)frame::RemoveLink(path, entry.link);  // the link goes, its target stays
        }
        // The host hears of each file after the attempt to delete it.
        if (callback != nullptr) callback(item);
    }
    return ERROR_SUCCESS;
}

// The host's start pattern: its folder part (up to its last "\" or "/", or
// the current folder) as a full path, and its name pattern.
namespace {

DWORD StartPattern(const char* start, std::size_t length, std::wstring* folder, std::wstring* namePattern) {
    std::wstring text;
    if (!frame::WideFromHost(std::string_view(start, length), &text)) return ERROR_INVALID_NAME;
    std::wstring_view folderPart;
    std::wstring_view name;
    SplitPattern(text, &folderPart, &name);
    // An entry's path is never a bare name: without a folder part the
    // current folder is the folder.
    *folder = frame::FullPathOf(folderPart.empty() ? std::wstring_view(L".") : folderPart);
    *namePattern = name;
    return folder->empty() ? ERROR_PATH_NOT_FOUND : ERROR_SUCCESS;
}

}  // namespace

DWORD ScanCacheOrPattern(const char* start, std::size_t length, ScanCallback callback) {
    std::wstring folder;
    std::wstring namePattern = L"*.*";
    const DWORD status = length != 0 ? StartPattern(start, length, &folder, &namePattern)
                                     : SpecialFolderPath(CSIDL_INTERNET_CACHE, &folder);
    if (status != ERROR_SUCCESS) return status;
    return ScanFiles(folder, namePattern, callback);
}

void EmptyRecycleBin() {
    // An empty bin, or one that cannot be emptied, is not reported.
    (void)::SHEmptyRecycleBinA(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
}

void EmptyClipboard() {
    // Held open by another program: left as it is, and not reported.
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

}  // namespace kestrune::traces
