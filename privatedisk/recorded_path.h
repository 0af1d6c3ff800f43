// The form a recorded private-folder path must have before the private disk
// acts on it. Only this library writes "path" (the documents folder and the
// folder's key), but mount.ini lies beside the host where anyone may edit
// it: a text the platform would read its own way is never used. Pure code.
#pragma once

#include <string_view>

namespace kestrune::privatedisk {

// True for a full path of a folder below a drive or share root, at most 259
// characters, whose every name is one plain name of its folder: "C:\a\b" or
// "\\server\share\a". Not a relative path, a drive or share root, a device
// or extended form ("\\?\", "\\.\", "C:\x\nul"), a "/" anywhere (a switch of
// the command that gets the path, or a second separator), an empty, "." or
// ".." name, a name ending in a dot or a blank (the platform drops them), a
// stream colon, wildcards, quotes, "<", ">", "|" or control characters.
[[nodiscard]] bool IsPlainFolderPath(std::wstring_view path);

}  // namespace kestrune::privatedisk
