// Fixture databases made and read through the sqlite3.dll beside the tests,
// loaded at run time so that copies of the test program run without it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kt::sqlite {

// Runs the SQL on the database (created when absent); "" on success, else
// SQLite's error text (or a note that the library is missing). A database is
// named by an ANSI path or a wide one of any characters.
std::string RunSql(const std::string& database, const std::string& sql);
std::string RunSql(const std::wstring& database, const std::string& sql);

// Rows of a table, or nothing when it cannot be counted.
std::optional<long long> CountRows(const std::string& database, const std::string& table);
std::optional<long long> CountRows(const std::wstring& database, const std::string& table);

// The first column of every row the query gives, "" for a null; nothing
// when it fails.
std::optional<std::vector<std::string>> QueryColumn(const std::wstring& database, const std::string& sql);
// The first column of the first row, or nothing.
std::optional<std::string> QueryText(const std::wstring& database, const std::string& sql);

// Rows of every table of the database (SQLite's own tables aside).
std::map<std::string, long long> RowsPerTable(const std::wstring& database);

// A connection of the test's own that holds the database locked, as its
// browser does while it runs: exclusive locking, with a write begun and
// committed. Released when it goes.
class LockedDatabase {
public:
    explicit LockedDatabase(const std::wstring& database);
    ~LockedDatabase();
    LockedDatabase(const LockedDatabase&) = delete;
    LockedDatabase& operator=(const LockedDatabase&) = delete;
    bool ok() const { return connection_ != nullptr; }

private:
    void* connection_ = nullptr;
};

// A history database with the tables the cleaning works on and rows in
// moz_places (three places, the second one bookmarked), moz_historyvisits,
// moz_inputhistory and (unless without) moz_favicons.
bool MakePlacesDatabase(const std::string& database, bool withFavicons = true);
bool MakePlacesDatabase(const std::wstring& database, bool withFavicons = true);

}  // namespace kt::sqlite
