#include "browsers/browser_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "frame/fixed_text.h"

namespace kestrune::browsers {

bool LookUpSpecialFolder(int csidl, std::string* folder) {
    char path[kPathBufferSize] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return false;
    *folder = path;
    return true;
}

}  // namespace kestrune::browsers
