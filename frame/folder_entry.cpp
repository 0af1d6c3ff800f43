#include "frame/folder_entry.h"

#include <shellapi.h>

#include <cstring>
#include <string>

#include "frame/path_text.h"
#include "frame/win_handle.h"

namespace kestrune::frame {

bool RemoveLink(const char* path) noexcept {
    ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    // A folder link goes with RemoveDirectory on Windows; Wine shows a Linux
    // directory symlink as such a link but removes it only as a file.
    if (::RemoveDirectoryA(path)) return true;
    if (::DeleteFileA(path)) return true;
    return ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
}

bool TreeHoldsLink(const char* folder) noexcept {
    if (folder == nullptr) return false;
    try {
        const std::string base = folder;
        WIN32_FIND_DATAA entry;
        UniqueFind search(::FindFirstFileA((base + "\\*").c_str(), &entry));
        if (!search) return false;
        do {
            if (IsDotEntry(entry.cFileName) || !IsFolderEntry(entry.dwFileAttributes)) continue;
            if (IsLinkEntry(entry.dwFileAttributes)) return true;
            if (TreeHoldsLink((base + "\\" + entry.cFileName).c_str())) return true;
        } while (::FindNextFileA(search.get(), &entry));
        return false;
    } catch (...) {
        return true;  // unsure: keep the shell away
    }
}

int ShellDeleteFolder(const char* folder) noexcept {
    if (folder == nullptr || *folder == '\0') return ERROR_INVALID_PARAMETER;
    const std::size_t length = std::strlen(folder);
    if (!FitsPathBuffer(length)) return ERROR_FILENAME_EXCED_RANGE;
    if (TreeHoldsLink(folder)) return ERROR_CANT_ACCESS_FILE;
    char list[262] = {};  // one path and the second NUL of the list
    std::memcpy(list, folder, length);
    SHFILEOPSTRUCTA op{};
    op.hwnd = nullptr;
    op.wFunc = FO_DELETE;
    op.pFrom = list;
    op.pTo = nullptr;
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;  // 0x0414
    op.lpszProgressTitle = nullptr;
    return ::SHFileOperationA(&op);
}

}  // namespace kestrune::frame
