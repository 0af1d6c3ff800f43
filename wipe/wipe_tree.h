// The walk of the in-process wipe: every file that the caller's path names
// goes to the overwrite engine; folders go after their contents when the
// path asks for whole folders. Every folder is held while the walk works in
// it (frame/folder_walk.h): a name swapped for a link meanwhile is left
// alone, never followed.
#pragma once

#include <cstdint>
#include <string>

#include "kestrune.h"

namespace kestrune::wipe {

// Process-wide state of the walk, besides the engine's (no lock).
extern std::uint8_t FirstLevel;     // 1 while the walk is on the caller's path as given
extern std::uint8_t RemoveFolders;  // 1 when folders met are removed after their contents

// What a walk did to the files it found.
struct WipeSummary {
    std::uint32_t found = 0;  // files (and links) found and handed to the engine
    std::uint32_t left = 0;   // of them, left in place other than by the caller's stop
};

// The in-process wipe of what the caller's path (in wide form, as the host
// wrote it) names, with passes rounds; the engine's state is set for this
// walk. Only "*" makes the path a pattern; the library reads the path
// itself, so a trailing dot, a blank or a device name means only itself.
WipeSummary WipeNamedPath(const std::wstring& pathText, std::uint32_t passes, WipeProgressCallback callback) noexcept;

}  // namespace kestrune::wipe
