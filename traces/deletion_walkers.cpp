#include "traces/deletion_walkers.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/trace_log.h"
#include "frame/win_handle.h"
#include "traces/trace_paths.h"

namespace kestrune::traces {
namespace {

using frame::TraceLog;

std::uint32_t WalkDeleting(const char* pattern, ScanCallback callback) {
    std::uint32_t result = 1;
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(pattern, &entry));
    if (!search) return ::GetLastError();

    const std::string_view folderPart = FolderPartOfPattern(pattern);
    do {
        if (IsDotEntry(entry.cFileName)) continue;
        char entryPath[260] = {};
        if (!BuildEntryPath(folderPart, entry.cFileName, entryPath)) continue;

        if (frame::IsFolderEntry(entry.dwFileAttributes)) {
            if (frame::IsLinkEntry(entry.dwFileAttributes)) {
                // Removed as a link; its target is neither walked nor emptied.
                if (!frame::RemoveLink(entryPath)) TraceLog("RemoveDirectory Failed!");
                continue;
            }
            char subPattern[260] = {};
            if (!BuildSubPattern(entryPath, subPattern)) continue;
            result = WalkDeleting(subPattern, callback);
            if (result == 0) return 0;  // a stop below ends every level
            if (!::RemoveDirectoryA(entryPath)) {
                TraceLog("RemoveDirectory Failed!");
                // A link that could not be removed stays, and so does its
                // folder: the shell's delete could follow the link.
                if (frame::ShellDeleteFolder(entryPath) != 0) {
                    TraceLog("SHFileOperation Dir Failed!");
                }
            }
        } else {
            ::SetFileAttributesA(entryPath, FILE_ATTRIBUTE_NORMAL);
            if (callback != nullptr) {
                ScanItem item;
                std::memset(&item, 0, sizeof item);
                std::memcpy(item.path, entryPath, sizeof entryPath);
                if ((callback(item) & 0xFF) != 0) return 0;  // this file stays
            }
            if (!::DeleteFileA(entryPath)) TraceLog("DeleteFile Failed!");
        }
    } while (::FindNextFileA(search.get(), &entry));
    return result;
}

std::uint32_t WalkErasing(const char* pattern) {
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(pattern, &entry));
    if (!search) return ::GetLastError();

    const std::string_view folderPart = FolderPartOfPattern(pattern);
    do {
        if (IsDotEntry(entry.cFileName)) continue;
        char entryPath[260] = {};
        if (!BuildEntryPath(folderPart, entry.cFileName, entryPath)) continue;
        if (frame::IsFolderEntry(entry.dwFileAttributes)) {
            if (frame::IsLinkEntry(entry.dwFileAttributes)) {
                frame::RemoveLink(entryPath);
                continue;
            }
            char subPattern[260] = {};
            if (BuildSubPattern(entryPath, subPattern)) WalkErasing(subPattern);
            ::RemoveDirectoryA(entryPath);
        } else {
            ::SetFileAttributesA(entryPath, FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(entryPath);
        }
    } while (::FindNextFileA(search.get(), &entry));
    return 1;
}

}  // namespace

std::uint32_t DeleteByPattern(const char* pattern, ScanCallback callback) noexcept {
    if (pattern == nullptr || !FitsPathBuffer(std::strlen(pattern))) return ERROR_INVALID_PARAMETER;
    return WalkDeleting(pattern, callback);
}

std::uint32_t EraseFolderTree(const char* pattern) noexcept {
    if (pattern == nullptr || !FitsPathBuffer(std::strlen(pattern))) return ERROR_INVALID_PARAMETER;
    return WalkErasing(pattern);
}

}  // namespace kestrune::traces
