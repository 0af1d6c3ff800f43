// The one folder listing under every walk of the library: wide, on
// extended-length paths, "." and ".." and names that no Windows name can
// be skipped once for everyone, and each entry classified once as a file, a
// folder or a link. A walker is the loop over it plus its own rules.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/win_handle.h"

namespace kestrune::frame {

enum class EntryKind {
    kFile,    // data: wiped or deleted as a file
    kFolder,  // entered
    kLink,    // never entered nor followed; removed as a link where a walk removes
};

// How a link shows itself. A marked link is removed as itself; a hidden one
// (a link the platform lists as a plain file, whose data lie elsewhere) can
// only be reached through its target and is left in place.
enum class LinkForm { kNone, kMarked, kHidden };

// What the attributes and the reparse tag of a listing say. A reparse point
// that is a symbolic link or a mount point is a link, and so is one whose tag
// is 0 or unknown to the listing (Wine lists a directory symlink with the
// attribute and tag 0); a folder that is a reparse point is never entered.
// Any other tag on a file (a cloud-file placeholder, a deduplicated file)
// holds the user's data: a file.
EntryKind KindOfListedEntry(DWORD attributes, DWORD reparseTag) noexcept;

struct FolderEntry {
    std::wstring name;  // as the folder lists it, its long name
    DWORD attributes = 0;
    DWORD reparseTag = 0;
    std::uint64_t size = 0;
    FILETIME lastWrite{};
    EntryKind kind = EntryKind::kFile;
    LinkForm link = LinkForm::kNone;

    bool IsHidden() const { return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0; }
    bool IsReadOnly() const { return (attributes & FILE_ATTRIBUTE_READONLY) != 0; }
};

// Who looks for links that the platform lists as plain files.
enum class FileLinkCheck {
    kByListing,  // the listing, for every plain file (one open of each)
    kByWalker,   // the walker, on the open it acts through (ListedFile)
};

// One listing of one folder. Entries that are links the platform shows as
// plain files are found by their final path, which then lies outside the
// folder.
class FolderListing {
public:
    // folder: an extended-length path of a folder; pattern: a name pattern
    // in the platform's matching ("*" for all). The listing text is folder,
    // a backslash and the pattern.
    FolderListing(std::wstring folder, std::wstring_view pattern = L"*",
                  FileLinkCheck check = FileLinkCheck::kByListing);
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // False when the listing could not start; error() then holds the
    // platform's reason (2 when nothing matches, 3 for a missing folder).
    bool ok() const noexcept { return static_cast<bool>(search_); }
    DWORD error() const noexcept { return error_; }
    const std::wstring& folder() const noexcept { return folder_; }
    const std::wstring& text() const noexcept { return text_; }

    // The next entry, classified; false at the end.
    bool Next(FolderEntry* entry);

    // The entry's full path: the folder and the name, joined, never parsed.
    std::wstring PathOf(const FolderEntry& entry) const { return JoinedPath(entry.name); }
    std::wstring JoinedPath(std::wstring_view name) const;

    // The folder's final path (links on the way resolved), made once; "" when
    // the platform cannot give it.
    const std::wstring& FinalFolder();

    // The final path, where the walk knows it already: a folder that a
    // listing classified as a plain folder (no link) lies at its parent's
    // final path joined with its name. A walk that raced with a rename sees
    // the files below as links, and leaves them.
    void KnowFinalFolder(std::wstring folderFinal);

    // The folder opened once for the walk that lists it (attributes and
    // traversal, every kind of sharing): its final path is read through it,
    // and names in it can be given relative to it. Null when it cannot be
    // opened. It stays open until the listing ends.
    HANDLE FolderHandle();

private:
    void Classify(FolderEntry* entry);
    bool TakeCurrent(FolderEntry* entry);

    std::wstring folder_;
    std::wstring text_;
    UniqueFind search_;
    WIN32_FIND_DATAW data_{};
    bool pending_ = false;
    DWORD error_ = ERROR_SUCCESS;
    FileLinkCheck check_;
    std::wstring folderFinal_;  // the folder's final path, made on first need
    bool folderFinalKnown_ = false;
    UniqueFile folderHandle_;  // opened on first need
    bool folderHandleTried_ = false;
};

// True when a file's final path is its own listed path (folderFinal joined
// with the name): the name reaches no data through a link.
[[nodiscard]] bool IsOwnFinalPath(const std::wstring& fileFinal, const std::wstring& folderFinal, std::wstring_view name);

// The final path of an open handle, or "".
std::wstring FinalPathOfHandle(HANDLE handle);

// The final path of what path opens (links resolved, long names), or "".
std::wstring FinalPathOf(const std::wstring& path, bool folder);

// Whether the file or folder at path reaches its data through a link. For a
// plain file, folderFinal (the final path of its folder, when the caller
// knows it) saves a lookup.
LinkForm LinkFormOf(const std::wstring& path, DWORD attributes, const std::wstring* folderFinal = nullptr);

}  // namespace kestrune::frame
