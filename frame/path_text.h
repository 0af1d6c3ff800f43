// Pure path derivations of the frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// The folder of a module path, ending in a backslash: everything up to and
// including the last backslash. Without a backslash, fallbackFolder with a
// backslash added when it lacks one.
std::string FolderOfModulePath(std::string_view modulePath, std::string_view fallbackFolder);

// folder + name, with exactly one backslash between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// True for a full path the platform takes as it stands, without a search
// or the current folder: a drive letter, a colon and a backslash
// ("C:\..."), or a share ("\\server\share\..."). A relative name
// ("cmd.exe", "C:cmd.exe", "\cmd.exe") and the device forms ("\\?\",
// "\\.\") are not.
[[nodiscard]] bool IsFullPath(std::string_view path);

}  // namespace kestrune

namespace kestrune {

// The folder part of a search pattern: everything up to and including the
// last backslash ("" when there is none).
std::string_view FolderPartOfPattern(std::string_view pattern);

// True for the "." and ".." entries of a listing.
[[nodiscard]] bool IsDotEntry(std::string_view name);

// True when text of this length fits a 260-byte path buffer with its NUL.
constexpr bool FitsPathBuffer(std::size_t length) { return length <= 259; }

}  // namespace kestrune
