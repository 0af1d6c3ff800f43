// kestrune.exe used on its own, from a console or a script: its arguments,
// its exit status and what it leaves; and the host program's shred.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace {

std::string Wiper() { return kt::ProgramFolder() + "kestrune.exe"; }

TEST(WiperProgram, UsageBadArgumentsAndExitStatus) {
    kt::ScratchFolder scratch;
    const std::string file = scratch / "f.txt";
    struct Case {
        std::vector<std::string> arguments;
        DWORD exitCode;
        const char* shows;  // in the output
    };
    const Case cases[] = {
        {{"/?"}, 0, "Usage:"},
        {{}, 2, "give either -s"},
        {{"-s"}, 2, "no path given"},
        {{"-p", "0", "-s", file}, 2, "-p needs a number"},
        {{"-p", "-1", "-z", "C:\\"}, 2, "-p needs a number"},
        {{"-s", "-z", file}, 2, "give either -s"},
        {{"-x", "-s", file}, 2, "unknown option -x"},
        {{"-s", file, file}, 2, "only one path"},
        {{"-s", scratch / "absent"}, 1, "cannot find"},
        {{"-z", scratch / "absent"}, 1, "not a drive or folder"},
        {{"-z", file}, 1, "not a drive or folder"},  // a file is no drive
    };
    ASSERT_TRUE(kt::WriteFileBytes(file, "x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const kt::ChildResult run = kt::RunProgram(Wiper(), c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.shows), std::string::npos) << run.output;
        // Nothing but the usage may look like progress to the driver.
        if (c.exitCode == 2) {
            EXPECT_EQ(run.output.find('%'), std::string::npos);
        }
    }
    EXPECT_TRUE(kt::FileExists(file));  // the refused lines touched nothing
}

TEST(WiperProgram, BannerUnlessQuietAndProgressAlways) {
    kt::ScratchFolder scratch;
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "with banner");
        const std::string file = scratch / "f.bin";
        ASSERT_TRUE(kt::WriteFileBytes(file, std::string(200000, 'f')));
        std::vector<std::string> arguments = {"-p", "1", "-s", file};
        if (quiet) arguments.insert(arguments.begin(), "-q");
        const kt::ChildResult run = kt::RunProgram(Wiper(), arguments);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_FALSE(kt::FileExists(file));
        EXPECT_EQ(run.output.find("Kestrune wiper") != std::string::npos, !quiet) << run.output;
        // Into a pipe: one update a line, the percentage first, no backspaces.
        for (const char* update : {"(=32% \"", "(=65% \"", "(=98% \"", "100% \""}) {
            EXPECT_NE(run.output.find(std::string(update) + file + "\"\r\n"), std::string::npos) << update;
        }
        EXPECT_EQ(run.output.find('\b'), std::string::npos);
    }
}

TEST(WiperProgram, FolderWithLinksInsideIsWipedWithoutFollowingThem) {
    kt::ScratchFolder scratch;
    const std::string victim = scratch / "victim";
    const std::string outside = scratch / "outside";
    ASSERT_TRUE(kt::MakeTree(victim, {"a.txt", "sub\\b.txt"}));
    ASSERT_TRUE(kt::MakeTree(outside, {"keep.txt", "deep\\keep2.txt"}));
    ASSERT_TRUE(kt::MakeDirectoryLink(victim + "\\sub\\to-outside", outside));
    // A Linux file link, which Wine lists as a plain file.
    const std::string fileLink = victim + "\\file-link.txt";
    ASSERT_TRUE(kt::StartUnix({"/bin/ln", "-s", kt::UnixPath(outside + "\\keep.txt"), kt::UnixPath(fileLink)}));
    ASSERT_TRUE(kt::WaitUntil([&] { return kt::FileExists(fileLink); }));
    const std::vector<std::string> before = kt::ListTree(outside);
    const kt::ChildResult run = kt::RunProgram(Wiper(), {"-p", "1", "-s", victim});
    // The files are wiped, the links neither followed nor entered. Wine can
    // remove neither kind of Linux link without touching its target, so
    // there the links stay, with the folders that hold them, and the run
    // says it did not finish.
    EXPECT_EQ(kt::ListTree(outside), before);
    EXPECT_EQ(kt::ReadFileOrEmpty(outside + "\\keep.txt"), "keep.txt");
    EXPECT_FALSE(kt::FileExists(victim + "\\a.txt"));
    EXPECT_FALSE(kt::FileExists(victim + "\\sub\\b.txt"));
    if (kt::FolderExists(victim)) {
        EXPECT_EQ(run.exitCode, 1u) << run.output;
        for (const std::string& left : kt::ListTree(victim)) {
            EXPECT_TRUE(left == "sub\\" || left == "sub\\to-outside\\" || left == "file-link.txt") << left;
        }
    } else {
        EXPECT_EQ(run.exitCode, 0u) << run.output;
    }
}

TEST(WiperProgram, HostProgramShredsWithAProgressBar) {
    kt::ScratchFolder scratch;
    const std::string victim = scratch / "victim";
    ASSERT_TRUE(kt::MakeTree(victim, {"a.txt", "sub\\b.txt"}));
    ASSERT_TRUE(kt::WriteFileBytes(victim + "\\big.bin", std::string(300000, 'b')));
    const std::string host = kt::ProgramFolder() + "..\\dist\\kestrune-host.exe";
    const kt::ChildResult run = kt::RunProgram(host, {"shred", victim, "--passes", "1"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_FALSE(kt::FolderExists(victim));
    EXPECT_NE(run.output.find("Kestrune: 0x00000000 (success)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("] 100% "), std::string::npos) << run.output;

    // A pass count the driver would refuse is refused by the host program
    // itself, as a usage error, before anything is called.
    const kt::ChildResult refused = kt::RunProgram(host, {"shred", scratch / "x", "--passes", "-3"});
    EXPECT_EQ(refused.exitCode, 2u);
    EXPECT_NE(refused.output.find("--passes -3 is out of range"), std::string::npos) << refused.output;
}

}  // namespace
