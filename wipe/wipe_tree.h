// The walk of the in-process wipe: every file that the caller's path names
// goes to SecureDelete; folders go after their contents when the path asks
// for whole folders.
#pragma once

#include <cstdint>
#include <string>

#include "frame/folder_walk.h"
#include "kestrune.h"

namespace kestrune::wipe {

// Process-wide state of the walk, besides the engine's (no lock).
extern std::uint8_t FirstLevel;     // 1 while the walk is on the caller's path as given
extern std::uint8_t RemoveFolders;  // 1 when folders met are removed after their contents

// Recursive. pathText: the caller's path, in wide form (first level), or the
// full path of a folder found below it; pattern: the name pattern of the
// whole walk, set at the first level.
void WipeTree(const std::wstring& pathText, std::wstring& pattern, WipeProgressCallback callback) noexcept;

// The in-process wipe of what the caller's path (in wide form) names, with
// passes rounds; the engine's state is set for this walk.
void WipeNamedPath(const std::wstring& pathText, int passes, WipeProgressCallback callback) noexcept;

// A folder entry of a listing is passed over; a file goes to SecureDelete
// with the size the listing gave (listing: see SecureDeleteEntry).
void WipeFoundEntry(const frame::FolderEntry& entry, const std::wstring& fullPath, WipeProgressCallback callback,
                    frame::FolderListing* listing = nullptr) noexcept;

}  // namespace kestrune::wipe
