// The history databases of the Firefox and Chrome profiles, changed through
// the SQLite library that stands beside the host program and is bound at run
// time. A database that does not exist is never made: only an existing one is
// opened. One that its browser holds open (locked) is left as it is.
#pragma once

#include <string>
#include <vector>

namespace kestrune::browsers {

// For each profile folder (with its trailing backslash), in order: the two
// statements of every cleaning on its "places.sqlite", then one transaction
// that deletes the places nothing keeps and what describes visits; then
// every icon of its "favicons.sqlite". The library is loaded once; without
// it "Load sqlite3.dll failed!" and its path are traced and nothing is done.
// Failed statements show only as trace lines.
void ClearFirefoxHistoryDatabases(const std::vector<std::wstring>& profileFolders);

// Chrome's "History" database: its browsing rows go in one transaction,
// downloads stay. Nothing is traced, also without the library.
void ClearChromeHistoryDatabase(const std::wstring& databasePath);

}  // namespace kestrune::browsers
