#include "frame/folder_entry.h"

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

}  // namespace kestrune::frame
