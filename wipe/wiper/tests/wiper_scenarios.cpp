// Scenarios of kt_host.exe for the wiper driver: the host calls Kestrune or
// SafeFree through the import library, as a product host does, and prints
// what it saw for the test to check.
//   WiperRun files|free PATH|<null> PASSES [STOP_AT_REPORT [STOP_AT_PERCENT]]
// prints "report PERCENT PATH" per progress call, then "result 0x...",
// "elapsed MS" and, after a stop, "wiper gone" or "wiper running" and the
// exit code of the wiper that was stopped, "wiper exit N".
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "tests/support/scenario.h"

namespace {

int g_reports = 0;
int g_stopAtReport = 0;   // 0: never by count
int g_stopAtPercent = -1;  // -1: never by percent
DWORD g_wiper = 0;         // the wiper's process id, found when stopping
kestrune::UniqueKernelHandle g_wiperProcess;  // opened when stopping, for its exit code

// The running kestrune.exe started by this process.
DWORD FindWiper() {
    const kestrune::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more && found == 0;
         more = ::Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID == ::GetCurrentProcessId() && ::lstrcmpiA(entry.szExeFile, "kestrune.exe") == 0) {
            found = entry.th32ProcessID;
        }
    }
    return found;
}

bool Running(DWORD processId) {
    const kestrune::UniqueKernelHandle process(
        ::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, processId));
    return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

unsigned char KESTRUNE_CALL Report(WipeProgress* progress) {
    ++g_reports;
    std::printf("report %d %s\n", progress->percent, progress->path);
    if (progress->reserved != 0) std::printf("reserved %d\n", progress->reserved);
    std::fflush(stdout);
    const bool stop = (g_stopAtReport != 0 && g_reports >= g_stopAtReport) ||
                      (g_stopAtPercent >= 0 && progress->percent >= g_stopAtPercent);
    if (stop && g_wiper == 0) {
        g_wiper = FindWiper();
        g_wiperProcess.reset(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, g_wiper));
    }
    return stop ? 1 : 0;
}

// A free-space wipe in a test only ever runs on a small drive of its own.
bool SmallVolume(const char* path) {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    return ::GetDiskFreeSpaceExA(path, &available, &total, &free) && total.QuadPart <= (std::uint64_t{1} << 30);
}

}  // namespace

KT_SCENARIO(WiperRun) {
    if (args.size() < 3) return 2;
    const bool files = args[0] == "files";
    const char* path = args[1] == "<null>" ? nullptr : args[1].c_str();
    const int passes = std::atoi(args[2].c_str());
    if (args.size() > 3) g_stopAtReport = std::atoi(args[3].c_str());
    if (args.size() > 4) g_stopAtPercent = std::atoi(args[4].c_str());
    const bool quiet = g_stopAtReport < 0;  // no callback at all
    if (!files && path != nullptr && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && !SmallVolume(path)) {
        std::printf("refused: %s is not a small test drive\n", path);
        return 3;
    }
    const DWORD start = ::GetTickCount();
    const ResultCode result =
        files ? Kestrune(path, passes, quiet ? nullptr : &Report) : SafeFree(path, passes, quiet ? nullptr : &Report);
    std::printf("result 0x%08X\n", result);
    std::printf("elapsed %lu\n", static_cast<unsigned long>(::GetTickCount() - start));
    if (g_wiper != 0) std::printf("wiper %s\n", Running(g_wiper) ? "running" : "gone");
    DWORD exitCode = 0;
    if (g_wiperProcess && ::GetExitCodeProcess(g_wiperProcess.get(), &exitCode)) {
        std::printf("wiper exit %lu\n", static_cast<unsigned long>(exitCode));
    }
    return 0;
}
