// Scratch folders and plain file access for fixtures.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/win_handle.h"

namespace kt {

// Folder of the running program, with a trailing backslash.
std::string ProgramFolder();
// Full path of the running program.
std::string ProgramPath();
// "Suite.Test" of the running GoogleTest test, or "scenario".
std::string CurrentTestName();

// A fresh folder of the test's own below the temporary folder, emptied when
// made and removed again at the end (kept when KT_KEEP is set).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name = CurrentTestName());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }  // no trailing backslash
    std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

private:
    std::string path_;
};

bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool ReadFileBytes(const std::string& path, std::string* bytes);
std::string ReadFileOrEmpty(const std::string& path);
bool FileExists(const std::string& path);    // a file, not a folder
bool FolderExists(const std::string& path);  // a folder
bool MakeFolders(const std::string& path);   // every missing level
DWORD Attributes(const std::string& path);
// Removes a tree whatever its attributes; never follows a link.
void RemoveTree(const std::string& path);
bool CopyFileTo(const std::string& from, const std::string& to);
// Names directly in a folder, without "." and "..", sorted.
std::vector<std::string> ListFolder(const std::string& folder);
// Makes files (with their own path as content) and folders (names ending in
// a backslash) below root.
bool MakeTree(const std::string& root, const std::vector<std::string>& entries);
// Every entry below root as a relative path, folders with a trailing
// backslash, sorted; links are listed but not entered.
std::vector<std::string> ListTree(const std::string& root);

// Linux path of a Wine path (through wine_get_unix_file_name), or "".
std::string UnixPath(const std::string& windowsPath);

// Holds a file (or, with FILE_FLAG_BACKUP_SEMANTICS, a folder) open with the
// given sharing until destroyed.
class OpenFileHold {
public:
    OpenFileHold(const std::string& path, DWORD share, DWORD access = GENERIC_READ | GENERIC_WRITE,
                 DWORD flags = FILE_ATTRIBUTE_NORMAL);
    bool ok() const { return static_cast<bool>(handle_); }

private:
    kestrune::UniqueFile handle_;
};

}  // namespace kt
