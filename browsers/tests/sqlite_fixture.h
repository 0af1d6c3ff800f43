// Fixture databases made and read through the sqlite3.dll beside the tests,
// loaded at run time so that copies of the test program run without it.
#pragma once

#include <optional>
#include <string>

namespace kestrune::browsers::testing {

// Runs the SQL on the database (created when absent); "" on success, else
// SQLite's error text (or a note that the library is missing). A database is
// named by an ANSI path or a wide one of any characters.
std::string RunSql(const std::string& database, const std::string& sql);
std::string RunSql(const std::wstring& database, const std::string& sql);

// Rows of a table, or nothing when it cannot be counted.
std::optional<long long> CountRows(const std::string& database, const std::string& table);
std::optional<long long> CountRows(const std::wstring& database, const std::string& table);

// A history database with rows in moz_places, moz_historyvisits and (unless
// without) moz_favicons.
bool MakePlacesDatabase(const std::string& database, bool withFavicons = true);
bool MakePlacesDatabase(const std::wstring& database, bool withFavicons = true);

}  // namespace kestrune::browsers::testing
