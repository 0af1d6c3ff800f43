// The shell's traces of the current user: the cache listing, recent
// documents, the recycle bin and the clipboard.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/nt_file.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "kestrune.h"
#include "traces/shell_traces.h"

namespace kestrune::traces {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::HeldFolder;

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

// A read-only attribute cleared through the file's own handle, never by
// name: a link listed as a plain file keeps its target's attributes.
void ClearReadOnly(const HeldFolder& folder, const FolderEntry& entry) {
    if (!entry.IsReadOnly()) return;
    frame::HeldFile file;
    if (folder.OpenFile(entry, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &file) ==
        frame::OpenOutcome::kOpened) {
        (void)frame::SetAttributesOfHandle(file.handle.get(), file.attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}

// Reports every file below the folder whose names match the pattern at the
// top level; deletes nothing. 0, or the Win32 error with which this level's
// listing failed to start.
DWORD ScanFiles(const HeldFolder& folder, std::wstring_view namePattern, ScanCallback callback) {
    std::vector<FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    if (!frame::ListMatching(folder, namePattern, &entries, &error)) return error;
    for (FolderEntry& entry : entries) {
        if (!folder.CheckFileEntry(&entry)) continue;
        if (entry.kind == EntryKind::kFolder) {
            HeldFolder child;
            if (folder.OpenFolder(entry, &child) == frame::OpenOutcome::kOpened) (void)ScanFiles(child, L"*", callback);
            continue;
        }
        if (entry.kind == EntryKind::kLink) continue;  // never entered, never changed
        ClearReadOnly(folder, entry);
        if (callback != nullptr) callback(FileItem(entry, folder.PathOf(entry)));
    }
    return ERROR_SUCCESS;
}

// A folder held at a full path; 0 or the Win32 error of its open.
DWORD OpenHeld(const std::wstring& path, HeldFolder* folder) {
    return frame::FolderOpenError(HeldFolder::Open(path, folder));
}

}  // namespace

DWORD DeleteRecentDocuments(ScanCallback callback) {
    std::wstring folder;
    const DWORD status = SpecialFolderPath(CSIDL_RECENT, &folder);
    if (status != ERROR_SUCCESS) return status;
    // The files directly in the recent-documents folder; its subfolders
    // stay. Like every cleaner's own folder it is taken for what it is: one
    // that turns out to be a drive's root, the profile or the Windows
    // folder is left alone.
    HeldFolder held;
    ::SetLastError(ERROR_SUCCESS);
    switch (frame::OpenCleanerFolder(folder, &held)) {
        case frame::CleanerFolder::kUsable:
            break;
        case frame::CleanerFolder::kProtected:
            return ERROR_SUCCESS;
        case frame::CleanerFolder::kMissing:
            return ERROR_PATH_NOT_FOUND;
    }
    std::vector<FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    if (!held.List(&entries, &error)) return error != ERROR_SUCCESS ? error : ERROR_FILE_NOT_FOUND;
    for (const FolderEntry& entry : entries) {
        if (entry.IsFolderEntry()) continue;
        const ScanItem item = FileItem(entry, held.PathOf(entry));
        // One that resists is passed over, a link listed as a file stays,
        // a marked link goes as a link (its target stays).
        (void)held.DeleteFile(entry, entry.IsReadOnly());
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
    HeldFolder held;
    if (length != 0) {
        // A folder the host names is listed as it asks.
        if (const DWORD error = OpenHeld(folder, &held)) return error;
        return ScanFiles(held, namePattern, callback);
    }
    // The cache folder itself is taken for what it is, as the cleaners take
    // it, and listed as the folder that was checked: one that is a drive's
    // root, the profile or the Windows folder is no cache, and its listing
    // would clear the read-only attribute of every file there.
    switch (frame::OpenCleanerFolder(folder, &held)) {
        case frame::CleanerFolder::kUsable:
            break;
        case frame::CleanerFolder::kProtected:
            return ERROR_SUCCESS;
        case frame::CleanerFolder::kMissing: {
            HeldFolder missing;
            const DWORD error = OpenHeld(folder, &missing);
            return error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_PATH_NOT_FOUND);
        }
    }
    return ScanFiles(held, namePattern, callback);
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
