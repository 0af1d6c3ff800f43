// kt_host.exe scenarios of the fault tests.
#include <cstdio>
#include <string>
#include <vector>

#include "kestrune.h"
#include "tests/reliability/hostile_texts.h"
#include "tests/support/scenario.h"

namespace {

std::vector<std::string> g_reported;

int KESTRUNE_CALL RecordApp(AppInfo info) {
    g_reported.push_back(info.name);
    return 0;
}

}  // namespace

// Scans Plug-Ins, prints "app NAME" per report in order and the scan's
// result, then erases the applications reported first, 500th, 501st and last:
// "erase INDEX 0x%08X".
KT_SCENARIO(AppsAtCapacity) {
    const unsigned int scan = ScanAppInfo(&RecordApp);
    for (const std::string& name : g_reported) std::printf("app %s\n", name.c_str());
    std::printf("scan 0x%08X\n", scan);
    const std::size_t count = g_reported.size();
    for (const std::size_t index : {std::size_t{0}, std::size_t{499}, std::size_t{500}, count - 1}) {
        if (index >= count) continue;
        std::printf("erase %zu 0x%08X\n", index, EraseAppInfo(g_reported[index].c_str()));
    }
    return 0;
}

// The drive letters in use and free, each into a guarded 27-byte buffer:
// "using 0x%08X|LETTERS|guard ok" and "free ...", "guard broken" when a byte
// past the buffer changed.
KT_SCENARIO(DriveLetters) {
    using kt::reliability::GuardedBuffer;
    GuardedBuffer used(27);
    const ResultCode usedCode = GetUsingDrive(used.data());
    const bool usedTerminated = kt::reliability::TerminatedWithin(used.data(), 27);
    std::printf("using 0x%08X|%.27s|%s\n", usedCode, usedTerminated ? used.data() : "(no terminator)",
                used.GuardIntact() ? "guard ok" : "guard broken");
    GuardedBuffer free(27);
    const ResultCode freeCode = GetUnUseDrive(free.data());
    const bool freeTerminated = kt::reliability::TerminatedWithin(free.data(), 27);
    std::printf("free 0x%08X|%.27s|%s\n", freeCode, freeTerminated ? free.data() : "(no terminator)",
                free.GuardIntact() ? "guard ok" : "guard broken");
    return 0;
}
