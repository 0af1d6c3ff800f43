// The overwrite engine: destroys one file in this process so that neither
// its contents nor its name can be read back. Shared by Kestrune.dll and the
// wiper program kestrune.exe (static library kestrune_wipe_engine). Paths
// are the library's own: wide, full, in extended-length form.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "frame/folder_walk.h"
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

// Renames the closed file at path 26 times (runs of 'A' to 'Z', dots kept)
// in its own folder and gives the path it ended with; renaming stops at the
// first rename that fails. A link that the platform cannot rename without
// moving its target keeps its name.
std::wstring ObscureFileName(const std::wstring& path) noexcept;

// True when the file name reaches its data through a link (a symbolic link;
// under Wine also a Linux file symlink, which the platform lists as a plain
// file). SecureDelete never overwrites a link's target.
[[nodiscard]] bool IsFileLink(const std::wstring& path) noexcept;

// Wipes one file: the last byte, then every block, overwritten; callback (if
// any) told the file's percent after each block and may stop the wipe (then
// WipeCancelled = 1 and the file stays in place); then renamed and deleted.
// While WipeCancelled is set no file is deleted. sizeHigh/sizeLow: the size
// the folder listing gave. A link is removed as a link where the platform
// can do that without touching its target, and otherwise left in place.
void SecureDelete(const std::wstring& path, std::uint32_t sizeHigh, std::uint32_t sizeLow,
                  WipeProgressCallback callback) noexcept;

// SecureDelete of an entry that a folder listing has classified already.
// listing: the listing that gave it, when it left the check for links it
// shows as plain files to the walker (FileLinkCheck::kByWalker): the engine
// makes that check on the handle it overwrites through, and renames and
// deletes the file through that one handle in the folder the listing holds
// open.
void SecureDeleteEntry(const std::wstring& path, const frame::FolderEntry& entry, WipeProgressCallback callback,
                       frame::FolderListing* listing = nullptr) noexcept;

}  // namespace kestrune::wipe
