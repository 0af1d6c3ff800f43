// kt_host.exe scenario "Hostile": every export called with what a careless
// or hostile host may pass. The rows, one table per subsystem
// (hostile_rows_*.cpp); the test runs the rows of one export and one kind in
// a child of its own, so that a crash is a failed child, and compares the
// scratch profile and the registry around it.
//   Hostile KIND EXPORT SCRATCH TRAPFILE TRAPPATTERN
// KIND: "unchanged" runs the refusals and the accepted calls that must change
// nothing; "accepted" the calls that may clean their (redirected) targets.
// Prints "row EXPORT | LABEL | ok" or "... | FAILED: why" per row and returns
// the number of failed rows.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/reliability/hostile_rows.h"
#include "tests/support/scenario.h"

namespace {

using namespace kt::reliability;

Rows AllRows(const TextPlaces& places) {
    Rows rows;
    for (void (*add)(const TextPlaces&, Rows&) : {&AddFrameRows, &AddWipeRows, &AddTracesRows, &AddBrowsersRows,
                                                  &AddAppsRows, &AddPrivateDiskRows, &AddSettingsRows}) {
        add(places, rows);
    }
    return rows;
}

}  // namespace

KT_SCENARIO(Hostile) {
    if (args.size() < 5) {
        std::printf("usage: Hostile unchanged|accepted EXPORT SCRATCH TRAPFILE TRAPPATTERN\n");
        return 100;
    }
    const bool unchanged = args[0] == "unchanged";
    const std::string& exportName = args[1];
    const TextPlaces places{args[2], args[3], args[4]};
    int rows = 0;
    int failed = 0;
    for (const Row& row : AllRows(places)) {
        if (row.exportName != exportName || (row.kind != Kind::kAccepted) != unchanged) continue;
        ++rows;
        std::printf("row %s | %s | ", row.exportName.c_str(), row.label.c_str());
        std::fflush(stdout);  // a crash shows which row it was
        const std::string outcome = row.run();
        if (outcome.empty()) {
            std::printf("ok\n");
        } else {
            std::printf("FAILED: %s\n", outcome.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("rows %d failed %d\n", rows, failed);
    return failed;
}

// Every export name of the table, one per line (the test's list of exports).
KT_SCENARIO(HostileExports) {
    const TextPlaces places{"C:\\x", "C:\\x", "C:\\x"};
    std::vector<std::string> names;
    for (const Row& row : AllRows(places)) {
        bool listed = false;
        for (const std::string& name : names) listed = listed || name == row.exportName;
        if (!listed) names.push_back(row.exportName);
    }
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return 0;
}
