// Every export of Kestrune.dll called with absent pointers, empty and
// over-long texts, out-of-range numbers and host buffers of exactly their
// documented size: through kt_host.exe, in a child per export and kind, so a
// crash is a failed child. Around the refusals (and the calls that must
// change nothing) the whole scratch profile, the host's folder and the
// current user's registry are compared; around the other calls, the canaries
// outside every target. One test per export, so a failure names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/files.h"
#include "tests/support/text_lines.h"
#include "tests/support/pe_image.h"

namespace kt::reliability {
namespace {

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

// The names Kestrune.dll exports, read from its export table.
std::vector<std::string> ExportedNames() {
    std::vector<std::string> names;
    const PeImage image = ReadPeImage(ProgramFolder() + "Kestrune.dll");
    if (!image.ok) return {"<Kestrune.dll unreadable>"};
    for (const auto& [name, rva] : image.exports) names.push_back(name);
    return names;
}

// Every name the library exports has rows in the table, and the table names
// nothing else.
TEST(HostileInputs, TableCoversEveryExport) {
    ScratchProfile profile;
    const ChildResult listing = profile.Run("HostileExports");
    ASSERT_TRUE(listing.started && listing.exitCode == 0) << listing.output;
    std::vector<std::string> table = Lines(listing.output);
    std::vector<std::string> exported = ExportedNames();
    std::sort(table.begin(), table.end());
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(table, exported);
}

class HostileInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileInputs, OfOneExport) {
    const std::string& exportName = GetParam();
    ScratchProfile profile;
    const std::vector<std::string> places = {profile.scratchForTexts(), profile.trapFile(), profile.trapPattern()};
    int rows = 0;
    for (const std::string kind : {"unchanged", "accepted"}) {
        SCOPED_TRACE(kind);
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
        rows += CountRows(child.output);
        if (kind == std::string("unchanged")) {
            const SnapshotDiff diff = Compare(before, profile.Take());
            EXPECT_TRUE(diff.empty()) << "refused calls of " << exportName << " changed something:" << Describe(diff);
        }
        EXPECT_TRUE(profile.CanaryIntact()) << kind << " rows of " << exportName;
    }
    EXPECT_GT(rows, 0) << exportName << " has no rows of hostile inputs";
    std::printf("%s: %d rows of hostile inputs\n", exportName.c_str(), rows);
}

INSTANTIATE_TEST_SUITE_P(Exports, HostileInputs, ::testing::ValuesIn(ExportedNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kt::reliability
