// What the walks do to what they find, on the exact wide path of an entry
// (extended-length form). A link is only ever removed as itself: its target
// is never emptied, overwritten or changed.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "frame/folder_walk.h"
#include "frame/win_handle.h"

namespace kestrune::frame {

// The full path of a host's path text in extended-length form: relative to
// the current folder, with "..", "." and "/" resolved as the platform
// resolves them. A text already in extended form is kept as it is. Empty
// when no full path can be formed.
std::wstring FullPathOf(std::wstring_view path);

// The long-name form of an existing path (short 8.3 names expanded), or the
// path itself when the platform cannot give one.
std::wstring LongPathOf(const std::wstring& path);

// GetFileAttributes of the path, INVALID_FILE_ATTRIBUTES when it is absent.
[[nodiscard]] DWORD PathAttributes(const std::wstring& path) noexcept;
[[nodiscard]] bool PathExists(const std::wstring& path) noexcept;

// Attributes set to normal (read-only, hidden and system cleared). Only for
// files and folders that are no links.
[[nodiscard]] bool ClearAttributes(const std::wstring& path) noexcept;
[[nodiscard]] bool SetAttributes(const std::wstring& path, DWORD attributes) noexcept;

[[nodiscard]] bool DeleteFileAt(const std::wstring& path) noexcept;
[[nodiscard]] bool RemoveFolderAt(const std::wstring& path) noexcept;

// Removes a marked link itself, never its target; its attributes are
// changed through a handle on the link, never by name (that would change
// the target's). A hidden link (one the platform shows as a plain file) is
// reachable only through its target and stays. True when it is gone.
[[nodiscard]] bool RemoveLink(const std::wstring& path, LinkForm form) noexcept;

enum class TreeRemoval {
    kEverything,         // files (attributes cleared), links as links, then folders
    kEmptyFoldersOnly,   // only a tree that holds nothing but empty folders
};

// The library's own removal of a folder with what is in it, which takes the
// place of the shell's delete: every level is listed in wide form, nothing
// is followed through a link, and a tree that holds anything the removal
// may not take (or cannot list) stays. True when the folder is gone.
[[nodiscard]] bool RemoveTree(const std::wstring& folder, TreeRemoval removal) noexcept;

// A file that a listing gave (listed with FileLinkCheck::kByWalker), opened
// once for what a walk does to it: the check that it is no link the platform
// lists as a plain file, the attribute change and the deletion all go
// through this one handle. Where it cannot be opened so (a file another
// program holds), each step goes by name, the check included.
class ListedFile {
public:
    ListedFile(FolderListing& listing, const FolderEntry& entry);
    ListedFile(const ListedFile&) = delete;
    ListedFile& operator=(const ListedFile&) = delete;

    const std::wstring& path() const noexcept { return path_; }
    // A link listed as a plain file: never changed or deleted through.
    bool isLink() const noexcept { return link_; }

    // Attributes normal (read-only, hidden and system cleared).
    bool ClearAttributes() noexcept;
    // Deletes the file (a link: nothing); the handle is closed.
    bool Delete() noexcept;

private:
    std::wstring path_;
    DWORD attributes_;
    UniqueFile file_;
    bool link_ = false;
};

// True when both paths name one existing folder: the same volume and file
// identity, whatever the spelling (short names, "..", case, trailing dots,
// links on the way). Where an identity cannot be read, the long full paths
// are compared.
[[nodiscard]] bool IsSameFolder(const std::wstring& a, const std::wstring& b);

// True when the path is the root of a drive, a share or a volume, as the
// platform resolves it (a mount point of a volume counts too).
[[nodiscard]] bool IsVolumeRoot(const std::wstring& path);

}  // namespace kestrune::frame
