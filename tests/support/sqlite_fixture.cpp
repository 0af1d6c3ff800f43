#include "tests/support/sqlite_fixture.h"

#include <windows.h>

#include <cstdlib>

#include "tests/support/files.h"
#include "tests/support/wide_files.h"

namespace kt::sqlite {
namespace {

struct Db;
using OpenFn = int (*)(const char*, Db**);
using ExecFn = int (*)(Db*, const char*, int (*)(void*, int, char**, char**), void*, char**);
using CloseFn = int (*)(Db*);
using FreeFn = void (*)(void*);

struct Library {
    HMODULE module = nullptr;
    OpenFn open = nullptr;
    ExecFn exec = nullptr;
    CloseFn close = nullptr;
    FreeFn release = nullptr;
};

const Library& Sqlite() {
    static const Library library = [] {
        Library l;
        l.module = ::LoadLibraryA((kt::ProgramFolder() + "sqlite3.dll").c_str());
        if (l.module == nullptr) return l;
        l.open = reinterpret_cast<OpenFn>(reinterpret_cast<void*>(::GetProcAddress(l.module, "sqlite3_open")));
        l.exec = reinterpret_cast<ExecFn>(reinterpret_cast<void*>(::GetProcAddress(l.module, "sqlite3_exec")));
        l.close = reinterpret_cast<CloseFn>(reinterpret_cast<void*>(::GetProcAddress(l.module, "sqlite3_close")));
        l.release = reinterpret_cast<FreeFn>(reinterpret_cast<void*>(::GetProcAddress(l.module, "sqlite3_free")));
        return l;
    }();
    return library;
}

// SQLite takes its file names in UTF-8.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], n, nullptr, nullptr);
    return utf8;
}

std::string Run(const std::wstring& database, const std::string& sql, int (*row)(void*, int, char**, char**),
                void* argument) {
    const Library& l = Sqlite();
    if (!l.open || !l.exec || !l.close || !l.release) return "sqlite3.dll is missing beside the test";
    Db* db = nullptr;
    if (l.open(Utf8(kt::ShownPath(kt::LibraryPath(database))).c_str(), &db) != 0) {
        if (db) l.close(db);
        return "cannot open " + kt::Narrow(database);
    }
    char* error = nullptr;
    std::string result;
    if (l.exec(db, sql.c_str(), row, argument, &error) != 0) result = error ? error : "failed";
    if (error) l.release(error);
    l.close(db);
    return result;
}

}  // namespace

std::string RunSql(const std::string& database, const std::string& sql) { return RunSql(kt::Wide(database), sql); }

std::string RunSql(const std::wstring& database, const std::string& sql) {
    return Run(database, sql, nullptr, nullptr);
}

std::optional<long long> CountRows(const std::string& database, const std::string& table) {
    return CountRows(kt::Wide(database), table);
}

std::optional<long long> CountRows(const std::wstring& database, const std::string& table) {
    long long count = -1;
    const auto row = [](void* out, int columns, char** values, char**) {
        if (columns == 1 && values[0] != nullptr) *static_cast<long long*>(out) = std::atoll(values[0]);
        return 0;
    };
    if (!Run(database, "select count(*) from " + table, row, &count).empty() || count < 0) return std::nullopt;
    return count;
}

std::optional<std::vector<std::string>> QueryColumn(const std::wstring& database, const std::string& sql) {
    std::vector<std::string> values;
    const auto row = [](void* out, int columns, char** texts, char**) {
        if (columns >= 1) static_cast<std::vector<std::string>*>(out)->push_back(texts[0] ? texts[0] : "");
        return 0;
    };
    if (!Run(database, sql, row, &values).empty()) return std::nullopt;
    return values;
}

std::optional<std::string> QueryText(const std::wstring& database, const std::string& sql) {
    const auto values = QueryColumn(database, sql);
    if (!values || values->empty()) return std::nullopt;
    return values->front();
}

std::map<std::string, long long> RowsPerTable(const std::wstring& database) {
    std::map<std::string, long long> rows;
    const auto tables =
        QueryColumn(database, "select name from sqlite_master where type = 'table' and name not like 'sqlite_%'");
    for (const std::string& table : tables.value_or(std::vector<std::string>{})) {
        rows[table] = CountRows(database, "\"" + table + "\"").value_or(-1);
    }
    return rows;
}

LockedDatabase::LockedDatabase(const std::wstring& database) {
    const Library& l = Sqlite();
    if (!l.open || !l.exec || !l.close) return;
    Db* db = nullptr;
    if (l.open(Utf8(kt::ShownPath(kt::LibraryPath(database))).c_str(), &db) != 0) {
        if (db) l.close(db);
        return;
    }
    // The lock is taken by the write and kept until the connection closes.
    if (l.exec(db, "pragma locking_mode = exclusive; begin exclusive; commit;", nullptr, nullptr, nullptr) != 0) {
        l.close(db);
        return;
    }
    connection_ = db;
}

LockedDatabase::~LockedDatabase() {
    if (connection_ != nullptr) Sqlite().close(static_cast<Db*>(connection_));
}

bool MakePlacesDatabase(const std::string& database, bool withFavicons) {
    return MakePlacesDatabase(kt::Wide(database), withFavicons);
}

bool MakePlacesDatabase(const std::wstring& database, bool withFavicons) {
    // The tables and columns of today's schema that the cleaning works on.
    std::string sql =
        "create table moz_origins (id integer primary key, prefix text, host text, recalc_frecency integer,"
        " recalc_alt_frecency integer);"
        "create table moz_places (id integer primary key, url text, title text, visit_count integer default 0,"
        " typed integer default 0, last_visit_date integer, foreign_count integer default 0 not null,"
        " origin_id integer, recalc_frecency integer default 0, recalc_alt_frecency integer default 0);"
        "create table moz_historyvisits (id integer primary key, place_id integer, visit_date integer);"
        "create table moz_historyvisits_extra (visit_id integer primary key, sync_json text);"
        "create table moz_inputhistory (place_id integer, input text, use_count integer);"
        "create table moz_bookmarks (id integer primary key, type integer, fk integer, parent integer, title text);"
        "create table moz_keywords (id integer primary key, keyword text, place_id integer);"
        "create table moz_annos (id integer primary key, place_id integer, content text);"
        "create table moz_places_extra (place_id integer primary key, sync_json text);"
        "create table moz_places_metadata (id integer primary key, place_id integer, search_query_id integer);"
        "create table moz_places_metadata_search_queries (id integer primary key, terms text);"
        "create table moz_newtab_shortcuts_interaction (id integer primary key, place_id integer);"
        "insert into moz_origins (id, prefix, host) values (1, 'https://', 'a.example'), (2, 'https://', 'b.example'),"
        " (3, 'https://', 'c.example');"
        "insert into moz_places (url, title, visit_count, last_visit_date, foreign_count, origin_id) values"
        " ('https://a.example/', 'A', 2, 20, 0, 1), ('https://b.example/', 'B', 1, 30, 1, 2),"
        " ('https://c.example/', 'C', 1, 40, 0, 3);"
        "insert into moz_bookmarks (type, fk, parent, title) values (1, 2, 3, 'B');"
        "insert into moz_historyvisits (place_id, visit_date) values (1, 10), (1, 20), (2, 30), (3, 40);"
        "insert into moz_inputhistory values (1, 'a', 1);";
    if (withFavicons) {
        sql += "create table moz_favicons (id integer primary key, url text, data blob);"
               "insert into moz_favicons (url, data) values ('https://a.example/favicon.ico', x'00'),"
               " ('https://b.example/favicon.ico', x'01');";
    }
    return RunSql(database, sql).empty();
}

}  // namespace kt::sqlite
