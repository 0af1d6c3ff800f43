#include "browsers/history_database.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "browsers/history_statements.h"
#include "frame/file_actions.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"

namespace kestrune::browsers {
namespace {

using frame::TraceLog;

// The functions of SQLite's published interface that are used.
struct Connection;
using OpenFn = int (*)(const char* fileName, Connection** connection, int flags, const char* vfs);
using ExecFn = int (*)(Connection* connection, const char* sql, int (*rowCallback)(void*, int, char**, char**),
                       void* argument, char** errorText);
using CloseFn = int (*)(Connection* connection);
using FreeFn = void (*)(void* memory);
using AutocommitFn = int (*)(Connection* connection);

constexpr int kOpenReadWrite = 0x00000002;  // SQLITE_OPEN_READWRITE, without SQLITE_OPEN_CREATE

template <typename Fn>
Fn Resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

// sqlite3.dll from the host's folder, by full path, never through the search
// path (and with no host folder, not at all).
class Sqlite {
public:
    Sqlite()
        : path_(frame::HostFile(L"sqlite3.dll")),
          library_(path_.empty() ? nullptr
                                 : ::LoadLibraryExW(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
        if (!library_) return;
        open_ = Resolve<OpenFn>(library_.get(), "sqlite3_open_v2");
        exec_ = Resolve<ExecFn>(library_.get(), "sqlite3_exec");
        close_ = Resolve<CloseFn>(library_.get(), "sqlite3_close");
        // Optional: without it an error text is left to the library.
        release_ = Resolve<FreeFn>(library_.get(), "sqlite3_free");
        // Optional: without it no transaction is begun.
        autocommit_ = Resolve<AutocommitFn>(library_.get(), "sqlite3_get_autocommit");
    }
    bool loaded() const { return static_cast<bool>(library_); }
    bool usable() const { return open_ != nullptr && exec_ != nullptr && close_ != nullptr; }
    const std::wstring& path() const { return path_; }

    // Opens an existing database for writing; nullptr when that fails.
    Connection* Open(const std::wstring& database) const {
        Connection* connection = nullptr;
        // SQLite takes its file names in UTF-8.
        if (open_(frame::Utf8Of(DisplayPath(database)).c_str(), &connection, kOpenReadWrite, nullptr) != 0) {
            // Even a failed open may hand out a connection that must be closed.
            if (connection != nullptr) close_(connection);
            return nullptr;
        }
        return connection;
    }
    void Close(Connection* connection) const { close_(connection); }

    // Runs one fixed statement; on failure traces its line and SQLite's text
    // (when the statement has a line). True on success.
    bool Run(Connection* connection, const HistoryStatement& statement) const {
        char* errorText = nullptr;
        const bool done = exec_(connection, statement.sql, nullptr, nullptr, &errorText) == 0;
        if (!done && statement.failure != nullptr) {
            TraceLog(statement.failure);
            if (errorText != nullptr) TraceLog(errorText);
        }
        if (errorText != nullptr && release_ != nullptr) release_(errorText);
        return done;
    }

    // The statements in one transaction, each failing alone, of them only
    // those the database's schema has the tables and columns for (one that
    // does not fit is skipped without a trace). Nothing is done when the
    // transaction cannot begin (the browser holds the database); an error
    // that ends the transaction ends the list.
    void RunInTransaction(Connection* connection, const HistoryStatement& begin, StatementList statements,
                          const HistoryStatement& commit) const {
        if (autocommit_ == nullptr || !Run(connection, begin)) return;
        const Schema schema = ReadSchema(connection, TablesNamed(statements));
        for (const HistoryStatement* statement : StatementsForSchema(statements, schema)) {
            if (!Run(connection, *statement) && autocommit_(connection) != 0) return;
        }
        // A commit that fails leaves the transaction open: closing the
        // connection rolls it back.
        (void)Run(connection, commit);
    }

private:
    // The value of the column named column in each row of a query of the
    // library's own; false when the query fails.
    bool Query(Connection* connection, const std::string& sql, const char* column,
               std::vector<std::string>* values) const {
        struct Reader {
            const char* column;
            std::vector<std::string>* values;
        } reader{column, values};
        const auto onRow = [](void* argument, int count, char** values, char** names) -> int {
            const Reader& r = *static_cast<const Reader*>(argument);
            for (int i = 0; i < count; ++i) {
                if (names[i] != nullptr && std::strcmp(names[i], r.column) == 0) {
                    r.values->push_back(values[i] != nullptr ? values[i] : "");
                }
            }
            return 0;
        };
        char* errorText = nullptr;
        const bool done = exec_(connection, sql.c_str(), onRow, &reader, &errorText) == 0;
        if (errorText != nullptr && release_ != nullptr) release_(errorText);
        return done;
    }

    // Of the tables named, those the database has, each with its columns
    // (lower case). The names come from the statements, never from the
    // database. A schema that cannot be read holds nothing.
    Schema ReadSchema(Connection* connection, const std::set<std::string>& tables) const {
        Schema schema;
        std::vector<std::string> present;
        if (!Query(connection, "select lower(name) as name from sqlite_master where type = 'table'", "name",
                   &present)) {
            return schema;
        }
        for (const std::string& table : tables) {
            if (std::find(present.begin(), present.end(), table) == present.end()) continue;
            std::vector<std::string> columns;
            if (!Query(connection, "pragma table_info(\"" + table + "\")", "name", &columns)) continue;
            std::set<std::string>& names = schema[table];
            for (std::string column : columns) {
                for (char& c : column) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                names.insert(column);
            }
        }
        return schema;
    }

    std::wstring path_;
    UniqueModule library_;
    OpenFn open_ = nullptr;
    ExecFn exec_ = nullptr;
    CloseFn close_ = nullptr;
    FreeFn release_ = nullptr;
    AutocommitFn autocommit_ = nullptr;
};

// A connection that is closed when it goes.
class OpenDatabase {
public:
    OpenDatabase(const Sqlite& sqlite, const std::wstring& path) : sqlite_(sqlite), connection_(sqlite.Open(path)) {}
    ~OpenDatabase() {
        if (connection_ != nullptr) sqlite_.Close(connection_);
    }
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;
    Connection* get() const { return connection_; }

private:
    const Sqlite& sqlite_;
    Connection* connection_;
};

// A database is changed in place through its path: only a file of the
// profile's own, never a link the platform shows as a file, whose target
// lies outside the profile.
// The files the database engine makes beside a database, opens by their
// names, writes and deletes (a rollback journal, a write-ahead log and its
// shared memory) are each absent or the profile's own files too: written
// through a link, the data it leads to would be overwritten and deleted.
bool IsProfilesOwnFile(const std::wstring& path) {
    std::wstring_view folder;
    std::wstring_view name;
    if (!SplitLastName(path, &folder, &name)) return false;
    std::vector<std::wstring> companions;
    for (const wchar_t* suffix : {L"-journal", L"-wal", L"-shm"}) companions.push_back(std::wstring(name) + suffix);
    return frame::IsOwnFileAt(std::wstring(folder), name) &&
           frame::AreOwnFilesOrAbsentAt(std::wstring(folder), companions);
}

void ClearPlaces(const Sqlite& sqlite, const std::wstring& path) {
    if (!IsProfilesOwnFile(path)) return;
    const OpenDatabase database(sqlite, path);
    if (database.get() == nullptr) return;
    (void)sqlite.Run(database.get(), kSecureDelete);
    // Each on its own, as every cleaning has run them; a failure of the first
    // does not prevent the second.
    for (const HistoryStatement& statement : FirefoxVisitStatements()) (void)sqlite.Run(database.get(), statement);
    sqlite.RunInTransaction(database.get(), kBeginFirefox, FirefoxPlacesStatements(), kCommitFirefox);
}

void ClearIcons(const Sqlite& sqlite, const std::wstring& path) {
    if (!IsProfilesOwnFile(path)) return;
    const OpenDatabase database(sqlite, path);
    if (database.get() == nullptr) return;
    (void)sqlite.Run(database.get(), kSecureDelete);
    sqlite.RunInTransaction(database.get(), kBeginFirefox, FirefoxIconStatements(), kCommitFirefox);
}

}  // namespace

void ClearFirefoxHistoryDatabases(const std::vector<std::wstring>& profileFolders) {
    if (profileFolders.empty()) return;
    const Sqlite sqlite;
    if (!sqlite.loaded()) {
        TraceLog("Load sqlite3.dll failed!");
        TraceLog("", sqlite.path());
        return;
    }
    if (!sqlite.usable()) return;
    for (const std::wstring& profile : profileFolders) {
        ClearPlaces(sqlite, profile + L"places.sqlite");
        ClearIcons(sqlite, profile + L"favicons.sqlite");
    }
}

void ClearChromeHistoryDatabase(const std::wstring& databasePath) {
    const Sqlite sqlite;
    if (!sqlite.usable() || !IsProfilesOwnFile(databasePath)) return;
    const OpenDatabase database(sqlite, databasePath);
    if (database.get() == nullptr) return;
    (void)sqlite.Run(database.get(), kSecureDelete);
    sqlite.RunInTransaction(database.get(), kBeginChrome, ChromeHistoryStatements(), kCommitChrome);
}

}  // namespace kestrune::browsers
