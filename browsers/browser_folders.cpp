#include "browsers/browser_folders.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "frame/fixed_text.h"
#include "frame/folder_entry.h"

namespace kestrune::browsers {

bool LookUpSpecialFolder(int csidl, std::string* folder) {
    char path[kPathBufferSize] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return false;
    *folder = path;
    return true;
}

bool ShellDeleteFolder(const std::string& folder) {
    if (folder.empty() || folder.size() > kMaxPathLength || frame::TreeHoldsLink(folder.c_str())) return false;
    char list[kPathBufferSize + 1] = {};  // one path and the second NUL of the list
    std::memcpy(list, folder.data(), folder.size());
    SHFILEOPSTRUCTA op{};
    op.hwnd = nullptr;
    op.wFunc = FO_DELETE;
    op.pFrom = list;
    op.pTo = nullptr;
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;  // 0x0414
    op.lpszProgressTitle = nullptr;
    return ::SHFileOperationA(&op) == 0;
}

}  // namespace kestrune::browsers
