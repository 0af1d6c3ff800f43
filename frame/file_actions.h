// What the walks do to what they find, through the folders they hold
// (frame/folder_walk.h), and the few questions asked of a path itself. A
// link is only ever removed as itself: its target is never emptied,
// overwritten or changed. Places are compared by what they are (volume and
// file index), never by how they are written.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "frame/folder_walk.h"

namespace kestrune::frame {

// The full path of a host's path text in extended-length form, as the
// library reads it (wide_path.h AbsolutePath) against the current folder.
// Empty when it names no file of the host's.
std::wstring FullPathOf(std::wstring_view path);

// How the platform's own full-path function reads a path text (trailing dots
// and blanks dropped, device names made devices): only to tell whether an
// interface that takes a plain path (the profile functions) would read the
// text as written. Never used to act on a file.
std::wstring PlatformFullPath(const std::wstring& path);

// The long-name form of an existing path (short 8.3 names expanded), or the
// path itself when the platform cannot give one. For display and the
// textual guards only.
std::wstring LongPathOf(const std::wstring& path);

// GetFileAttributes of the path, INVALID_FILE_ATTRIBUTES when it is absent.
[[nodiscard]] DWORD PathAttributes(const std::wstring& path) noexcept;
[[nodiscard]] bool PathExists(const std::wstring& path) noexcept;

// By name, for what the library made itself and nobody else names (its own
// work files): every walk goes through a held folder instead.
[[nodiscard]] bool DeleteFileAt(const std::wstring& path) noexcept;
[[nodiscard]] bool RemoveFolderAt(const std::wstring& path) noexcept;

enum class TreeRemoval {
    kEverything,         // files (attributes cleared), links as links, then folders
    kEmptyFoldersOnly,   // only a tree that holds nothing but empty folders
};

// The library's own removal of a held folder with what is in it, which
// takes the place of the shell's delete: every level is held and listed,
// nothing is followed through a link, and a tree that holds anything the
// removal may not take (or cannot list) stays. The folder is released.
// True when it is gone.
[[nodiscard]] bool RemoveTree(HeldFolder folder, TreeRemoval removal) noexcept;

// RemoveTree of the folder entry of a held folder, opened as itself (a link
// or a changed entry is never removed this way). True when it is gone.
[[nodiscard]] bool RemoveTreeEntry(const HeldFolder& parent, const FolderEntry& entry, TreeRemoval removal) noexcept;

// RemoveTree of the folder at a full path, found in its parent's listing:
// never a link, a file or the target of either. True when it is gone (also
// when there was nothing).
[[nodiscard]] bool RemoveTreeAt(const std::wstring& path, TreeRemoval removal) noexcept;

// The file called name in the folder at folderPath, deleted through its own
// handle: never through a link the platform shows as a file, never a
// folder; a marked link goes as a link. True when it is gone; false also
// when there was nothing of that name.
[[nodiscard]] bool DeleteNamedFile(const std::wstring& folderPath, std::wstring_view name) noexcept;

// True when name in the folder at folderPath is a file of that folder's own,
// for what is opened by its path afterwards (a database): no link of either
// form, no folder, no data with other names too (a hard link). False also
// when there is nothing of that name.
[[nodiscard]] bool IsOwnFileAt(const std::wstring& folderPath, std::wstring_view name) noexcept;

// True when each of the names in the folder at folderPath is either
// nothing at all or a file of that folder's own, as IsOwnFileAt asks: the
// files a program makes beside one it opens by path (a database's journal).
[[nodiscard]] bool AreOwnFilesOrAbsentAt(const std::wstring& folderPath,
                                         const std::vector<std::wstring>& names) noexcept;

// True when both held folders are one.
[[nodiscard]] bool IsSameFolder(const HeldFolder& a, const HeldFolder& b) noexcept;

// True when both paths name one existing folder: the same volume and file
// identity, whatever the spelling (short names, "..", case, trailing dots,
// links on the way). False when either cannot be opened.
[[nodiscard]] bool IsSameFolder(const std::wstring& a, const std::wstring& b);

// True when the held folder is the root of a drive, a share or a volume
// (a volume's mount point counts too), by identity.
[[nodiscard]] bool IsVolumeRoot(const HeldFolder& folder);
[[nodiscard]] bool IsVolumeRoot(const std::wstring& path);

// Why a cleaner's own folder is not cleaned.
enum class CleanerFolder {
    kUsable,
    kMissing,    // it cannot be opened as a folder
    kProtected,  // a root, the user's profile, the Windows folder
};

// A cleaner's own folder (temporary files, a cache, cookies, history):
// resolved once to what it is (a link at its path is followed: a folder
// moved with a junction stays usable), and refused when what it is turns
// out to be a drive, share or volume root, the user's profile folder or the
// Windows folder. The cleaning then works through the held folder only.
CleanerFolder OpenCleanerFolder(const std::wstring& path, HeldFolder* folder);

}  // namespace kestrune::frame
