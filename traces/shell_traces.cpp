// The shell's traces of the current user: the cache listing, recent
// documents, the recycle bin and the clipboard.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <string_view>

#include "frame/fixed_text.h"
#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/win_handle.h"
#include "kestrune.h"
#include "traces/trace_paths.h"

namespace kestrune::traces {
namespace {

// The thread's last error, or the fallback when a failed call left none: the
// host must never see a failure as 0.
DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

// The special folder followed by "\*.*"; 0, or the Win32 error.
DWORD SpecialFolderPattern(int csidl, char (&pattern)[260]) {
    char folder[MAX_PATH] = {};
    ::SetLastError(ERROR_SUCCESS);
    if (!::SHGetSpecialFolderPathA(nullptr, folder, csidl, FALSE)) return LastErrorOr(ERROR_PATH_NOT_FOUND);
    static constexpr char kAll[] = "\\*.*";
    const std::size_t length = std::strlen(folder);
    if (!FitsPathBuffer(length + sizeof kAll - 1)) return ERROR_FILENAME_EXCED_RANGE;
    std::memcpy(pattern, folder, length);
    std::memcpy(pattern + length, kAll, sizeof kAll);
    return ERROR_SUCCESS;
}

ScanItem FileItem(const WIN32_FIND_DATAA& entry, const char (&entryPath)[260]) {
    ScanItem item;
    std::memset(&item, 0, sizeof item);
    std::memcpy(item.name, entry.cFileName, strnlen(entry.cFileName, sizeof item.name - 1));
    std::memcpy(item.path, entryPath, sizeof entryPath);
    item.size = (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    return item;
}

void ClearReadOnly(const WIN32_FIND_DATAA& entry, const char* path) {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
}

// Reports every file below the pattern's folder; deletes nothing. 0, or the
// Win32 error with which this level's search failed to start.
DWORD ScanFiles(const char* pattern, ScanCallback callback) {
    WIN32_FIND_DATAA entry;
    ::SetLastError(ERROR_SUCCESS);
    UniqueFind search(::FindFirstFileA(pattern, &entry));
    if (!search) return LastErrorOr(ERROR_FILE_NOT_FOUND);
    const std::string_view folderPart = FolderPartOfPattern(pattern);
    do {
        if (IsDotEntry(entry.cFileName)) continue;
        char entryPath[260] = {};
        if (!BuildEntryPath(folderPart, entry.cFileName, entryPath)) continue;
        if (frame::IsFolderEntry(entry.dwFileAttributes)) {
            if (frame::IsLinkEntry(entry.dwFileAttributes)) continue;  // never entered
            char subPattern[260] = {};
            if (BuildSubPattern(entryPath, subPattern)) (void)ScanFiles(subPattern, callback);
            continue;
        }
        ClearReadOnly(entry, entryPath);
        if (callback != nullptr) callback(FileItem(entry, entryPath));
    } while (::FindNextFileA(search.get(), &entry));
    return ERROR_SUCCESS;
}

// The files directly in the recent-documents folder; its subfolders stay.
DWORD DeleteRecentDocuments(ScanCallback callback) {
    char pattern[260] = {};
    const DWORD status = SpecialFolderPattern(CSIDL_RECENT, pattern);
    if (status != ERROR_SUCCESS) return status;
    WIN32_FIND_DATAA entry;
    ::SetLastError(ERROR_SUCCESS);
    UniqueFind search(::FindFirstFileA(pattern, &entry));
    if (!search) return LastErrorOr(ERROR_FILE_NOT_FOUND);
    const std::string_view folderPart = FolderPartOfPattern(pattern);
    do {
        if (IsDotEntry(entry.cFileName) || frame::IsFolderEntry(entry.dwFileAttributes)) continue;
        char entryPath[260] = {};
        if (!BuildEntryPath(folderPart, entry.cFileName, entryPath)) continue;
        ClearReadOnly(entry, entryPath);
        const ScanItem item = FileItem(entry, entryPath);
        ::DeleteFileA(entryPath);  // one that resists is passed over
        // The host hears of each file after the attempt to delete it.
        if (callback != nullptr) callback(item);
    } while (::FindNextFileA(search.get(), &entry));
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace kestrune::traces

using namespace kestrune::traces;

extern "C" unsigned int KESTRUNE_CALL ScanInternetTempFiles(const char* start, ScanCallback callback) {
    try {
        char pattern[260] = {};
        const std::size_t length = kestrune::BoundedLength(start, kestrune::kMaxPathLength);
        if (length > kestrune::kMaxPathLength) return ERROR_FILENAME_EXCED_RANGE;
        if (length != 0) {
            std::memcpy(pattern, start, length);
        } else {
            const DWORD status = SpecialFolderPattern(CSIDL_INTERNET_CACHE, pattern);
            if (status != ERROR_SUCCESS) return status;
        }
        return ScanFiles(pattern, callback);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserDocument(ScanCallback callback) {
    try {
        return DeleteRecentDocuments(callback);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserRecyleBin(void) {
    // An empty bin, or one that cannot be emptied, is not reported.
    (void)::SHEmptyRecycleBinA(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserClipBoard(void) {
    // Held open by another program: left as it is, and not reported.
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    return 0;
}
