#include "browsers/tests/sqlite_fixture.h"

#include <windows.h>

#include <cstdlib>

#include "tests/support/files.h"
#include "tests/support/wide_files.h"

namespace kestrune::browsers::testing {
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

bool MakePlacesDatabase(const std::string& database, bool withFavicons) {
    return MakePlacesDatabase(kt::Wide(database), withFavicons);
}

bool MakePlacesDatabase(const std::wstring& database, bool withFavicons) {
    std::string sql =
        "create table moz_places (id integer primary key, url text, title text);"
        "create table moz_historyvisits (id integer primary key, place_id integer, visit_date integer);"
        "insert into moz_places (url, title) values ('https://a.example/', 'A'), ('https://b.example/', 'B'),"
        " ('https://c.example/', 'C');"
        "insert into moz_historyvisits (place_id, visit_date) values (1, 10), (1, 20), (2, 30), (3, 40);";
    if (withFavicons) {
        sql += "create table moz_favicons (id integer primary key, url text, data blob);"
               "insert into moz_favicons (url, data) values ('https://a.example/favicon.ico', x'00'),"
               " ('https://b.example/favicon.ico', x'01');";
    }
    return RunSql(database, sql).empty();
}

}  // namespace kestrune::browsers::testing
