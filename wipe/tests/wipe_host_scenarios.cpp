// Scenarios of kt_host.exe for secure deletion: the exports called through
// the import library, as a product host calls them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kestrune.h"
#include "tests/support/scenario.h"

namespace {

int g_stopAtCall = 0;
int g_calls = 0;

unsigned char KESTRUNE_CALL PrintProgress(WipeProgress* progress) {
    std::printf("%d %s\n", progress->percent, progress->path);
    return ++g_calls == g_stopAtCall ? 1 : 0;
}

}  // namespace

// WipeOptions OP...: get-wipe, get-free, set-wipe:N, set-free:N; prints each
// result, separated by blanks.
KT_SCENARIO(WipeOptions) {
    std::string out;
    for (const std::string& op : args) {
        if (!out.empty()) out += ' ';
        char text[16] = {};
        if (op == "get-wipe") {
            std::snprintf(text, sizeof text, "%d", GetOptionWipeNum());
        } else if (op == "get-free") {
            std::snprintf(text, sizeof text, "%d", GetOptionFreeNum());
        } else if (op.rfind("set-wipe:", 0) == 0) {
            std::snprintf(text, sizeof text, "0x%08X", SetOptionWipeNum(std::atoi(op.c_str() + 9)));
        } else if (op.rfind("set-free:", 0) == 0) {
            std::snprintf(text, sizeof text, "0x%08X", SetOptionFreeNum(std::atoi(op.c_str() + 9)));
        } else {
            return 2;
        }
        out += text;
    }
    std::printf("%s", out.c_str());
    return 0;
}

// Kestrune2Progress PATH PASSES [STOP_AT_CALL]: one line "percent path" per
// report, then "result N".
KT_SCENARIO(Kestrune2Progress) {
    if (args.size() < 2) return 2;
    g_stopAtCall = args.size() > 2 ? std::atoi(args[2].c_str()) : 0;
    const ResultCode result = Kestrune2(args[0].c_str(), std::atoi(args[1].c_str()), &PrintProgress);
    std::printf("result %u\n", result);
    return 0;
}
