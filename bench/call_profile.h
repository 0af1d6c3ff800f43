// Where the time of one library call goes, by kind of system call: the
// imports of Kestrune.dll are pointed at timing wrappers (a measurement of
// the benchmark only; a product host never does this).
#pragma once

#include <windows.h>

namespace kbench {

enum class CallKind {
    kListing,        // FindFirstFileExW, FindNextFileW, FindClose; a folder's listing through its handle
    kAttributeQuery, // GetFileAttributesW
    kAttributeChange,// SetFileAttributesW, basic information through a handle
    kOpen,           // CreateFileW, the native open relative to a folder, ReOpenFile
    kClose,          // CloseHandle (a file marked for deletion goes here)
    kWrite,          // WriteFile
    kFlush,          // FlushFileBuffers
    kSeek,           // SetFilePointer(Ex)
    kLinkCheck,      // final paths and identities of handles, the native questions of a handle
    kRename,         // renames by handle or by name
    kDelete,         // DeleteFileW, the delete disposition
    kRemoveFolder,   // RemoveDirectoryW
    kTraceSwitch,    // the trace switch in the registry (opens, queries, waits on its watch)
    kDebugOutput,    // OutputDebugStringA
    kPathForm,       // full and long path names, special folders
    kTextConversion, // WideCharToMultiByte, MultiByteToWideChar
    kAllocation,     // malloc, calloc, realloc, free
    kCallback,       // the host's own callback
    kCount
};

// Points the imports of module at the wrappers; false when it found none.
bool StartProfile(HMODULE module);

// The callback's time is the host's: it adds it here.
class CallbackTimer {
public:
    CallbackTimer();
    ~CallbackTimer();
    CallbackTimer(const CallbackTimer&) = delete;
    CallbackTimer& operator=(const CallbackTimer&) = delete;

private:
    LARGE_INTEGER start_;
};

// Prints each kind's calls and microseconds per unit (a file), and what is
// left of totalSeconds: the library's own code between the calls.
void PrintProfile(double totalSeconds, unsigned units, const char* unitName);

}  // namespace kbench
