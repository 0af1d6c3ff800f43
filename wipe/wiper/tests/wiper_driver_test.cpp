// Kestrune and SafeFree as a host sees them: a test host (kt_host.exe) in a
// sandbox folder, with either the real kestrune.exe beside it or a stand-in
// that records its command line and writes scripted output.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"
#include "frame/win_handle.h"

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
    int wiperExit = -1;  // the stopped wiper's exit code: 3 when it ended on the stop itself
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
        } else if (line.rfind("wiper exit ", 0) == 0) {
            run.wiperExit = std::stoi(line.substr(11));
        } else if (line.rfind("wiper ", 0) == 0) {
            run.wiper = line.substr(6);
        } else if (line.rfind("reserved ", 0) == 0) {
            run.reservedSeen = true;
        }
    }
    return run;
}

// A text for the stand-in's "out" step, which reads backslash escapes.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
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
           "exit 0\n");
    const WiperRun files = RunWiper(sandbox_, {kFilesJob, "C:\\x", "7"});
    EXPECT_EQ(files.result, "0x00000000");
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

// Only a wiper that ends with its code of success has done its work; any
// other end that the host did not ask for gives the export's failure code.
TEST_F(FakeWiper, TheWipersExitCodeIsTheResult) {
    struct Case {
        const char* script;
        const char* files;
        const char* free;
    };
    const Case cases[] = {
        {"exit 0\n", "0x00000000", "0x00000000"},
        {"out (=50% \"C:\\\\x\"\nsleep 200\nexit 1\n", "0x034EA001", "0x0437A001"},  // "The wipe did not finish."
        {"exit 2\n", "0x034EA001", "0x0437A001"},
        {"exit 3\n", "0x034EA001", "0x0437A001"},  // stopped, but not by this host
        {"exit 255\n", "0x034EA001", "0x0437A001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        EXPECT_EQ(RunWiper(sandbox_, {kFilesJob, "C:\\x", "7"}).result, c.files);
        EXPECT_EQ(RunWiper(sandbox_, {kFreeJob, "C:\\x", "7"}).result, c.free);
        EXPECT_EQ(RunWiper(sandbox_, {kFilesJob, "C:\\x", "7", "-1"}).result, c.files);  // without a callback too
    }
}

TEST_F(FakeWiper, AWiperEndedFromOutsideIsAFailure) {
    for (const char* job : {kFilesJob, kFreeJob}) {
        SCOPED_TRACE(job);
        ForgetRecord();
        Script("out (=1% \"C:\\\\x\"\nhang\n");
        std::thread killer([this] {
            std::string pid;
            kt::WaitUntil([&] { return !(pid = kt::ReadFileOrEmpty(sandbox_ / "fake-wiper-pid.txt")).empty(); });
            const kestrune::UniqueKernelHandle wiper(::OpenProcess(PROCESS_TERMINATE, FALSE, std::stoul(pid)));
            ::Sleep(300);
            if (wiper) ::TerminateProcess(wiper.get(), 1);
        });
        const WiperRun run = RunWiper(sandbox_, {job, "C:\\x", "7"});
        killer.join();
        EXPECT_EQ(run.result, std::string(job) == kFilesJob ? "0x034EA001" : "0x0437A001");
        EXPECT_EQ(run.reports.size(), 1u);
    }
}

// A stop is asked of the wiper through its standard input; the host's
// result is 0 however the wiper ends.
TEST_F(FakeWiper, AStopIsAskedAndOnlyAWiperThatIgnoresItIsEndedByForce) {
    struct Case {
        const char* what;
        const char* script;
        int wiperExit;  // 3: it ended on the stop itself; 0: ended by force
    };
    const Case cases[] = {
        {"ends on the stop", "out (=1% \"C:\\\\x\"\nwaitstop 3\n", 3},
        {"ends with a failure on the stop", "out (=1% \"C:\\\\x\"\nwaitstop 1\n", 1},
        {"never looks", "out (=1% \"C:\\\\x\"\nhang\n", 0},
    };
    for (const char* job : {kFilesJob, kFreeJob}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(job) + ", " + c.what);
            Script(c.script);
            const WiperRun run = RunWiper(sandbox_, {job, "C:\\x", "7", "1"});
            EXPECT_EQ(run.result, "0x00000000");
            EXPECT_EQ(run.reports.size(), 1u);
            EXPECT_EQ(run.wiper, "gone");
            EXPECT_EQ(run.wiperExit, c.wiperExit);
            EXPECT_LT(run.elapsedMs, 20000u);
        }
    }
}

// A stop asked while a file is in the middle of its renames: the wiper
// finishes that file (it is gone, never left under a name of the renames)
// and ends before the next one.
TEST_F(FakeWiper, AStopAskedDuringTheRenamesLeavesNoFileUnderARenamedName) {
    const std::string folder = sandbox_ / "victim";
    ASSERT_TRUE(kt::MakeTree(folder, {"report.doc", "next.txt"}));
    Script("out (=100% \"" + Escaped(folder + "\\report.doc") + "\"\n" + "rename " + folder +
           "\\report.doc 60\nstopcheck 3\nrename " + folder + "\\next.txt 0\nexit 0\n");
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, folder, "7", "1"});
    EXPECT_EQ(run.result, "0x00000000");
    EXPECT_EQ(run.wiperExit, 3);
    EXPECT_EQ(kt::ListFolder(folder), std::vector<std::string>{"next.txt"});
}

// A free-space wiper that ends (or is stopped) with its work folder still
// there: the driver removes it with what that wiper made in it (fill files,
// the small files of free entries and their folders), and nothing else.
TEST_F(FakeWiper, TheWorkFolderOfTheEndedWiperGoesWithWhatItMade) {
    const std::string entry = "0" + std::string(95, 'Z');
    const std::string made = "fill0.bin fill12.bin " + entry + " e0\\" + entry + " e2\\" + "7" + std::string(95, 'Z');
    struct Case {
        const char* name;
        const char* job;
        std::string files;   // in the work folder
        const char* end;     // the script's last steps
        const char* stopAt;  // the host's stop
        std::vector<std::string> left;  // of the work folder ("" for the folder itself)
    };
    const Case cases[] = {
        {"free space, ended", kFreeJob, made, "exit 0\n", "0", {}},
        {"free space, stopped", kFreeJob, made, "out (=1% \"C:\\\\x\"\nwaitstop 3\n", "1", {}},
        {"free space, ended by force after a stop", kFreeJob, made, "out (=1% \"C:\\\\x\"\nhang\n", "1", {}},
        {"free space, a file of another name inside", kFreeJob, made + " inside.bin", "exit 0\n", "0",
         {"", "inside.bin"}},
        {"free space, another name in an entry folder", kFreeJob, made + " e2\\notes.txt", "exit 0\n", "0",
         {"", "e2\\", "e2\\notes.txt"}},
        {"free space, a folder of another name", kFreeJob, made + " keep\\" + entry, "exit 0\n", "0",
         {"", "keep\\", "keep\\" + entry}},
        {"files: never looked at", kFilesJob, made, "exit 0\n", "0",
         {"", "0" + std::string(95, 'Z'), "e0\\", "e0\\" + entry, "e2\\", "e2\\7" + std::string(95, 'Z'),
          "fill0.bin", "fill12.bin"}},
    };
    // Made by the wiper itself: the test host refuses to free the space of
    // a folder that exists and is no small test drive.
    const std::string target = sandbox_ / "target";
    const std::string other = target + "\\~kestrune-free-space.1";  // another wiper's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetRecord();
        kt::RemoveTree(target);
        Script("mkdir " + target + "\nmkdir " + other + "\nfile " + other + "\\fill0.bin\nfile " + other + "\\" +
               entry + "\nwork " + target + " " + c.files + "\n" + c.end);
        const WiperRun run = RunWiper(sandbox_, {c.job, target, "1", c.stopAt});
        EXPECT_EQ(run.result, "0x00000000");
        const std::string work =
            target + "\\~kestrune-free-space." + kt::ReadFileOrEmpty(sandbox_ / "fake-wiper-pid.txt");
        std::vector<std::string> left;
        if (kt::FolderExists(work)) {
            left.push_back("");
            for (const std::string& inside : kt::ListTree(work)) left.push_back(inside);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(kt::ListTree(other), (std::vector<std::string>{entry, "fill0.bin"}));
    }
    kt::RemoveTree(target);
}

// A link in the work folder, even under a name the wiper gives, is neither
// entered nor removed: what it leads to stays whole.
TEST_F(FakeWiper, ALinkInTheWorkFolderIsNeverEntered) {
    const std::string target = sandbox_ / "target";
    const std::string canary = sandbox_ / "canary";
    const std::string entry = "0" + std::string(95, 'Z');
    kt::RemoveTree(target);
    ASSERT_TRUE(kt::MakeTree(canary, {entry, "fill0.bin", "keep.txt"}));
    // The stand-in makes its folder, then waits for the link to be put in.
    Script("mkdir " + target + "\nwork " + target + " fill0.bin\nsleep 1500\nexit 0\n");
    ForgetRecord();
    std::thread linker([&] {
        std::string pid;
        kt::WaitUntil([&] { return !(pid = kt::ReadFileOrEmpty(sandbox_ / "fake-wiper-pid.txt")).empty(); });
        const std::string work = target + "\\~kestrune-free-space." + pid;
        kt::WaitUntil([&] { return kt::FolderExists(work); });
        kt::MakeDirectoryLink(work + "\\e1", canary);
    });
    const WiperRun run = RunWiper(sandbox_, {kFreeJob, target, "1", "0"});
    linker.join();
    EXPECT_EQ(run.result, "0x00000000");
    EXPECT_EQ(kt::ListTree(canary), (std::vector<std::string>{entry, "fill0.bin", "keep.txt"}));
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

// A stop in the overwrite of a file: the wiper ends by itself (its exit
// code says so) at the next block, and the file stays under its own name,
// overwritten as far as the wiper got.
TEST_F(RealWiper, StopInAFilesOverwriteLeavesItUnderItsOwnName) {
    const std::string file = scratch_ / "large.bin";
    ASSERT_TRUE(kt::WriteFileBytes(file, std::string(16 << 20, 'L')));
    // 50 rounds over 16 MiB would take far longer than the bound below.
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, file, "50", "1"});
    EXPECT_EQ(run.result, "0x00000000");
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].second, file);
    EXPECT_EQ(run.wiper, "gone");
    EXPECT_EQ(run.wiperExit, 3);
    EXPECT_LT(run.elapsedMs, 10000u);
    EXPECT_EQ(kt::ListFolder(scratch_.path()), (std::vector<std::string>{"canary", "large.bin"}));
    const std::string left = kt::ReadFileOrEmpty(file);
    EXPECT_EQ(left.size(), std::size_t{16} << 20);
    EXPECT_NE(left.substr(0, 65536), std::string(65536, 'L'));  // the first block was overwritten
}

// A stop between files: every file not yet reached keeps its own name and
// content; none is left under a name of the renames.
TEST_F(RealWiper, StopBetweenFilesLeavesTheOthersUnderTheirNames) {
    const std::string folder = scratch_ / "victim";
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("file" + std::to_string(100 + i) + ".bin");
    ASSERT_TRUE(kt::MakeFolders(folder));
    for (const std::string& name : names) {
        ASSERT_TRUE(kt::WriteFileBytes(folder + "\\" + name, std::string(200000, 'v')));
    }
    const WiperRun run = RunWiper(sandbox_, {kFilesJob, folder, "1", "1"});
    EXPECT_EQ(run.result, "0x00000000");
    EXPECT_EQ(run.wiperExit, 3);
    const std::vector<std::string> left = kt::ListFolder(folder);
    EXPECT_FALSE(left.empty());
    // The one the stop met in its overwrite is partly overwritten; the others
    // are as they were.
    int changed = 0;
    for (const std::string& name : left) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        const std::string bytes = kt::ReadFileOrEmpty(folder + "\\" + name);
        EXPECT_EQ(bytes.size(), 200000u);
        changed += bytes != std::string(200000, 'v') ? 1 : 0;
    }
    EXPECT_LE(changed, 1);
}

// What the wiper could not do reaches the host as the failure code; the
// wiper's own message says what it was.
TEST_F(RealWiper, AWipeThatFailedGivesTheFailureCode) {
    const std::string held = scratch_ / "held.bin";
    const std::string heldFolder = scratch_ / "with-held";
    ASSERT_TRUE(kt::WriteFileBytes(held, std::string(1000, 'h')));
    ASSERT_TRUE(kt::MakeTree(heldFolder, {"a.txt", "held.txt"}));
    auto hold1 = std::make_unique<kt::OpenFileHold>(held, 0);
    auto hold2 = std::make_unique<kt::OpenFileHold>(heldFolder + "\\held.txt", 0);
    ASSERT_TRUE(hold1->ok() && hold2->ok());
    struct Case {
        const char* what;
        const char* job;
        std::string path;
        const char* result;
    };
    const Case cases[] = {
        {"missing path", kFilesJob, scratch_ / "absent", "0x034EA001"},
        {"a file held open", kFilesJob, held, "0x034EA001"},
        {"a folder with a file held open", kFilesJob, heldFolder, "0x034EA001"},
        {"free space of a folder that does not exist", kFreeJob, scratch_ / "absent", "0x0437A001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WiperRun run = RunWiper(sandbox_, {c.job, c.path, "1"});
        EXPECT_EQ(run.result, c.result) << run.child.output;
    }
    hold1.reset();
    hold2.reset();
    EXPECT_EQ(kt::ReadFileOrEmpty(held), std::string(1000, 'h'));
    EXPECT_EQ(kt::ListFolder(heldFolder), std::vector<std::string>{"held.txt"});
    // And what it could do is 0.
    const std::string file = scratch_ / "plain.bin";
    ASSERT_TRUE(kt::WriteFileBytes(file, "p"));
    EXPECT_EQ(RunWiper(sandbox_, {kFilesJob, file, "1"}).result, "0x00000000");
}

}  // namespace
