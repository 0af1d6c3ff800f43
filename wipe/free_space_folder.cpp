#include "wipe/free_space_folder.h"

#include "frame/file_actions.h"
#include "frame/wide_path.h"

namespace kestrune::wipe {

std::wstring FreeSpaceTarget(const std::wstring& path) {
    if (path.size() == 2 && path[1] == L':') return frame::FullPathOf(path + L"\\");
    return std::wstring(WithoutTrailingSeparators(frame::FullPathOf(path)));
}

std::wstring WorkFolderOf(const std::wstring& target, DWORD processId) {
    return JoinName(target, kWorkFolderPrefix + std::to_wstring(processId));
}

void RemoveEmptyWorkFolder(const std::wstring& target, DWORD processId) noexcept {
    try {
        if (target.empty()) return;
        const std::wstring folder = WorkFolderOf(target, processId);
        if (frame::PathExists(folder)) (void)frame::RemoveFolderAt(folder);  // only an empty one goes
    } catch (...) {
    }
}

}  // namespace kestrune::wipe
