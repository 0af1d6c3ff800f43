#include "browsers/history_database.h"

#include <windows.h>

#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"

namespace kestrune::browsers {
namespace {

using frame::TraceLog;

// The three functions of SQLite's published interface that are used, plus
// the one that releases an error text SQLite hands out.
struct Connection;
using OpenFn = int (*)(const char* fileName, Connection** connection, int flags, const char* vfs);
using ExecFn = int (*)(Connection* connection, const char* sql, int (*rowCallback)(void*, int, char**, char**),
                       void* argument, char** errorText);
using CloseFn = int (*)(Connection* connection);
using FreeFn = void (*)(void* memory);

constexpr int kOpenReadWrite = 0x00000002;  // SQLITE_OPEN_READWRITE, without SQLITE_OPEN_CREATE

template <typename Fn>
Fn Resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

// The statements are fixed texts: nothing from outside goes into them.
struct Statement {
    const char* sql;
    const char* failure;
};
constexpr Statement kStatements[] = {
    {"delete from moz_favicons", "sqlite3_exec failed! moz_favicons"},
    {"delete from moz_historyvisits", "sqlite3_exec failed! moz_historyvisits"},
};

}  // namespace

void ClearHistoryTables(const std::wstring& databasePath) {
    // By full path from the host's folder, never through the search path
    // (and with no host folder, not at all).
    const std::wstring libraryPath = frame::HostFile(L"sqlite3.dll");
    UniqueModule library(libraryPath.empty() ? nullptr
                                             : ::LoadLibraryExW(libraryPath.c_str(), nullptr,
                                                                LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!library) {
        TraceLog("Load sqlite3.dll failed!");
        TraceLog("", libraryPath);
        return;
    }
    // The open of an existing database only: a profile without one is not
    // given an empty one.
    const auto open = Resolve<OpenFn>(library.get(), "sqlite3_open_v2");
    const auto exec = Resolve<ExecFn>(library.get(), "sqlite3_exec");
    const auto close = Resolve<CloseFn>(library.get(), "sqlite3_close");
    if (open == nullptr || exec == nullptr || close == nullptr) return;
    // Optional: without it an error text is left to the library.
    const auto release = Resolve<FreeFn>(library.get(), "sqlite3_free");

    Connection* connection = nullptr;
    // SQLite takes its file names in UTF-8.
    if (open(frame::Utf8Of(DisplayPath(databasePath)).c_str(), &connection, kOpenReadWrite, nullptr) != 0) {
        // Even a failed open may hand out a connection that must be closed.
        if (connection != nullptr) close(connection);
        return;
    }
    for (const Statement& statement : kStatements) {
        char* errorText = nullptr;
        if (exec(connection, statement.sql, nullptr, nullptr, &errorText) != 0) {
            TraceLog(statement.failure);
            if (errorText != nullptr) TraceLog(errorText);
        }
        if (errorText != nullptr && release != nullptr) release(errorText);
    }
    close(connection);
}

}  // namespace kestrune::browsers
