// Where the free-space wipe works: the folder it fills (the drive's root for
// "D:", else the named folder) and the work folder of one wiper process in
// it. Shared by the wiper and the library that drives it, so that a wiper
// ended from outside leaves no folder behind.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune::wipe {

inline constexpr wchar_t kWorkFolderPrefix[] = L"~kestrune-free-space.";

// "D:" names the root of drive D (not its current folder); a folder keeps
// no trailing backslash, a root its own. Relative to the current directory.
std::wstring FreeSpaceTarget(const std::wstring& path);

// The work folder of the wiper process with this id.
std::wstring WorkFolderOf(const std::wstring& target, DWORD processId);

// Removes that folder when it is there and empty (what a wiper ended from
// outside can leave: its files go as their handles close, the folder may
// not). Nothing else is touched.
void RemoveEmptyWorkFolder(const std::wstring& target, DWORD processId) noexcept;

}  // namespace kestrune::wipe
