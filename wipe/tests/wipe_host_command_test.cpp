// kestrune-host's wipe and options subcommands, in a host folder of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"

namespace {

class HostWipeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.Add("kestrune-host.exe"));
        ASSERT_TRUE(host_.AddShipped());
        ASSERT_TRUE(kt::MakeTree(sample_, {"a.txt", "b.tmp", "sub\\c.tmp", "sub\\d.txt"}));
        ASSERT_TRUE(kt::WriteFileBytes(sample_ + "\\big.bin", std::string(300000, 'b')));
        ASSERT_TRUE(::SetFileAttributesA((sample_ + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    }
    kt::ChildResult Host(const std::vector<std::string>& args) {
        kt::ChildResult result = kt::RunProgram(host_ / "kestrune-host.exe", args, host_.folder());
        EXPECT_TRUE(result.started);
        // Without carriage returns: those of the text mode, and those with
        // which the bar redraws itself (its states then run together).
        std::string& text = result.output;
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return result;
    }

    kt::HostSandbox host_;
    std::string sample_ = host_ / "sample";
};

TEST_F(HostWipeCommand, WipesAFolderWithProgressAndSummary) {
    const kt::ChildResult result = Host({"wipe", sample_, "--passes", "1"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_FALSE(kt::FolderExists(sample_));
    EXPECT_NE(result.output.find("with 1 round (3 writes of every byte)"), std::string::npos) << result.output;
    // The bar shows the end of each path, and every block of big.bin.
    for (const char* state : {" 21% ", " 43% ", " 65% ", " 87% "}) {
        EXPECT_NE(result.output.find(std::string(state) + "..."), std::string::npos) << state;
    }
    EXPECT_NE(result.output.find("\\sample\\big.bin"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\\sample\\sub\\d.txt\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Kestrune2: 0; 5 files reported progress (9 blocks)"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(sample_ + " is gone"), std::string::npos) << result.output;
}

TEST_F(HostWipeCommand, PatternWipesTheMatchingFilesOnly) {
    const kt::ChildResult result = Host({"wipe", sample_ + "\\*.tmp", "-p", "0"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_EQ(kt::ListTree(sample_), (std::vector<std::string>{"a.txt", "big.bin", "sub\\", "sub\\d.txt"}));
}

TEST_F(HostWipeCommand, PassesComeFromTheStoredOption) {
    kt::ChildResult result = Host({"options", "set-wipe", "2"});
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(result.output, "SetOptionWipeNum: 0x00000000 (success)\n");
    result = Host({"options", "get-wipe"});
    EXPECT_EQ(result.output, "GetOptionWipeNum: 2\n");
    result = Host({"wipe", sample_ + "\\a.txt"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_NE(result.output.find("with 2 rounds (6 writes of every byte)"), std::string::npos) << result.output;
    EXPECT_FALSE(kt::FileExists(sample_ + "\\a.txt"));

    // A stored count the host will not run is refused before anything is wiped.
    EXPECT_EQ(Host({"options", "set-free", "-2"}).exitCode, 0u);
    EXPECT_EQ(Host({"options", "get-free"}).output, "GetOptionFreeNum: -2\n");
    EXPECT_EQ(Host({"options", "set-wipe", "-2"}).exitCode, 0u);
    result = Host({"wipe", sample_});
    EXPECT_EQ(result.exitCode, 2u) << result.output;
    EXPECT_TRUE(kt::FileExists(sample_ + "\\big.bin"));
    EXPECT_NE(Host({"wipe", sample_, "--passes", "101"}).exitCode, 0u);
    EXPECT_TRUE(kt::FileExists(sample_ + "\\big.bin"));
}

TEST_F(HostWipeCommand, MissingPathFails) {
    const kt::ChildResult result = Host({"wipe", sample_ + "\\missing", "-p", "1"});
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_NE(result.output.find("does not exist"), std::string::npos) << result.output;
}

}  // namespace
