// Folder entries as the walkers see them. A junction or symbolic link
// (reparse point) is never entered: nothing outside a named tree is touched
// through a link, and a link found in a tree is removed as a link.
#pragma once

#include <windows.h>

namespace kestrune::frame {

inline bool IsFolderEntry(DWORD attributes) noexcept { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
inline bool IsLinkEntry(DWORD attributes) noexcept { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Removes the link itself, never its target. True when it is gone. (Wine
// cannot remove a Linux directory symlink through any Win32 call: there the
// link stays, its target untouched.)
bool RemoveLink(const char* path) noexcept;

// True when a folder tree holds a link anywhere below it (links are not
// entered). The shell's delete must not get such a folder: it may follow
// the link (Wine's does) and empty the target.
bool TreeHoldsLink(const char* folder) noexcept;

// The shell's delete of one folder with everything in it: silent, no
// confirmation, no error window, not to the recycle bin (flags 0x0414). The
// shell's result (0 when it succeeded); a folder that holds a link is never
// handed over, and an absent or overlong path neither: both give nonzero.
int ShellDeleteFolder(const char* folder) noexcept;

}  // namespace kestrune::frame
