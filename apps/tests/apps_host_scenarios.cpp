// Scenarios of kt_host.exe for the application traces: the exports as a
// product host calls them, through the import library.
#include <windows.h>

#include <cstdio>
#include <string>

#include "kestrune.h"
#include "tests/support/scenario.h"

namespace {

int KESTRUNE_CALL PrintApp(AppInfo info) {
    std::printf("%s|%d|%d|%s\n", info.name, info.reserved, info.version, info.description);
    return 1;
}

}  // namespace

// Prints every application the scan reports, then "rc=N". The scan returns
// the last error: a stale one must not show.
KT_SCENARIO(AppsScan) {
    ::SetLastError(0xDEADBEEF);
    const unsigned rc = ScanAppInfo(&PrintApp);
    std::printf("rc=%u\n", rc);
    return 0;
}

// The refusals before any scan, then a silent scan and EraseAppInfo for
// each name given.
KT_SCENARIO(AppsErase) {
    std::printf("before=0x%08X null=0x%08X empty=0x%08X\n", EraseAppInfo("anything"), EraseAppInfo(nullptr),
                EraseAppInfo(""));
    ::SetLastError(0xDEADBEEF);
    std::printf("scan=%u\n", ScanAppInfo(nullptr));
    for (const std::string& name : args) std::printf("%s=0x%08X\n", name.c_str(), EraseAppInfo(name.c_str()));
    return 0;
}
