#include "call_profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace kbench {
namespace {

struct Tally {
    unsigned long long calls = 0;
    long long ticks = 0;
};
Tally g_tally[static_cast<int>(CallKind::kCount)];

const char* const kNames[] = {
    "listing (FindFirstFileExW, FindNextFileW, FindClose; by handle)",
    "attribute queries (GetFileAttributesW)",
    "attribute changes",
    "opens (CreateFileW, NtCreateFile, ReOpenFile)",
    "closes (CloseHandle; a marked file is deleted here)",
    "writes (WriteFile)",
    "flushes (FlushFileBuffers)",
    "seeks (SetFilePointer, SetFilePointerEx)",
    "link checks (final path, identity and facts of a handle)",
    "renames",
    "deletes (DeleteFileW, delete disposition)",
    "folder removals (RemoveDirectoryW; by handle: closes)",
    "trace switch (registry opens, queries, its watch)",
    "debugger output (OutputDebugStringA)",
    "path forms (full, long, special folders)",
    "text conversions",
    "allocations (malloc, calloc, realloc, free)",
    "the host's callback",
};
static_assert(sizeof kNames / sizeof kNames[0] == static_cast<int>(CallKind::kCount), "a name per kind");

long long Ticks() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Times one call; the thread's last error is the wrapped call's.
class Timed {
public:
    explicit Timed(CallKind kind) : kind_(kind), start_(Ticks()) {}
    ~Timed() {
        const DWORD error = ::GetLastError();
        Tally& tally = g_tally[static_cast<int>(kind_)];
        tally.ticks += Ticks() - start_;
        ++tally.calls;
        ::SetLastError(error);
    }
    void Reclassify(CallKind kind) { kind_ = kind; }

private:
    CallKind kind_;
    long long start_;
};

// Wrappers of the same shape as the functions they time.
#define KB_WRAP(kind, ret, cc, name, params, args) \
    using name##Fn = ret(cc*) params;              \
    name##Fn real_##name = nullptr;                \
    ret cc hook_##name params {                    \
        Timed timed(kind);                         \
        return real_##name args;                   \
    }

KB_WRAP(CallKind::kListing, HANDLE, WINAPI, FindFirstFileExW,
        (LPCWSTR a, FINDEX_INFO_LEVELS b, LPVOID c, FINDEX_SEARCH_OPS d, LPVOID e, DWORD f), (a, b, c, d, e, f))
KB_WRAP(CallKind::kListing, BOOL, WINAPI, FindNextFileW, (HANDLE a, LPWIN32_FIND_DATAW b), (a, b))
KB_WRAP(CallKind::kListing, BOOL, WINAPI, FindClose, (HANDLE a), (a))
KB_WRAP(CallKind::kAttributeQuery, DWORD, WINAPI, GetFileAttributesW, (LPCWSTR a), (a))
KB_WRAP(CallKind::kAttributeChange, BOOL, WINAPI, SetFileAttributesW, (LPCWSTR a, DWORD b), (a, b))
KB_WRAP(CallKind::kOpen, HANDLE, WINAPI, CreateFileW,
        (LPCWSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g), (a, b, c, d, e, f, g))
KB_WRAP(CallKind::kClose, BOOL, WINAPI, CloseHandle, (HANDLE a), (a))
KB_WRAP(CallKind::kWrite, BOOL, WINAPI, WriteFile, (HANDLE a, LPCVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e),
        (a, b, c, d, e))
KB_WRAP(CallKind::kFlush, BOOL, WINAPI, FlushFileBuffers, (HANDLE a), (a))
KB_WRAP(CallKind::kSeek, BOOL, WINAPI, SetFilePointerEx, (HANDLE a, LARGE_INTEGER b, PLARGE_INTEGER c, DWORD d),
        (a, b, c, d))
KB_WRAP(CallKind::kSeek, DWORD, WINAPI, SetFilePointer, (HANDLE a, LONG b, PLONG c, DWORD d), (a, b, c, d))
KB_WRAP(CallKind::kLinkCheck, DWORD, WINAPI, GetFinalPathNameByHandleW, (HANDLE a, LPWSTR b, DWORD c, DWORD d),
        (a, b, c, d))
KB_WRAP(CallKind::kLinkCheck, BOOL, WINAPI, GetFileInformationByHandle, (HANDLE a, LPBY_HANDLE_FILE_INFORMATION b),
        (a, b))
KB_WRAP(CallKind::kRename, BOOL, WINAPI, MoveFileW, (LPCWSTR a, LPCWSTR b), (a, b))
KB_WRAP(CallKind::kDelete, BOOL, WINAPI, DeleteFileW, (LPCWSTR a), (a))
KB_WRAP(CallKind::kRemoveFolder, BOOL, WINAPI, RemoveDirectoryW, (LPCWSTR a), (a))
KB_WRAP(CallKind::kTraceSwitch, LONG, WINAPI, RegOpenKeyExA, (HKEY a, LPCSTR b, DWORD c, REGSAM d, PHKEY e),
        (a, b, c, d, e))
KB_WRAP(CallKind::kTraceSwitch, LONG, WINAPI, RegQueryValueExA,
        (HKEY a, LPCSTR b, LPDWORD c, LPDWORD d, LPBYTE e, LPDWORD f), (a, b, c, d, e, f))
KB_WRAP(CallKind::kTraceSwitch, LONG, WINAPI, RegCloseKey, (HKEY a), (a))
KB_WRAP(CallKind::kTraceSwitch, LONG, WINAPI, RegNotifyChangeKeyValue, (HKEY a, BOOL b, DWORD c, HANDLE d, BOOL e),
        (a, b, c, d, e))
KB_WRAP(CallKind::kTraceSwitch, DWORD, WINAPI, WaitForSingleObject, (HANDLE a, DWORD b), (a, b))
KB_WRAP(CallKind::kDebugOutput, void, WINAPI, OutputDebugStringA, (LPCSTR a), (a))
KB_WRAP(CallKind::kPathForm, DWORD, WINAPI, GetFullPathNameW, (LPCWSTR a, DWORD b, LPWSTR c, LPWSTR* d),
        (a, b, c, d))
KB_WRAP(CallKind::kPathForm, DWORD, WINAPI, GetLongPathNameW, (LPCWSTR a, LPWSTR b, DWORD c), (a, b, c))
KB_WRAP(CallKind::kPathForm, BOOL, WINAPI, SHGetSpecialFolderPathA, (HWND a, LPSTR b, int c, BOOL d), (a, b, c, d))
KB_WRAP(CallKind::kTextConversion, int, WINAPI, WideCharToMultiByte,
        (UINT a, DWORD b, LPCWCH c, int d, LPSTR e, int f, LPCCH g, LPBOOL h), (a, b, c, d, e, f, g, h))
KB_WRAP(CallKind::kTextConversion, int, WINAPI, MultiByteToWideChar, (UINT a, DWORD b, LPCCH c, int d, LPWSTR e, int f),
        (a, b, c, d, e, f))
KB_WRAP(CallKind::kAllocation, void*, __cdecl, malloc, (size_t a), (a))
KB_WRAP(CallKind::kAllocation, void*, __cdecl, calloc, (size_t a, size_t b), (a, b))
KB_WRAP(CallKind::kAllocation, void*, __cdecl, realloc, (void* a, size_t b), (a, b))
KB_WRAP(CallKind::kAllocation, void, __cdecl, free, (void* a), (a))

// Through a handle: the class says what the call does.
CallKind KindOfInformation(int informationClass) {
    switch (informationClass) {
        case 4:  // FileBasicInformation (FileBasicInfo by handle: 0)
            return CallKind::kAttributeChange;
        case 10:  // FileRenameInformation
            return CallKind::kRename;
        case 13:  // FileDispositionInformation
        case 64:  // FileDispositionInformationEx
            return CallKind::kDelete;
        default:
            return CallKind::kAttributeChange;
    }
}

using SetFileInformationByHandleFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
SetFileInformationByHandleFn real_SetFileInformationByHandle = nullptr;
BOOL WINAPI hook_SetFileInformationByHandle(HANDLE a, FILE_INFO_BY_HANDLE_CLASS b, LPVOID c, DWORD d) {
    Timed timed(CallKind::kAttributeChange);
    switch (b) {
        case FileRenameInfo:
            timed.Reclassify(CallKind::kRename);
            break;
        case FileDispositionInfo:
            timed.Reclassify(CallKind::kDelete);
            break;
        default:
            break;
    }
    return real_SetFileInformationByHandle(a, b, c, d);
}

using NtSetInformationFileFn = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
NtSetInformationFileFn real_NtSetInformationFile = nullptr;
LONG WINAPI hook_NtSetInformationFile(HANDLE a, void* b, void* c, ULONG d, int e) {
    Timed timed(KindOfInformation(e));
    return real_NtSetInformationFile(a, b, c, d, e);
}

// The opens relative to a folder and the questions asked of a handle, which
// the library looks up by name.
using NtCreateFileFn = LONG(WINAPI*)(HANDLE*, ACCESS_MASK, void*, void*, LARGE_INTEGER*, ULONG, ULONG, ULONG, ULONG,
                                     void*, ULONG);
NtCreateFileFn real_NtCreateFile = nullptr;
LONG WINAPI hook_NtCreateFile(HANDLE* a, ACCESS_MASK b, void* c, void* d, LARGE_INTEGER* e, ULONG f, ULONG g, ULONG h,
                              ULONG i, void* j, ULONG k) {
    Timed timed(CallKind::kOpen);
    return real_NtCreateFile(a, b, c, d, e, f, g, h, i, j, k);
}

using NtQueryInformationFileFn = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
NtQueryInformationFileFn real_NtQueryInformationFile = nullptr;
LONG WINAPI hook_NtQueryInformationFile(HANDLE a, void* b, void* c, ULONG d, int e) {
    Timed timed(CallKind::kLinkCheck);
    return real_NtQueryInformationFile(a, b, c, d, e);
}

// A folder's listing through its handle.
using GetFileInformationByHandleExFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
GetFileInformationByHandleExFn real_GetFileInformationByHandleEx = nullptr;
BOOL WINAPI hook_GetFileInformationByHandleEx(HANDLE a, FILE_INFO_BY_HANDLE_CLASS b, LPVOID c, DWORD d) {
    Timed timed(CallKind::kListing);
    return real_GetFileInformationByHandleEx(a, b, c, d);
}

KB_WRAP(CallKind::kOpen, HANDLE, WINAPI, ReOpenFile, (HANDLE a, DWORD b, DWORD c, DWORD d), (a, b, c, d))

using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn real_GetProcAddress = nullptr;
FARPROC WINAPI hook_GetProcAddress(HMODULE module, LPCSTR name) {
    FARPROC found = real_GetProcAddress(module, name);
    if (found == nullptr || reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF) return found;
    const auto wrap = [&](auto* real, auto* hook) {
        *real = reinterpret_cast<std::remove_pointer_t<decltype(real)>>(reinterpret_cast<void*>(found));
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(hook));
    };
    if (std::strcmp(name, "NtSetInformationFile") == 0) return wrap(&real_NtSetInformationFile, &hook_NtSetInformationFile);
    if (std::strcmp(name, "NtCreateFile") == 0) return wrap(&real_NtCreateFile, &hook_NtCreateFile);
    if (std::strcmp(name, "NtQueryInformationFile") == 0) {
        return wrap(&real_NtQueryInformationFile, &hook_NtQueryInformationFile);
    }
    return found;
}

struct Hook {
    const char* name;
    void** real;
    void* hook;
};

#define KB_HOOK(name) {#name, reinterpret_cast<void**>(&real_##name), reinterpret_cast<void*>(&hook_##name)}
const Hook kHooks[] = {
    KB_HOOK(FindFirstFileExW), KB_HOOK(FindNextFileW), KB_HOOK(FindClose), KB_HOOK(GetFileAttributesW),
    KB_HOOK(SetFileAttributesW), KB_HOOK(CreateFileW), KB_HOOK(CloseHandle), KB_HOOK(WriteFile),
    KB_HOOK(FlushFileBuffers), KB_HOOK(SetFilePointerEx), KB_HOOK(SetFilePointer),
    KB_HOOK(GetFinalPathNameByHandleW), KB_HOOK(GetFileInformationByHandle), KB_HOOK(MoveFileW),
    KB_HOOK(DeleteFileW), KB_HOOK(RemoveDirectoryW), KB_HOOK(RegOpenKeyExA), KB_HOOK(RegQueryValueExA),
    KB_HOOK(RegCloseKey), KB_HOOK(RegNotifyChangeKeyValue), KB_HOOK(WaitForSingleObject),
    KB_HOOK(OutputDebugStringA), KB_HOOK(GetFullPathNameW), KB_HOOK(GetLongPathNameW),
    KB_HOOK(SHGetSpecialFolderPathA), KB_HOOK(WideCharToMultiByte), KB_HOOK(MultiByteToWideChar),
    KB_HOOK(malloc), KB_HOOK(calloc), KB_HOOK(realloc), KB_HOOK(free), KB_HOOK(SetFileInformationByHandle),
    KB_HOOK(GetProcAddress), KB_HOOK(GetFileInformationByHandleEx), KB_HOOK(ReOpenFile),
};

double TickSeconds() {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1.0 / static_cast<double>(frequency.QuadPart);
}

// What one timing costs by itself, taken off every timed call.
double TimingCostSeconds() {
    constexpr int kRounds = 20000;
    const long long start = Ticks();
    for (int i = 0; i < kRounds; ++i) {
        Timed timed(CallKind::kCallback);
    }
    const long long ticks = Ticks() - start;
    g_tally[static_cast<int>(CallKind::kCallback)] = Tally{};
    return static_cast<double>(ticks) * TickSeconds() / kRounds;
}

double g_timingCost = 0;

}  // namespace

bool StartProfile(HMODULE module) {
    g_timingCost = TimingCostSeconds();
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int patched = 0;
    for (auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const DWORD namesAt = descriptor->OriginalFirstThunk != 0 ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (const Hook& hook : kHooks) {
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), hook.name) != 0) continue;
                DWORD old = 0;
                ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
                *hook.real = reinterpret_cast<void*>(slots->u1.Function);
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(hook.hook);
                ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
                ++patched;
            }
        }
    }
    return patched != 0;
}

CallbackTimer::CallbackTimer() { ::QueryPerformanceCounter(&start_); }

CallbackTimer::~CallbackTimer() {
    Tally& tally = g_tally[static_cast<int>(CallKind::kCallback)];
    tally.ticks += Ticks() - start_.QuadPart;
    ++tally.calls;
}

void PrintProfile(double totalSeconds, unsigned units, const char* unitName) {
    if (units == 0) units = 1;
    const double tick = TickSeconds();
    double timed = 0;
    std::printf("%-56s %12s %14s %7s\n", "", "calls", "us", "share");
    for (int i = 0; i < static_cast<int>(CallKind::kCount); ++i) {
        const Tally& tally = g_tally[i];
        double seconds = static_cast<double>(tally.ticks) * tick - static_cast<double>(tally.calls) * g_timingCost;
        if (seconds < 0) seconds = 0;
        timed += seconds;
        std::printf("%-56s %12.2f %14.1f %6.1f%%\n", kNames[i], static_cast<double>(tally.calls) / units,
                    seconds * 1e6 / units, totalSeconds > 0 ? seconds * 100 / totalSeconds : 0.0);
    }
    const double rest = totalSeconds - timed;
    std::printf("%-56s %12s %14.1f %6.1f%%\n", "the library's own code between the calls", "", rest * 1e6 / units,
                totalSeconds > 0 ? rest * 100 / totalSeconds : 0.0);
    std::printf("%-56s %12s %14.1f   (per %s; timing cost %.2f us per call taken off)\n", "total", "",
                totalSeconds * 1e6 / units, unitName, g_timingCost * 1e6);
}

}  // namespace kbench
