// The one folder walk under every walk of the library. A folder is held open
// for as long as the walk works in it: opened once as itself, listed through
// that handle, and every child opened, renamed or deleted relative to it,
// never again by a path. Between a check and the act on what was checked,
// a name can start to mean something else (a folder renamed and a link put
// in its place); an open relative to the held folder that does not find the
// identity the listing promised is left alone, so no act reaches beyond what
// the walk looked at.
//
// Names: "." and ".." and names that no Windows name can be are skipped once
// for everyone; a listed name is only ever joined to its folder, never
// parsed; the library matches names against patterns itself.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Where a file's data live: the volume and the file's index on it. Two names
// with one identity reach the same data.
struct FileIdentity {
    DWORD volume = 0;
    std::uint64_t index = 0;
    // A volume without file indexes (FAT) gives 0 for every file.
    bool Known() const noexcept { return index != 0; }
};

// True when both are known and the same.
[[nodiscard]] bool SameIdentity(const FileIdentity& a, const FileIdentity& b) noexcept;

// The identity of what an open handle reaches; unknown when it cannot be read.
FileIdentity IdentityOfHandle(HANDLE handle) noexcept;

struct FolderEntry {
    std::wstring name;  // as the folder lists it, its long name
    DWORD attributes = 0;
    DWORD reparseTag = 0;
    std::uint64_t size = 0;
    FILETIME lastWrite{};
    std::uint64_t index = 0;  // the file index the listing gave (0: none)
    EntryKind kind = EntryKind::kFile;
    LinkForm link = LinkForm::kNone;

    bool IsHidden() const { return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0; }
    bool IsReadOnly() const { return (attributes & FILE_ATTRIBUTE_READONLY) != 0; }
    bool IsFolderEntry() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// What came of opening something a walk wants to act on.
enum class OpenOutcome {
    kOpened,
    kMissing,  // nothing of that name (any more)
    kLink,     // a link: not followed; a file's link form tells which kind
    kChanged,  // not what the listing promised: another identity, or a folder where a file was
    kFailed,   // could not be opened (held by another program, no access); the last error says why
};

// The Win32 error a listing of the folder would have failed with, for what
// came of opening it: ERROR_PATH_NOT_FOUND for a missing folder or a file
// in its place, otherwise the thread's last error (never 0).
DWORD FolderOpenError(OpenOutcome outcome) noexcept;

// A file of a held folder, opened for what a walk does to it, after the
// checks that it is the file the listing gave.
struct HeldFile {
    UniqueFile handle;
    FileIdentity identity;
    DWORD attributes = 0;
    DWORD links = 1;          // names of its data; more than one: the data are shared
    std::uint64_t size = 0;   // as the open file is now (where asked for)
    LinkForm link = LinkForm::kNone;  // set when the outcome is kLink
};

class HeldFolder {
public:
    HeldFolder() noexcept = default;
    HeldFolder(HeldFolder&&) noexcept = default;
    HeldFolder& operator=(HeldFolder&&) noexcept = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The folder at a full path (extended form) that a caller names: links
    // on the way and at the path itself are followed (the caller's own
    // path, or a cleaner's folder resolved once to what it names). kChanged
    // for a file at the path.
    static OpenOutcome Open(const std::wstring& path, HeldFolder* folder);

    // What a walk will do with a folder it enters.
    enum class Use {
        kList,    // list it and act on what is in it
        kRemove,  // and remove it afterwards: it is opened with the right to, where it can be
    };

    // A folder entry of this folder's listing, opened relative to it as
    // itself and compared with what the listing said.
    OpenOutcome OpenFolder(const FolderEntry& entry, HeldFolder* child, Use use = Use::kList) const;

    // How much an open of a file checks beyond its name.
    enum class FileCheck {
        // The name reaches data in this folder (no link the platform lists
        // as a plain file): enough to delete the name, which removes only
        // what is in this folder whatever the name means by now.
        kName,
        // And it is the file listed (its index), with its links and size:
        // for what reaches the data themselves (an overwrite).
        kIdentity,
    };

    // A file entry of this folder's listing, opened relative to it as itself,
    // with access (the attribute rights are always asked too) and share.
    // kLink: a marked link (a reparse point), or a hidden one (the name
    // reaches data outside this folder); file->link says which. kChanged: not
    // the file listed (kIdentity). The attributes are the listing's unless it
    // listed a reparse point.
    OpenOutcome OpenFile(const FolderEntry& entry, DWORD access, DWORD share, HeldFile* file,
                         FileCheck check = FileCheck::kName) const;

    // Every entry, classified, in the file system's order. False when the
    // listing failed; error (if given) then holds the platform's reason.
    [[nodiscard]] bool List(std::vector<FolderEntry>* entries, DWORD* error = nullptr) const;

    // The names the last listing left out because no Windows name can be
    // them (Linux names holding "\", ":", control characters...): what they
    // name stays wherever a walk goes.
    const std::vector<std::wstring>& UnusableNames() const noexcept { return unusable_; }

    // For a walk that reports files without acting on them: a file entry
    // that is a link the platform lists as a plain file becomes a link
    // (kHidden). False when the entry is no longer what was listed.
    [[nodiscard]] bool CheckFileEntry(FolderEntry* entry) const;

    // The entry called name: the listed name with the same letters, else the
    // one that equals it without regard to case, else (for a name of the
    // shape of a short 8.3 name) the entry the platform finds by that short
    // name, matched by identity. False when there is none.
    [[nodiscard]] bool Find(std::wstring_view name, FolderEntry* entry, DWORD* error = nullptr) const;

    // The path the walk reached the folder by: for the host's records, the
    // trace and the names joined below it; never used to act on anything.
    const std::wstring& path() const noexcept { return path_; }
    std::wstring PathOf(const FolderEntry& entry) const;
    HANDLE handle() const noexcept { return handle_.get(); }
    const FileIdentity& identity() const noexcept { return identity_; }
    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

    // Renames an open child (opened with DELETE access) to name in this
    // folder; an existing name is never replaced.
    [[nodiscard]] bool RenameChild(HANDLE child, std::wstring_view name) const noexcept;

    // Whether the path the walk reached this folder by still leads to it.
    // Wine renames a handle's file by the path it was opened by: once a
    // folder on that path has been swapped for a link, a rename through
    // the handle would rename a file of the same name where the link leads.
    [[nodiscard]] bool IsStillAtItsPath() const noexcept;

    // Whether name in this folder still leads to the open child itself, as
    // it was opened (a link as a link, anything else with no link on the
    // way). Wine renames a handle's file by the name it was opened by: once
    // that name has been swapped for a link, a rename through the handle
    // would move the link, and what it leads to would go in the file's place.
    [[nodiscard]] bool StillNames(HANDLE child, std::wstring_view name) const;

    // Removes a marked link entry as itself, never its target; false for a
    // hidden link (it stays) and when it is gone another way.
    [[nodiscard]] bool RemoveLink(const FolderEntry& entry) const noexcept;

    // Deletes a file entry through its own handle when it is the file listed
    // and no link (its attributes cleared first when asked). A link listed
    // as a plain file stays; a marked link is removed as a link.
    [[nodiscard]] bool DeleteFile(const FolderEntry& entry, bool clearAttributes) const noexcept;

    // Removes this folder, which must be empty by now, through its own
    // handle, and releases it; a folder that cannot go stays held.
    [[nodiscard]] bool RemoveSelf() noexcept;

    // This folder's own handle again, with the right to rename and delete
    // it (its read-only, hidden and system attributes cleared), never
    // looked up by name; empty when the platform refuses it. A walk that
    // renames the folder in its parent before removing it renames and
    // removes through this.
    UniqueFile OpenSelfForRemoval() const noexcept;

    // Removes this folder through a handle of OpenSelfForRemoval and
    // releases it; a folder that cannot go stays held.
    [[nodiscard]] bool RemoveThrough(HANDLE deletable) noexcept;

    // True when the folder lists nothing but its dots. A name that no
    // listing hands on (no Windows name) counts as something; a folder
    // that cannot be listed is not known to be empty.
    [[nodiscard]] bool IsEmpty() const;

    // Asks the file system to write the folder's entries as they are now
    // to the storage. One that drops a removed folder's blocks unwritten
    // (ext4) would otherwise keep the names its entries had on the disk.
    void FlushEntries() const noexcept;

    // Whether a name (of a file opened relative to this folder) reaches
    // data in this folder: the platform's rendering of the file's final
    // path is this folder's own joined with the name. Unsure counts as no:
    // a place the platform renders alike for two folders, or a name of
    // this folder or of a folder on the way down from the top that renders
    // like a neighbour's ("x." and "x"), since what the name opened may be
    // either, and a walk may take one and not the other.
    [[nodiscard]] bool IsOwnName(HANDLE file, std::wstring_view name) const;

private:
    struct Top;  // what a walk learns once about the place of its top folder
    const FolderEntry* ByShortName(const std::vector<FolderEntry>& entries, std::wstring_view name) const;
    // Whether the name renders like another name of this folder's listing.
    bool RendersLikeANeighbour(std::wstring_view name) const;
    bool ListEntries(std::vector<FolderEntry>* entries, DWORD* error, std::vector<std::wstring>* unusable) const;

    std::wstring path_;
    UniqueFile handle_;
    FileIdentity identity_;
    bool deletable_ = false;       // the handle has the rights to delete the folder and change its attributes
    DWORD attributes_ = 0;         // as the folder was opened
    std::wstring rendered_;        // the platform's final path of the folder; "" until needed
    std::shared_ptr<Top> top_;     // what a walk learns once about the place of its top folder
    // The rendered names that more than one entry of the last listing
    // shares (almost always none), and whether a listing was taken.
    mutable std::vector<std::wstring> renderedAlike_;
    mutable std::vector<std::wstring> unusable_;
    mutable bool listed_ = false;
    // A folder between the top and this one (this one included) has a name
    // that renders like a neighbour's.
    bool reachedByAlikeName_ = false;
};

// The final path of an open handle, as the platform renders it, or "".
std::wstring FinalPathOfHandle(HANDLE handle);

// The entries of the folder whose long names the pattern takes, matched by
// the library (only "*" is a wildcard). False with the listing's error, or
// 2 when a narrower pattern matched nothing (a listing by pattern would not
// start); never false with 0.
[[nodiscard]] bool ListMatching(const HeldFolder& folder, std::wstring_view namePattern,
                                std::vector<FolderEntry>* taken, DWORD* error);

}  // namespace kestrune::frame
