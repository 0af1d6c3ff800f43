// The files of a browser profile that the cleaners delete by name: every such
// deletion goes through DeleteProfileFile, one place for how a named file of
// a profile is deleted.
#pragma once

#include <string>

namespace kestrune::browsers {

// Deletes the file name (a plain name, no path) directly in profileFolder.
// True when it was deleted.
[[nodiscard]] bool DeleteProfileFile(const std::wstring& profileFolder, const wchar_t* name);

// Deletes a database of the profile with its write-ahead log and shared
// memory ("-wal", "-shm"), which hold its latest rows. They go only once the
// database itself is gone: without their log a database still in use would
// lose what it has not yet taken in.
void DeleteProfileDatabase(const std::wstring& profileFolder, const wchar_t* name);

}  // namespace kestrune::browsers
