// kt_host.exe scenarios of the fault tests.
#include <cstdio>
#include <string>
#include <vector>

#include "kestrune.h"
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
