// kbench.exe: the benchmark's host. It uses Kestrune.dll through the public
// header and the import library only, as a product host does.
//
//   kbench wipe PATH PASSES        Kestrune2 on PATH
//   kbench clean                   DeleteLocalUserTmpFiles (the folder that
//                                  UserPath.ini beside kbench.exe records)
//   kbench rewrite FILE ROUNDS     every 64 KiB block rewritten 3 x ROUNDS
//                                  times with write-through but no flush
//                                  (what the cache makes of write-through)
// Each prints: seconds=S reports=N
//   kbench profile FILES wipe PATH PASSES | profile FILES clean
//                                  the same call once, with the time of each
//                                  kind of system call per file (FILES files)
//   kbench floor-wipe PATH PASSES | floor-clean PATH
//                                  the system calls of the wipe or of the
//                                  cleaner, made by this program without the
//                                  library (the floor under Wine)
//                                  prints: seconds=S files=N
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "call_profile.h"
#include "wine_floor.h"
#include "kestrune.h"

namespace {

unsigned g_reports = 0;

unsigned char KESTRUNE_CALL CountReport(WipeProgress*) {
    kbench::CallbackTimer timer;
    ++g_reports;
    return 0;
}

// As kestrune-host counts the files it is told of.
unsigned int KESTRUNE_CALL CountItem(ScanItem) {
    kbench::CallbackTimer timer;
    ++g_reports;
    return 0;
}

bool g_profile = false;
unsigned g_profileFiles = 0;

// The benchmark script reads what the storage received from this process
// (/proc/PID/io of the Wine process) at these two points: the program says
// "ready" or "done" and waits for a line on its input. Without a script
// (input at its end) it goes straight on.
void Checkpoint(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int Wipe(const char* path, int passes) {
    Checkpoint("ready");
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    Kestrune2(path, passes, &CountReport);
    ::QueryPerformanceCounter(&end);
    std::printf("seconds=%.3f reports=%u\n", Seconds(start, end), g_reports);
    if (g_profile) kbench::PrintProfile(Seconds(start, end), g_profileFiles, "file");
    Checkpoint("done");
    return 0;
}

int Clean() {
    Checkpoint("ready");
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    DeleteLocalUserTmpFiles(&CountItem);
    ::QueryPerformanceCounter(&end);
    std::printf("seconds=%.3f reports=%u\n", Seconds(start, end), g_reports);
    if (g_profile) kbench::PrintProfile(Seconds(start, end), g_profileFiles, "file");
    Checkpoint("done");
    return 0;
}

int Rewrite(const char* path, int rounds) {
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    LARGE_INTEGER size;
    ::GetFileSizeEx(file, &size);
    std::vector<char> block(65536, 0x55);
    Checkpoint("ready");
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    for (long long offset = 0; offset < size.QuadPart; offset += 65536) {
        for (int pass = 0; pass < 3 * rounds; ++pass) {
            LARGE_INTEGER at;
            at.QuadPart = offset;
            ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
            DWORD written = 0;
            ::WriteFile(file, block.data(), 65536, &written, nullptr);
        }
    }
    ::CloseHandle(file);
    ::QueryPerformanceCounter(&end);
    std::printf("seconds=%.3f reports=0\n", Seconds(start, end));
    Checkpoint("done");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "profile") == 0) {
        g_profile = true;
        g_profileFiles = static_cast<unsigned>(std::atoi(argv[2]));
        if (!kbench::StartProfile(::GetModuleHandleA("Kestrune.dll"))) {
            std::fprintf(stderr, "kbench: no imports of Kestrune.dll to time\n");
            return 1;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "clean") == 0) return Clean();
    if ((argc == 4 && std::strcmp(argv[1], "floor-wipe") == 0) || (argc == 3 && std::strcmp(argv[1], "floor-clean") == 0)) {
        unsigned files = 0;
        const double seconds = argc == 4 ? kbench::WineFloorWipe(argv[2], static_cast<unsigned>(std::atoi(argv[3])), &files)
                                         : kbench::WineFloorClean(argv[2], &files);
        if (seconds < 0) {
            std::fprintf(stderr, "kbench: the floor's calls failed after %u files\n", files);
            return 1;
        }
        std::printf("seconds=%.3f files=%u\n", seconds, files);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "wipe") == 0) return Wipe(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "rewrite") == 0) return Rewrite(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: kbench [profile FILES] wipe PATH PASSES | kbench [profile FILES] clean | kbench rewrite FILE ROUNDS\n"
                         "       kbench floor-wipe PATH PASSES | kbench floor-clean PATH\n");
    return 2;
}
