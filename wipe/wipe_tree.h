// The walk of the in-process wipe: every file that the caller's path names
// goes to SecureDelete; folders go after their contents when the path asks
// for whole folders.
#pragma once

#include <windows.h>

#include <cstdint>

#include "frame/fixed_text.h"
#include "kestrune.h"

namespace kestrune::wipe {

// Process-wide state of the walk, besides the engine's (no lock).
extern std::uint8_t FirstLevel;     // 1 while the walk is on the caller's path as given
extern std::uint8_t RemoveFolders;  // 1 when folders met are removed after their contents

// Recursive. pathText: the caller's path (first level) or a folder found below
// it; pattern: the name pattern of the whole walk, set at the first level.
void WipeTree(const char* pathText, char (&pattern)[kPathBufferSize], WipeProgressCallback callback) noexcept;

// A folder entry of a listing is passed over; a file goes to SecureDelete
// with the size the listing gave.
void WipeFoundEntry(const WIN32_FIND_DATAA& entry, const char* fullPath, WipeProgressCallback callback) noexcept;

}  // namespace kestrune::wipe
