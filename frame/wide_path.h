// Pure forms of the library's paths. Inside the library every path on the
// disk is a full wide path in extended-length form ("\\?\C:\...",
// "\\?\UNC\server\share\..."): no depth is bounded by 259 characters and the
// platform changes no name (trailing dots, device names). A name read from a
// listing is only ever joined to its folder, never parsed as a path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

inline constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
inline constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";

// The extended-length form of a full path as the platform's full-path
// function gives it: "C:\x" -> "\\?\C:\x", "\\server\share\x" ->
// "\\?\UNC\server\share\x". A path already in that form, or another device
// path ("\\.\..."), stays as it is. Empty for a text that is no full path.
std::wstring ExtendedPath(std::wstring_view fullPath);

// What a user reads: the extended prefix taken off again ("\\?\C:\x" ->
// "C:\x", "\\?\UNC\server\x" -> "\\server\x").
std::wstring DisplayPath(std::wstring_view path);

// folder + one backslash + name; a folder that already ends in a backslash
// (a root) gets none.
std::wstring JoinName(std::wstring_view folder, std::wstring_view name);

// True when a name that a listing gave names one entry of its folder: not
// empty, not "." or "..", and without a character that no Windows name can
// hold (separators, the stream colon, wildcards, control characters). Wine
// lists Linux names as they are, "..\x" among them: such a name would climb
// out of its folder and is never used.
[[nodiscard]] bool IsPlainEntryName(std::wstring_view name);

// Length of the root of an extended path: "\\?\C:\" is 7 characters,
// "\\?\UNC\server\share\" the whole share part with its backslash (or
// without one when nothing follows). 0 when the path has no root it knows.
std::size_t RootLength(std::wstring_view path);

// True when nothing but the root is left ("\\?\C:\", "\\?\UNC\s\share").
[[nodiscard]] bool IsRootPath(std::wstring_view path);

// The folder and the last name of an extended path that is no root, the
// folder without a trailing backslash unless it is a root. False for a root
// or a path the function does not know.
[[nodiscard]] bool SplitLastName(std::wstring_view path, std::wstring_view* folder, std::wstring_view* name);

// A host's pattern text ("C:\data\*.*", "C:/x/*.tmp", "C:*.txt", "*.tmp")
// split into its folder part and its name pattern: the folder part ends
// before the last "\" or "/" (a root keeps its separator: "C:\", "\"), or is
// the drive "C:" when only a drive prefix stands before the name; without
// either it is empty (the current folder).
void SplitPattern(std::wstring_view text, std::wstring_view* folderPart, std::wstring_view* namePart);

// The path without trailing backslashes, a root keeping its own.
std::wstring_view WithoutTrailingSeparators(std::wstring_view path);

// ASCII letters compared without regard to case, every other unit exactly.
[[nodiscard]] bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace kestrune

namespace kestrune {

// The library's own reading of a host's path text as a full path in
// extended-length form. "/" is read as "\"; a relative text is joined with
// currentFolder (a full path; its drive or share for "\x" and "C:x"); "."
// and ".." steps and empty steps are resolved here, never above the root;
// every other name is kept exactly as written, so no trailing dot or blank
// is dropped and no device name ("nul.txt") becomes a device. A text already
// in extended form ("\\?\C:\...", "\\?\UNC\...") is taken as written, but
// only without "." or ".." steps. Device-namespace texts ("\\.\...",
// "\\?\GLOBALROOT\...", "\??\..." and the like) name no file of the host's
// and give "", as does anything without a usable root. A text that ends in a
// separator keeps one backslash at its end.
std::wstring AbsolutePath(std::wstring_view text, std::wstring_view currentFolder);

// True for the name patterns that mean every name: "*" and "*.*" (which
// hosts write for "all files", dotted or not).
[[nodiscard]] bool IsAllNamesPattern(std::wstring_view pattern) noexcept;

// True when the pattern holds the one wildcard the library knows, "*".
[[nodiscard]] bool IsNamePattern(std::wstring_view text) noexcept;

// The library's matching of one listed long name against a name pattern:
// "*" stands for any run of characters, every other character (also "?")
// for itself. Both texts are compared as given: callers fold case first.
// "*" and "*.*" match every name.
[[nodiscard]] bool MatchesNamePattern(std::wstring_view name, std::wstring_view pattern) noexcept;

// Whether two final paths that the platform rendered name the same place,
// name by name with the exact case. Trailing dots and blanks of each name are
// left out of the comparison: one platform drops them from what it renders.
[[nodiscard]] bool SameRenderedPath(std::wstring_view a, std::wstring_view b) noexcept;

// A name without its trailing dots and blanks, as such a platform renders it.
std::wstring_view RenderedName(std::wstring_view name) noexcept;

}  // namespace kestrune
