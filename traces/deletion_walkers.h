// The two recursive walkers that delete everything a search pattern reaches:
// every file it matches, and every folder it matches with all inside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kestrune.h"

namespace kestrune::traces {

// The walker of the trace cleaners. folder: the full path of the folder
// (extended-length form); namePattern: the name pattern of its top level
// (subfolders are walked whole). The callback, if any, sees each file before
// it is deleted and stops the whole walk with a nonzero low byte.
// Result: 1 the walk ran to its end; 0 the callback stopped it; otherwise the
// Win32 error with which a search (this level's, or the last subfolder's)
// failed to start.
[[nodiscard]] std::uint32_t DeleteByPattern(const std::wstring& folder, std::wstring_view namePattern,
                              ScanCallback callback) noexcept;

// The silent walker of the application eraser: no callback, no trace line,
// no fallback. 1 when the first search started, else its Win32 error.
[[nodiscard]] std::uint32_t EraseFolderTree(const std::wstring& folder, std::wstring_view namePattern) noexcept;

}  // namespace kestrune::traces
