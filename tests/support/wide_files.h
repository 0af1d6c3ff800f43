// Files and folders of any name and depth for fixtures: wide texts and
// extended-length paths, as the library itself works. The ANSI helpers of
// files.h cannot reach such names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kt {

// Between the test's ANSI texts and wide ones (the system's code page; a
// character it lacks becomes "?").
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// The full path in extended-length form ("\\?\C:\..."), as the library's
// internal functions take it; relative texts, "..", "/" resolved.
std::wstring LibraryPath(const std::wstring& path);
std::wstring LibraryPath(const std::string& path);
// The path without its extended prefix, as the host sees it.
std::wstring ShownPath(const std::wstring& path);

bool WriteFileW(const std::wstring& path, const std::string& bytes);
std::string ReadFileW(const std::wstring& path);  // "" when it cannot be read
bool ExistsW(const std::wstring& path);
bool MakeFoldersW(const std::wstring& path);  // every missing level
// Removes a tree whatever its names and attributes; never enters a link.
void RemoveTreeW(const std::wstring& path);
// Every entry below root, relative, folders with a trailing backslash,
// sorted; links are listed but not entered.
std::vector<std::wstring> ListTreeW(const std::wstring& root);

// Linux path of a library path, or "".
std::string UnixPathW(const std::wstring& path);

}  // namespace kt
