// Every export of Kestrune.dll called with absent pointers, empty and
// over-long texts, out-of-range numbers and host buffers of exactly their
// documented size: through kt_host.exe, in a child per export and kind, so a
// crash is a failed child. Around the refusals (and the calls that must
// change nothing) the whole scratch profile, the host's folder and the
// current user's registry are compared; around the other calls, the canaries
// outside every target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/files.h"
#include "tests/support/pe_image.h"

namespace kt::reliability {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

int CountRows(const std::string& output) {
    int rows = 0;
    for (const std::string& line : Lines(output)) rows += line.rfind("row ", 0) == 0 ? 1 : 0;
    return rows;
}

// The last row a child began: where a crash happened.
std::string LastRow(const std::string& output) {
    std::string last;
    for (const std::string& line : Lines(output)) {
        if (line.rfind("row ", 0) == 0) last = line;
    }
    return last;
}

TEST(HostileInputs, EveryExport) {
    ScratchProfile profile;
    const std::vector<std::string> places = {profile.scratchForTexts(), profile.trapFile(), profile.trapPattern()};

    const ChildResult listing = profile.Run("HostileExports");
    ASSERT_TRUE(listing.started && listing.exitCode == 0) << listing.output;
    const std::vector<std::string> exports = Lines(listing.output);

    // The table covers every name the library exports.
    const PeImage image = ReadPeImage(ProgramFolder() + "Kestrune.dll");
    ASSERT_TRUE(image.ok);
    for (const auto& [name, rva] : image.exports) {
        EXPECT_TRUE(std::find(exports.begin(), exports.end(), name) != exports.end())
            << name << " is exported but has no rows of hostile inputs";
    }

    std::map<std::string, int> rowsPerExport;
    for (const std::string& exportName : exports) {
        SCOPED_TRACE(exportName);
        for (const std::string kind : {"unchanged", "accepted"}) {
            profile.Fill();
            const Snapshot before = profile.Take();
            std::vector<std::string> arguments = {kind, exportName};
            arguments.insert(arguments.end(), places.begin(), places.end());
            const ChildResult child = profile.Run("Hostile", arguments);
            ASSERT_TRUE(child.started);
            EXPECT_FALSE(child.timedOut) << child.output;
            EXPECT_EQ(child.exitCode, 0u) << kind << " rows of " << exportName << " ended with 0x" << std::hex
                                          << child.exitCode << std::dec << " after " << LastRow(child.output) << "\n"
                                          << child.output;
            rowsPerExport[exportName] += CountRows(child.output);
            if (kind == std::string("unchanged")) {
                const SnapshotDiff diff = Compare(before, profile.Take());
                EXPECT_TRUE(diff.empty()) << "refused calls of " << exportName << " changed something:"
                                          << Describe(diff);
            }
            EXPECT_TRUE(profile.CanaryIntact()) << kind << " rows of " << exportName;
        }
    }

    int total = 0;
    std::string figures;
    for (const auto& [name, rows] : rowsPerExport) {
        EXPECT_GT(rows, 0) << name;
        total += rows;
        figures += "  " + name + ": " + std::to_string(rows) + "\n";
    }
    std::printf("hostile inputs per export (%d in all, %zu exports):\n%s", total, rowsPerExport.size(),
                figures.c_str());
}

}  // namespace
}  // namespace kt::reliability
