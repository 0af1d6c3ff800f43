#include "tests/support/scratch_drive.h"

#include <windows.h>

#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace kt {

ScratchDrive::ScratchDrive(const std::string& folder) {
    const char* prefix = std::getenv("WINEPREFIX");
    const std::string unixFolder = UnixPath(folder);
    if (prefix == nullptr || unixFolder.empty()) return;
    for (char letter = 'R'; letter <= 'Y'; ++letter) {
        const std::string link = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter + 32) + ":";
        if (::GetFileAttributesA((std::string(1, letter) + ":\\").c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (!StartUnix({"/bin/ln", "-s", unixFolder, link})) return;
        root_ = std::string(1, letter) + ":\\";
        link_ = link;
        if (!WaitUntil([&] { return ::GetFileAttributesA(root_.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
            root_.clear();
        }
        return;
    }
}

ScratchDrive::~ScratchDrive() {
    if (!link_.empty()) StartUnix({"/bin/rm", "-f", link_});
}

}  // namespace kt
