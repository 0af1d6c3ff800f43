// The overwrite engine: destroys one file in this process so that neither
// its contents nor its name can be read back. Shared by Kestrune.dll and the
// wiper program kestrune.exe (static library kestrune_wipe_engine). Paths
// are the library's own: wide, full, in extended-length form.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/folder_walk.h"
#include "frame/win_handle.h"
#include "kestrune.h"

namespace kestrune::wipe {

// Size of each pattern buffer, of each write and of each progress block.
inline constexpr std::uint32_t kBlockSize = 65536;
inline constexpr int kPatternCount = 3;  // 0x00, 0xFF, pseudo-random

// Process-wide state of the engine, without a lock: one wipe at a time.
extern std::uint32_t WipePasses;        // rounds over each region; 7 at load
extern std::int32_t WipeCancelled;      // 1 once a progress callback asked to stop
extern std::uint8_t PatternsReady;      // 1 once PatternBuffers exist
extern unsigned char* PatternBuffers[kPatternCount];  // made once, kept until the process ends

// Makes PatternBuffers if they do not exist yet; false when they cannot be
// made.
[[nodiscard]] bool PreparePatterns() noexcept;

// Overwrites length bytes from the file's current position, WipePasses
// rounds of the three patterns, each pattern write flushed to the storage.
// The position ends at the end of the region (with no round it stays). False
// when the patterns cannot be made or a write or flush fails (the position is
// then undefined).
[[nodiscard]] bool SecureOverwrite(HANDLE file, std::uint32_t lengthLow, std::uint32_t lengthHigh) noexcept;

// What became of one file a wipe found.
enum class FileOutcome {
    kWiped,     // overwritten, renamed and deleted
    kNameOnly,  // its data have other names too: only this name went, nothing was overwritten
    kLinkGone,  // a link, removed as a link (its target untouched)
    kGone,      // it was no longer there to wipe
    kStopped,   // the caller asked to stop: it stays, perhaps partly overwritten
    kLeft,      // it stays: it could not be opened, overwritten or deleted, or it changed since it was listed
    kLinkLeft,  // a link the platform shows as a plain file: it stays, and so does its target
};

// True for the outcomes that leave a file's name or data where the caller
// asked for it to go, other than by the caller's own stop.
[[nodiscard]] bool LeftInPlace(FileOutcome outcome) noexcept;

// Renames the closed file at path 26 times (runs of 'A' to 'Z', dots kept)
// in its own folder and gives the path it ended with; renaming stops at the
// first rename that fails. A link keeps its name: the platform could move
// its target instead.
std::wstring ObscureFileName(const std::wstring& path) noexcept;

// True when the file name reaches its data through a link (a symbolic link;
// under Wine also a Linux file symlink, which the platform lists as a plain
// file). SecureDelete never overwrites a link's target.
[[nodiscard]] bool IsFileLink(const std::wstring& path) noexcept;

// What a wipe removes from one folder. A file system that removes an entry
// by shifting the ones after it (NTFS) leaves a copy of what it shifted
// beyond the index's end; while a folder holds an original name that sorts
// after the runs of one letter, that name is the index's last entry, and
// every removal would copy it there. In such a folder everything waits
// until the folder is done and then goes together, once every name in it
// has been obscured. Each child passes through the 26 names of its shape
// (its length and its dots) in order, and children of one shape cannot hold
// one name at once: one whose next name another child holds waits there,
// renamed as far as it got, and goes on when that one has gone. In any
// other folder each child goes at once: the last entry at each removal is
// then the run it ended with.
class PendingRemovals {
public:
    // entries: the folder's listing.
    PendingRemovals(const frame::HeldFolder& folder, const std::vector<frame::FolderEntry>& entries) noexcept;
    PendingRemovals(const PendingRemovals&) = delete;
    PendingRemovals& operator=(const PendingRemovals&) = delete;
    ~PendingRemovals() { (void)Release(); }

    // A child of the folder, open through child with the right to rename
    // and delete it, listed as name: renamed through the letters as far as
    // the names held here let it, and removed (marked for deletion; a held
    // folder, given as self, through its RemoveThrough) once it has passed
    // through all of them, which may be only in Release. False when it
    // stays already: its removal failed, and it got its name back (self
    // then holds the folder again).
    [[nodiscard]] bool Take(UniqueFile child, const std::wstring& name, frame::HeldFolder* self = nullptr) noexcept;

    // Takes every waiting child through its last names, and lets everything
    // go. The number of files that stayed after all (their removal failed,
    // they have their names back); every child that stayed in Left().
    std::uint32_t Release() noexcept;
    struct Stayed {
        std::wstring path;
        bool folder;
    };
    const std::vector<Stayed>& Left() const noexcept { return left_; }

private:
    struct Child {
        UniqueFile handle;
        frame::HeldFolder self;  // a folder's own hold; none for a file
        std::wstring name;       // as listed
        std::wstring current;    // the name it has now
        wchar_t next = L'A';     // the next letter it passes through
        bool marked = false;     // through every name and marked for deletion
    };

    void Advance(Child& child);
    bool Remove(Child& child) noexcept;
    void Hold(const std::wstring& name, int change);
    bool IsHeld(const std::wstring& name) const;

    const frame::HeldFolder& folder_;
    bool together_ = false;  // the folder holds a name that sorts after the runs
    std::vector<Child> children_;
    std::unordered_map<std::wstring, int> held_;  // the runs of one letter the children hold now
    std::vector<Stayed> left_;
};

// Wipes one file: the last byte, then every block, overwritten; callback (if
// any) told the file's percent after each block and may stop the wipe (then
// WipeCancelled = 1 and the file stays in place); then renamed and deleted.
// While WipeCancelled is set no file is deleted. The size is the open
// file's own, whatever a listing said (sizeHigh and sizeLow are not used):
// what was added since is overwritten too. The file is found in its folder
// by its name, as SecureDeleteEntry then wipes it.
void SecureDelete(const std::wstring& path, std::uint32_t sizeHigh, std::uint32_t sizeLow,
                  WipeProgressCallback callback) noexcept;

// SecureDelete of an entry of a held folder's listing: the file is opened
// relative to the folder as itself and checked to be the file listed; the
// overwrite, the renames and the deletion go through that one handle, in
// that folder. A link is removed as a link (renamed first), a link the
// platform shows as a plain file stays, and a file whose data have other
// names loses only this name: shared data are never overwritten.
// With pending (of that folder), a file that goes waits there until the
// folder is done.
FileOutcome SecureDeleteEntry(const frame::HeldFolder& folder, const frame::FolderEntry& entry,
                              WipeProgressCallback callback, PendingRemovals* pending = nullptr) noexcept;

// Removes a folder a wipe has emptied, which its held parent lists under
// name: renamed through the letters as a file is, within the parent through
// its own handle, then removed; one that cannot go gets its name back and
// stays held. A folder that still holds anything keeps its name and stays.
// True when it is gone (with pending, of the parent: when it goes with the
// parent's other children).
[[nodiscard]] bool RemoveFolderUnderObscuredName(const frame::HeldFolder& parent, const std::wstring& name,
                                                 frame::HeldFolder* folder,
                                                 PendingRemovals* pending = nullptr) noexcept;

}  // namespace kestrune::wipe
