// Kestrune and SafeFree as a host sees them: a test host (kt_host.exe) in a
// sandbox folder, with either the real kestrune.exe beside it or a stand-in
// that records its command line and writes scripted output.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"

namespace {

constexpr char kFilesJob[] = "files";
constexpr char kFreeJob[] = "free";

// What one WiperRun scenario printed.
struct WiperRun {
    kt::ChildResult child;
    std::vector<std::pair<int, std::string>> reports;
    std::string result;
    unsigned long elapsedMs = 0;
    std::string wiper;  // "gone" or "running" after a stop
    bool reservedSeen = false;
};

WiperRun RunWiper(const kt::HostSandbox& sandbox, const std::vector<std::string>& arguments) {
    WiperRun run;
    run.child = sandbox.Run("kt_host.exe", "WiperRun", arguments);
    std::istringstream lines(run.child.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("report ", 0) == 0) {
            const std::size_t blank = line.find(' ', 7);
            run.reports.emplace_back(std::stoi(line.substr(7, blank - 7)),
                                     blank == std::string::npos ? "" : line.substr(blank + 1));
        } else if (line.rfind("result ", 0) == 0) {
            run.result = line.substr(7);
        } else if (line.rfind("elapsed ", 0) == 0) {
            run.elapsedMs = std::stoul(line.substr(8));
        } else if (line.rfind("wiper ", 0) == 0) {
            run.wiper = line.substr(6);
        } else if (line.rfind("reserved ", 0) == 0) {
            run.reservedSeen = true;
        }
    }
    return run;
}

// A sandbox whose kestrune.exe is the stand-in, running the given script.
class FakeWiper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.AddHost());
        ASSERT_TRUE(sandbox_.Add("kt_fake_wiper.exe", "kestrune.exe"));
    }
    void Script(const std::string& steps) { ASSERT_TRUE(kt::WriteFileBytes(sandbox_ / "fake-wiper-script.txt", steps)); }
    std::string RecordedCommandLine() const { return kt::ReadFileOrEmpty(sandbox_ / "fake-wiper-command.txt"); }
    bool WiperStarted() const { return kt::FileExists(sandbox_ / "fake-wiper-command.txt"); }
    void ForgetRecord() const {
        ::DeleteFileA((sandbox_ / "fake-wiper-command.txt").c_str());
        ::DeleteFileA((sandbox_ / "fake-wiper-pid.txt").c_str());
    }

    kt::HostSandbox sandbox_;
};

TEST_F(FakeWiper, CommandLinesWithTheDoubledBlanks) {
    const std::string wiper = sandbox_ / "kestrune.exe";
    struct Case {
        const char* job;
        const char* path;
        const char* passes;
        std::string expected;
    };
    const Case cases[] = {
        {kFilesJob, "C:\\x", "7", wiper + "  -p 7 -s  -q  \"C:\\x\""},
        {kFreeJob, "C:\\x", "7", wiper + "  -p 7 -z  \"C:\\x\""},
        {kFilesJob, "C:\\a b\\c d.txt", "1", wiper + "  -p 1 -s  -q  \"C:\\a b\\c d.txt\""},
        {kFreeJob, "Q:\\", "35", wiper + "  -p 35 -z  \"Q:\\\""},
        // An empty path is passed on in quotes.
        {kFilesJob, "", "2147483647", wiper + "  -p 2147483647 -s  -q  \"\""},
        {kFreeJob, "", "3", wiper + "  -p 3 -z  \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.job) + " " + c.path);
        ForgetRecord();
        const WiperRun run = RunWiper(sandbox_, {c.job, c.path, c.passes});
        EXPECT_EQ(run.result, "0x00000000");
        EXPECT_EQ(RecordedCommandLine(), c.expected);
    }
}

TEST_F(FakeWiper, OnlySafeFreeTracesItsCommandLine) {
    kt::DebugOutputCapture debug;
    ASSERT_TRUE(debug.ok());
    const WiperRun files = RunWiper(sandbox_, {kFilesJob, "C:\\x", "7"});
    const WiperRun free = RunWiper(sandbox_, {kFreeJob, "C:\\x", "7"});
    const std::string wiper = sandbox_ / "kestrune.exe";
    EXPECT_EQ(debug.Messages(free.child.processId), std::vector<std::string>{wiper + "  -p 7 -z  \"C:\\x\""});
    EXPECT_TRUE(debug.Messages(files.child.processId).empty());
}

TEST_F(FakeWiper, RefusedBeforeAnythingStarts) {
    const std::string quoted = "C:\\a\" -p 1 -z \"D:\\";
    const std::string tooLong = "C:\\" + std::string(257, 'a');  // 260 characters
    const std::string longest = "C:\\" + std::string(256, 'a');  // 259: taken
    struct Case {
        const char* job;
        std::string path;
        const char* passes;
        const char* expected;
    };
    const Case cases[] = {
        {kFilesJob, "<null>", "7", "0x02A0A002"},  {kFreeJob, "<null>", "7", "0x0387A002"},
        {kFilesJob, quoted, "7", "0x02A0A002"},    {kFreeJob, quoted, "7", "0x0387A002"},
        {kFilesJob, "\"", "7", "0x02A0A002"},      {kFreeJob, "C:\\\"", "7", "0x0387A002"},
        {kFilesJob, tooLong, "7", "0x02A0A002"},   {kFreeJob, tooLong, "7", "0x0387A002"},
        {kFilesJob, "C:\\x", "0", "0x02A1A002"},   {kFreeJob, "C:\\x", "0", "0x0388A002"},
        {kFilesJob, "C:\\x", "-1", "0x02A1A002"},  {kFreeJob, "C:\\x", "-1", "0x0388A002"},
        {kFilesJob, "C:\\x", "-2147483648", "0x02A1A002"},
        {kFilesJob, "<null>", "0", "0x02A0A002"},  // the path is looked at first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.job) + " " + c.path + " " + c.passes);
        ForgetRecord();
        const WiperRun run = RunWiper(sandbox_, {c.job, c.path, c.passes});
        EXPECT_EQ(run.result, c.expected);
        EXPECT_FALSE(WiperStarted());
        EXPECT_TRUE(run.reports.empty());
    }
    for (const char* job : {kFilesJob, kFreeJob}) {
        SCOPED_TRACE(std::string(job) + " of 259 characters");
        ForgetRecord();
        EXPECT_EQ(RunWiper(sandbox_, {job, longest, "7"}).result, "0x00000000");
        EXPECT_TRUE(WiperStarted());
    }
}

TEST_F(FakeWiper, ChunksBecomeReports) {
    // Each step is one write; the pauses let the driver read it as a chunk
    // of its own.
    Script("out Wiping files\\r\\n\nsleep 300\n"
           "out (=45% \"C:\\\\a b\\\\f.txt\"\nsleep 300\n"
           "out \\b\\b\\b\\b\\b(=46% \"C:\\\\a b\\\\f.txt\"\nsleep 300\n"
           "out % no report: the sign stands first\nsleep 300\n"
           "out (=7%\nsleep 300\n"
           "out \\b\\b\\b\\b\\b5%\nsleep 300\n"
           "out 100% \"C:\\\\g.txt\"\\r\\n\nsleep 300\n"
           "exit 3\n");
    const WiperRun files = RunWiper(sandbox_, {kFilesJob, "C:\\x", "7"});
    EXPECT_EQ(files.result, "0x00000000");  // the wiper's own exit code is not looked at
    const std::vector<std::pair<int, std::string>> expected = {
        {45, "C:\\a b\\f.txt"}, {46, "C:\\a b\\f.txt"}, {7, ""}, {5, ""}, {100, "C:\\g.txt"}};
    EXPECT_EQ(files.reports, expected);
    EXPECT_FALSE(files.reservedSeen);

    // SafeFree reports the caller's path whatever the chunk holds.
    const WiperRun free = RunWiper(sandbox_, {kFreeJob, "Q:\\", "7"});
    EXPECT_EQ(free.result, "0x00000000");
    ASSERT_EQ(free.reports.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(free.reports[i].first, expected[i].first);
        EXPECT_EQ(free.reports[i].second, "Q:\\");
    }

    // Without a callback the output is read and dropped.
    const WiperRun silent = RunWiper(sandbox_, {kFilesJob, "C:\\x", "7", "-1"});
    EXPECT_EQ(silent.result, "0x00000000");
    EXPECT_TRUE(silent.reports.empty());
}

TEST_F(FakeWiper, LongChunksAndPathsAreBounded) {
    // More than one read can take, and a quoted path longer than a record's.
    const std::string longPath = "C:\\" + std::string(400, 'p');
    Script("out " + std::string(9000, 'x') + "\nsleep 300\n" + "out (=12% \"C:\\\\" + std::string(400, 'p') +
           "\"\nsleep 300\nexit 0\n");
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, "C:\\x", "7"});
    EXPECT_EQ(run.result, "0x00000000");
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].first, 12);
    EXPECT_EQ(run.reports[0].second, longPath.substr(0, 259));
}

TEST_F(FakeWiper, StopEndsTheWiperAtOnce) {
    for (const char* job : {kFilesJob, kFreeJob}) {
        SCOPED_TRACE(job);
        Script("out (=1% \"C:\\\\x\"\nhang\n");
        const WiperRun run = RunWiper(sandbox_, {job, "C:\\x", "7", "1"});
        EXPECT_EQ(run.result, "0x00000000");
        EXPECT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.wiper, "gone");
        EXPECT_LT(run.elapsedMs, 5000u);
    }
}

// A free-space wiper that ends (or is stopped) with its work folder still
// there: the driver removes it when it is empty, and touches nothing else.
TEST_F(FakeWiper, AnEmptyWorkFolderOfTheEndedWiperIsRemoved) {
    struct Case {
        const char* name;
        const char* job;
        bool withFile;
        bool stopped;
        bool folderStays;
    };
    const Case cases[] = {
        {"free space, ended", kFreeJob, false, false, false},
        {"free space, stopped", kFreeJob, false, true, false},
        {"free space, a file inside", kFreeJob, true, false, true},
        {"files: never looked at", kFilesJob, false, false, true},
    };
    // Made by the wiper itself: the test host refuses to free the space of
    // a folder that exists and is no small test drive.
    const std::string target = sandbox_ / "target";
    const std::string other = target + "\\~kestrune-free-space.1";  // another wiper's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetRecord();
        kt::RemoveTree(target);
        Script("mkdir " + target + "\nmkdir " + other + "\nwork " + target + (c.withFile ? " inside.bin" : "") + "\n" +
               (c.stopped ? "out (=1% \"C:\\\\x\"\nhang\n" : "exit 0\n"));
        const WiperRun run = RunWiper(sandbox_, {c.job, target, "1", c.stopped ? "1" : "0"});
        EXPECT_EQ(run.result, "0x00000000");
        const std::string work =
            target + "\\~kestrune-free-space." + kt::ReadFileOrEmpty(sandbox_ / "fake-wiper-pid.txt");
        EXPECT_EQ(kt::FolderExists(work), c.folderStays);
        if (c.withFile) {
            EXPECT_EQ(kt::ReadFileOrEmpty(work + "\\inside.bin"), "kept");
        }
        EXPECT_TRUE(kt::FolderExists(other));
    }
    kt::RemoveTree(target);
}

TEST(WiperDriver, MissingWiperGivesTheStartCode) {
    kt::HostSandbox sandbox;
    ASSERT_TRUE(sandbox.AddHost());
    ::DeleteFileA((sandbox / "kestrune.exe").c_str());
    // The wiper beside the test program itself does not count: only the
    // host's folder is looked at.
    ASSERT_TRUE(kt::FileExists(kt::ProgramFolder() + "kestrune.exe"));
    EXPECT_EQ(RunWiper(sandbox, {kFilesJob, "C:\\x", "7"}).result, "0x030EA001");
    EXPECT_EQ(RunWiper(sandbox, {kFreeJob, "C:\\x", "7"}).result, "0x03F7A001");
}

// The real wiper.
class RealWiper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.AddHost());
        ASSERT_TRUE(kt::FileExists(sandbox_ / "kestrune.exe"));
        ASSERT_TRUE(kt::MakeFolders(canary_));
        ASSERT_TRUE(kt::WriteFileBytes(canary_ + "\\keep.txt", "keep"));
    }
    void TearDown() override { EXPECT_EQ(kt::ReadFileOrEmpty(canary_ + "\\keep.txt"), "keep"); }

    // A folder of files of telling sizes, some read-only or hidden.
    void MakeFixture(const std::string& folder) {
        ASSERT_TRUE(kt::MakeFolders(folder + "\\sub\\deep"));
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\big.bin", std::string(200000, 'b')));
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\block.bin", std::string(65537, 'c')));
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\empty.txt", ""));
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\sub\\one.txt", "1"));
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\sub\\deep\\ro.txt", "read-only"));
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\sub\\hidden.txt", "hidden"));
        ASSERT_TRUE(::SetFileAttributesA((folder + "\\sub\\deep\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(::SetFileAttributesA((folder + "\\sub\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    }

    kt::HostSandbox sandbox_;
    kt::ScratchFolder scratch_{kt::CurrentTestName() + ".data"};
    std::string canary_ = scratch_ / "canary";
};

TEST_F(RealWiper, FolderWipedAndGoneWithPercentagesRisingTo100) {
    const std::string folder = scratch_ / "victim";
    MakeFixture(folder);
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, folder, "1"});
    EXPECT_EQ(run.result, "0x00000000");
    EXPECT_FALSE(kt::FolderExists(folder));
    EXPECT_EQ(kt::ListFolder(scratch_.path()), std::vector<std::string>{"canary"});
    ASSERT_FALSE(run.reports.empty()) << run.child.output;
    // Per file the percentage only rises; the last report is the folder's 100.
    std::string last;
    int lastPercent = -1;
    for (const auto& report : run.reports) {
        SCOPED_TRACE(report.second);
        EXPECT_EQ(report.second.rfind(folder, 0), 0u);
        if (report.second == last) {
            EXPECT_GE(report.first, lastPercent);
        }
        last = report.second;
        lastPercent = report.first;
    }
    EXPECT_EQ(run.reports.back(), (std::pair<int, std::string>{100, folder}));
}

TEST_F(RealWiper, SingleFileAndHostFolderWithBlanks) {
    // The command line does not quote the wiper's own path.
    kt::HostSandbox spaced("Wiper Program Files");
    ASSERT_TRUE(spaced.AddHost());
    ASSERT_NE(spaced.folder().find(' '), std::string::npos);
    const std::string file = scratch_ / "a file.bin";
    ASSERT_TRUE(kt::WriteFileBytes(file, std::string(200000, 'a')));
    const WiperRun run = RunWiper(spaced, {kFilesJob, file, "2"});
    EXPECT_EQ(run.result, "0x00000000");
    EXPECT_FALSE(kt::FileExists(file));
    // Updates written between two reads reach the host as the first of them;
    // the first and the last always arrive.
    ASSERT_GE(run.reports.size(), 2u);
    EXPECT_EQ(run.reports.front().first, 32);
    EXPECT_EQ(run.reports.back().first, 100);
    int last = 0;
    for (const auto& report : run.reports) {
        EXPECT_EQ(report.second, file);
        EXPECT_TRUE(report.first == 32 || report.first == 65 || report.first == 98 || report.first == 100);
        EXPECT_GE(report.first, last);
        last = report.first;
    }
}

TEST_F(RealWiper, StopAtTheFirstReportLeavesTheFileAndNoWiper) {
    const std::string file = scratch_ / "large.bin";
    ASSERT_TRUE(kt::WriteFileBytes(file, std::string(16 << 20, 'L')));
    // 50 rounds over 16 MiB would take far longer than the bound below.
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, file, "50", "1"});
    EXPECT_EQ(run.result, "0x00000000");
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].second, file);
    EXPECT_EQ(run.wiper, "gone");
    EXPECT_LT(run.elapsedMs, 10000u);
    EXPECT_TRUE(kt::FileExists(file));  // ended before it was renamed and deleted
}

TEST_F(RealWiper, MissingPathEndsWithoutReportsAndZero) {
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, scratch_ / "absent", "1"});
    EXPECT_EQ(run.result, "0x00000000");  // the wiper failed; the driver does not say
    EXPECT_TRUE(run.reports.empty());
}

}  // namespace
