// Where the free-space wipe works: the folder it fills (the drive's root for
// "D:", else the named folder) and the work folder of one wiper process in
// it, with the names of what the wiper makes there. Shared by the wiper and
// the library that drives it, so that a wiper ended from outside leaves no
// folder behind.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace kestrune::wipe {

inline constexpr wchar_t kWorkFolderPrefix[] = L"~kestrune-free-space.";

// "D:" names the root of drive D (not its current folder); a folder keeps
// no trailing backslash, a root its own. Relative to the current directory.
std::wstring FreeSpaceTarget(const std::wstring& path);

// The work folder of the wiper process with this id, and its name.
std::wstring WorkFolderOf(const std::wstring& target, DWORD processId);
std::wstring WorkFolderName(DWORD processId);

// What the wiper makes in its work folder: the fill files, the small files
// that take up free directory entries (directly in the work folder and in
// entry folders inside it).
std::wstring FillFileName(std::size_t index);    // fill0.bin, fill1.bin, ...
std::wstring EntryFileName(std::size_t index);   // the number, then Z up to 96 characters
std::wstring EntryFolderName(std::size_t index);  // e0, e1, ...

// Removes the work folder of the wiper process with this id with what that
// wiper made in it, and nothing else: anything of another name stays, and
// so do the folders that hold it. A link is never entered (nor removed).
// For a wiper that was ended from outside: its files may outlive it, and
// its folders always can.
void RemoveWorkFolderOf(const std::wstring& target, DWORD processId) noexcept;

// The same for every work folder in target whose wiper no longer runs, and
// for the one of ownId (the calling wiper, which has not made its own yet:
// a folder of that name is an earlier process's).
void RemoveLeftOverWorkFolders(const std::wstring& target, DWORD ownId) noexcept;

}  // namespace kestrune::wipe
