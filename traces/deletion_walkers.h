// The two recursive walkers that delete everything a search pattern reaches:
// every file it matches, and every folder it matches with all inside it.
// They work through held folders (frame/folder_walk.h): nothing is followed
// through a link, and a name that changed since its folder was listed is
// left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/folder_walk.h"
#include "kestrune.h"

namespace kestrune::traces {

// The walker of the trace cleaners. folder: the folder, held (a cleaner's
// own, resolved and guarded before); namePattern: the name pattern of its
// top level, matched by the library ("*" its one wildcard; subfolders are
// walked whole). The callback, if any, sees each file before it is deleted
// and stops the whole walk with a nonzero low byte.
// Result: 1 the walk ran to its end; 0 the callback stopped it; otherwise the
// Win32 error with which a listing (this level's, or the last subfolder's)
// failed to start (2 when the pattern matched nothing).
[[nodiscard]] std::uint32_t DeleteByPattern(const frame::HeldFolder& folder, std::wstring_view namePattern,
                                            ScanCallback callback) noexcept;

// The same for a folder given by its full path (extended-length form).
[[nodiscard]] std::uint32_t DeleteByPattern(const std::wstring& folder, std::wstring_view namePattern,
                                            ScanCallback callback) noexcept;

// The silent walker of the application eraser: no callback, no trace line,
// no fallback. 1 when the first listing started, else its Win32 error.
[[nodiscard]] std::uint32_t EraseFolderTree(const frame::HeldFolder& folder, std::wstring_view namePattern) noexcept;
[[nodiscard]] std::uint32_t EraseFolderTree(const std::wstring& folder, std::wstring_view namePattern) noexcept;

}  // namespace kestrune::traces
