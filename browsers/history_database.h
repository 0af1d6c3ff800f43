// The history statements on a profile's "places.sqlite", through the SQLite
// library that stands beside the host program and is bound at run time.
#pragma once

#include <string>

namespace kestrune::browsers {

// Loads "sqlite3.dll" from the host program's folder, runs the two fixed
// statements on the database and unloads it again. Failures show only as
// trace lines; without the library the caller goes on all the same. A
// database that does not exist is not made: only an existing one is opened.
void ClearHistoryTables(const std::wstring& databasePath);

}  // namespace kestrune::browsers
