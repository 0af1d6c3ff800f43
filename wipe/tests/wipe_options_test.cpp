// The wipe options and Kestrune2 through the import library, each in a host
// of its own: options.ini is the host's, beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"

namespace {

// The child's text output without the carriage returns of its text mode.
std::string Text(std::string output) {
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    return output;
}

class WipeOptions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host_.AddHost()); }
    std::string Run(const std::vector<std::string>& ops, const std::string& cwd = "") {
        const kt::ChildResult result = host_.Run("kt_host.exe", "WipeOptions", ops, cwd);
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        return result.output;
    }
    std::string Options() const { return host_ / "options.ini"; }

    kt::HostSandbox host_;
};

TEST_F(WipeOptions, WithoutTheFileBothAreSeven) {
    EXPECT_EQ(Run({"get-wipe", "get-free"}), "7 7");
    EXPECT_FALSE(kt::FileExists(Options())) << "reading creates nothing";
}

TEST_F(WipeOptions, EachCountIsStoredOnItsOwn) {
    EXPECT_EQ(Run({"set-wipe:3", "get-wipe", "get-free"}), "0x00000000 3 7");
    EXPECT_EQ(Run({"set-free:-2", "get-free", "get-wipe"}), "0x00000000 -2 3");  // a new process reads the file
    const std::string text = kt::ReadFileOrEmpty(Options());
    EXPECT_NE(text.find("[SecureDelete]"), std::string::npos) << text;
    EXPECT_NE(text.find("Wipe=3"), std::string::npos) << text;
    EXPECT_NE(text.find("Clean=-2"), std::string::npos) << text;
    EXPECT_EQ(Run({"set-wipe:0", "set-free:2147483647", "get-wipe", "get-free"}), "0x00000000 0x00000000 0 2147483647");
}

TEST_F(WipeOptions, StoredTextsAsCounts) {
    struct Case {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"abc", "0"}, {"-2", "-2"}, {"", "7"}, {"  12x", "12"}, {"0", "0"}, {"99999999999", "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(kt::WriteFileBytes(Options(), std::string("[SecureDelete]\r\nWipe=") + c.stored + "\r\nClean=" +
                                                      c.stored + "\r\n"));
        EXPECT_EQ(Run({"get-wipe", "get-free"}), std::string(c.read) + " " + c.read);
    }
    // Other sections and keys of the file are not these counts.
    ASSERT_TRUE(kt::WriteFileBytes(Options(), "[PrivateDisk]\r\nWipe=1\r\n[SecureDelete]\r\nwipe=4\r\n"));
    EXPECT_EQ(Run({"get-wipe", "get-free"}), "4 7");
}

TEST_F(WipeOptions, TheFileIsTheHostsNotTheCurrentFolders) {
    kt::HostSandbox other("WipeOptions.other");
    ASSERT_TRUE(other.AddHost());
    kt::ScratchFolder elsewhere("WipeOptions.elsewhere");
    EXPECT_EQ(Run({"set-wipe:5"}, elsewhere.path()), "0x00000000");
    EXPECT_TRUE(kt::FileExists(Options()));
    EXPECT_FALSE(kt::FileExists(elsewhere / "options.ini"));
    const kt::ChildResult result = other.Run("kt_host.exe", "WipeOptions", {"get-wipe"});
    EXPECT_EQ(result.output, "7");
}

TEST_F(WipeOptions, UnwritableFileGivesTheFailureCodes) {
    ASSERT_TRUE(kt::MakeFolders(Options()));  // a folder in the file's place
    EXPECT_EQ(Run({"set-wipe:3", "set-free:4", "get-wipe", "get-free"}), "0x0483A001 0x04A0A001 7 7");
}

TEST(WipeThroughTheLibrary, ProgressReachesTheHost) {
    kt::HostSandbox host;
    ASSERT_TRUE(host.AddHost());
    const std::string file = host / "victim 100%.bin";
    ASSERT_TRUE(kt::WriteFileBytes(file, std::string(200000, 'v')));
    kt::ChildResult result = host.Run("kt_host.exe", "Kestrune2Progress", {file, "1"});
    EXPECT_EQ(Text(result.output), "32 " + file + "\n65 " + file + "\n98 " + file + "\n100 " + file + "\nresult 0\n");
    EXPECT_FALSE(kt::FileExists(file));

    // A stop asked for at the second report keeps the file.
    ASSERT_TRUE(kt::WriteFileBytes(file, std::string(200000, 'v')));
    result = host.Run("kt_host.exe", "Kestrune2Progress", {file, "1", "2"});
    EXPECT_EQ(Text(result.output), "32 " + file + "\n65 " + file + "\nresult 0\n");
    EXPECT_TRUE(kt::FileExists(file));
}

}  // namespace
