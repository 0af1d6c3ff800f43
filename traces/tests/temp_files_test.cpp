// The temporary-folder cleaner and UserPath.ini, each run in a host folder
// of its own (a copy of this program in a sandbox) with the environment the
// scenario sets up, and its trace lines read from the debugger output.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kestrune.h"
#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/scenario.h"
#include "tests/support/wide_files.h"

namespace {

// Arguments: "set:NAME=VALUE", "unset:NAME", "stop:SUFFIX" (the callback asks
// to stop at the file whose path ends so), "probe" (it asks to stop at the
// very first file, so that a folder cleaned by mistake loses nothing).
std::string g_stopAt;
bool g_probe = false;

void ApplyEnvironment(const kt::ScenarioArgs& args) {
    for (const std::string& arg : args) {
        if (arg.rfind("set:", 0) == 0) {
            const std::size_t equals = arg.find('=');
            ::SetEnvironmentVariableA(arg.substr(4, equals - 4).c_str(), arg.substr(equals + 1).c_str());
        } else if (arg.rfind("unset:", 0) == 0) {
            ::SetEnvironmentVariableA(arg.substr(6).c_str(), nullptr);
        } else if (arg.rfind("stop:", 0) == 0) {
            g_stopAt = arg.substr(5);
        } else if (arg == "probe") {
            g_probe = true;
        }
    }
}

unsigned int KESTRUNE_CALL PrintAndMaybeStop(ScanItem item) {
    const std::string path = item.path;
    std::printf("item:%s|%s|%llu\n", item.name, item.path, item.size);
    if (g_probe) return 1;
    if (!g_stopAt.empty() && path.size() >= g_stopAt.size() &&
        path.compare(path.size() - g_stopAt.size(), g_stopAt.size(), g_stopAt) == 0) {
        return 0x101;
    }
    return 0x100;  // low byte zero: go on
}

KT_SCENARIO(CleanTemp) {
    ApplyEnvironment(args);
    const unsigned int result = DeleteLocalUserTmpFiles(&PrintAndMaybeStop);
    std::printf("result:%u\n", result);
    return 0;
}

KT_SCENARIO(SaveTempPath) {
    ApplyEnvironment(args);
    std::printf("result:0x%08X\n", SaveUserPathCfg());
    return 0;
}

struct CleanRun {
    kt::ChildResult child;
    std::vector<std::string> items;  // paths the callback saw
    std::string result;
    std::vector<std::string> lines;  // trace lines of the two functions
};

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.AddSelf());
        for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(kt::MakeTree(sandbox_ / name, TreeEntries()));
        ASSERT_TRUE(kt::MakeTree(sandbox_ / "canary", {"keep.txt", "inner\\keep.tmp"}));
    }
    void TearDown() override {
        EXPECT_EQ(kt::ListTree(sandbox_ / "canary"), (std::vector<std::string>{"inner\\", "inner\\keep.tmp", "keep.txt"}));
    }
    static std::vector<std::string> TreeEntries() {
        return {"a.tmp", "b.txt", "sub\\c.tmp", "sub\\deep\\d.tmp", "empty\\"};
    }
    static std::vector<std::string> FullTree() {
        return {"a.tmp", "b.txt", "empty\\", "sub\\", "sub\\c.tmp", "sub\\deep\\", "sub\\deep\\d.tmp"};
    }

    void WriteUserPath(const std::string& value) {
        ASSERT_TRUE(kt::WriteFileBytes(sandbox_ / "UserPath.ini", "[Path]\r\nTEMP=" + value + "\r\n"));
    }

    CleanRun RunScenario(const std::string& scenario, const std::vector<std::string>& args, const std::string& cwd = "") {
        kt::DebugOutputCapture debug;
        EXPECT_TRUE(debug.ok());
        CleanRun run;
        run.child = sandbox_.Run("kt_self.exe", scenario, args, cwd);
        EXPECT_EQ(run.child.exitCode, 0u) << run.child.output;
        std::size_t at = 0;
        const std::string& out = run.child.output;
        while (at < out.size()) {
            std::size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            std::string line = out.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("item:", 0) == 0) {
                const std::size_t first = line.find('|');
                run.items.push_back(line.substr(first + 1, line.find('|', first + 1) - first - 1));
            }
            if (line.rfind("result:", 0) == 0) run.result = line.substr(7);
            at = end + 1;
        }
        ::Sleep(100);  // the last messages reach the listener
        for (const std::string& line : debug.Messages(run.child.processId)) {
            if (line.rfind("DeleteLocalUserTmpFiles", 0) == 0 || line.rfind("SaveUserPathCfg", 0) == 0) {
                run.lines.push_back(line);
            }
        }
        return run;
    }

    std::string Folder(const char* name) const { return sandbox_ / name; }

    kt::HostSandbox sandbox_;
};

TEST_F(TempFolder, SourceOrderAndTraceLines) {
    const std::string a = Folder("A"), b = Folder("B"), c = Folder("C");
    const std::string profile = Folder("profile");
    ASSERT_TRUE(kt::MakeTree(profile, {"Documents\\letter.txt", "ntuser.dat"}));
    char windowsFolder[MAX_PATH] = {};
    ASSERT_NE(::GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder), 0u);
    const std::string windows = std::string(windowsFolder) + "\\";
    const std::string tooLong(300, 't');
    const std::string longFolder = a + "\\" + std::string(258 - a.size() - 1, 'x');  // 258 characters
    struct Case {
        const char* label;
        const char* ini;  // null: no UserPath.ini
        std::vector<std::string> env;
        const char* cleaned;  // "A", "B", "C" or null
        std::vector<std::string> lines;
    };
    const std::vector<std::string> tmpAndTemp = {"set:TEMP=" + b, "set:TMP=" + c, "set:USERPROFILE=" + profile};
    const Case cases[] = {
        {"the recorded folder wins", "A", tmpAndTemp, "A", {"DeleteLocalUserTmpFiles2:" + a + "\\*.*"}},
        {"recorded with a backslash", "A\\", tmpAndTemp, "A", {"DeleteLocalUserTmpFiles2:" + a + "\\*.*"}},
        {"no UserPath.ini: TEMP", nullptr, tmpAndTemp, "B",
         {"DeleteLocalUserTmpFiles TEMP:" + b, "DeleteLocalUserTmpFiles2:" + b + "\\*.*"}},
        {"an empty recorded value: TEMP", "", tmpAndTemp, "B",
         {"DeleteLocalUserTmpFiles TEMP:" + b, "DeleteLocalUserTmpFiles2:" + b + "\\*.*"}},
        {"TEMP with a backslash", nullptr, {"set:TEMP=" + b + "\\", "set:TMP=" + c}, "B",
         {"DeleteLocalUserTmpFiles TEMP:" + b + "\\", "DeleteLocalUserTmpFiles2:" + b + "\\*.*"}},
        {"TEMP unset: TMP", nullptr, {"unset:TEMP", "set:TMP=" + c}, "C",
         {"DeleteLocalUserTmpFiles TEMP:", "DeleteLocalUserTmpFiles TMP:" + c,
          "DeleteLocalUserTmpFiles2:" + c + "\\*.*"}},
        {"TEMP empty: TMP", nullptr, {"set:TEMP=", "set:TMP=" + c}, "C",
         {"DeleteLocalUserTmpFiles TEMP:", "DeleteLocalUserTmpFiles TMP:" + c,
          "DeleteLocalUserTmpFiles2:" + c + "\\*.*"}},
        {"TEMP too long for its buffer: TMP", nullptr, {"set:TEMP=" + tooLong, "set:TMP=" + c}, "C",
         {"DeleteLocalUserTmpFiles TEMP:", "DeleteLocalUserTmpFiles TMP:" + c,
          "DeleteLocalUserTmpFiles2:" + c + "\\*.*"}},
        // The system's temporary path then falls back to the user's profile,
        // which is no temporary folder.
        {"neither TEMP nor TMP", nullptr, {"unset:TEMP", "unset:TMP", "set:USERPROFILE=" + profile}, nullptr,
         {"DeleteLocalUserTmpFiles TEMP:", "DeleteLocalUserTmpFiles TMP:",
          "DeleteLocalUserTmpFiles GetTempPath:" + profile + "\\",
          "DeleteLocalUserTmpFiles not a temporary folder, left alone:" + profile + "\\"}},
        {"TEMP and TMP empty: the profile", nullptr, {"set:TEMP=", "set:TMP=", "set:USERPROFILE=" + profile}, nullptr,
         {"DeleteLocalUserTmpFiles TEMP:", "DeleteLocalUserTmpFiles TMP:",
          "DeleteLocalUserTmpFiles GetTempPath:" + profile + "\\",
          "DeleteLocalUserTmpFiles not a temporary folder, left alone:" + profile + "\\"}},
        // Without a profile the system's path is the Windows folder; the
        // callback stops at the first file, should the folder be walked.
        {"TEMP, TMP and the profile empty: the Windows folder", nullptr,
         {"probe", "set:TEMP=", "set:TMP=", "set:USERPROFILE="}, nullptr,
         {"DeleteLocalUserTmpFiles TEMP:", "DeleteLocalUserTmpFiles TMP:",
          "DeleteLocalUserTmpFiles GetTempPath:" + windows,
          "DeleteLocalUserTmpFiles not a temporary folder, left alone:" + windows}},
        // A recorded folder is taken whole, however long, and walked on its
        // own (this one is absent): never cut short into another folder, nor
        // replaced by TEMP.
        {"recorded folder past the host's buffers", longFolder.c_str(), tmpAndTemp, nullptr,
         {"DeleteLocalUserTmpFiles2:" + longFolder + "\\*.*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ::DeleteFileA((sandbox_ / "UserPath.ini").c_str());
        if (c.ini != nullptr) {
            const std::string ini = c.ini;
            WriteUserPath(ini == "A" || ini == "A\\" ? Folder("A") + ini.substr(1) : ini);
        }
        const CleanRun run = RunScenario("CleanTemp", c.env);
        EXPECT_EQ(run.result, "0");
        EXPECT_EQ(run.lines, c.lines);
        for (const char* name : {"A", "B", "C"}) {
            const bool cleaned = c.cleaned != nullptr && std::string(c.cleaned) == name;
            EXPECT_TRUE(kt::FolderExists(Folder(name))) << name;
            EXPECT_EQ(kt::ListTree(Folder(name)), cleaned ? std::vector<std::string>{} : FullTree()) << name;
            if (!cleaned) continue;
            // Each file was reported, by its full path, before it went.
            std::vector<std::string> seen = run.items;
            std::sort(seen.begin(), seen.end());
            const std::string folder = Folder(name);
            EXPECT_EQ(seen, (std::vector<std::string>{folder + "\\a.tmp", folder + "\\b.txt", folder + "\\sub\\c.tmp",
                                                      folder + "\\sub\\deep\\d.tmp"}));
            ASSERT_TRUE(kt::MakeTree(folder, TreeEntries()));
        }
        if (c.cleaned == nullptr) {
            EXPECT_TRUE(run.items.empty());
        }
        EXPECT_EQ(kt::ListTree(profile), (std::vector<std::string>{"Documents\\", "Documents\\letter.txt", "ntuser.dat"}));
    }
}

// Read whole from UserPath.ini and walked on extended paths: the folder and
// what is in it lie past 259 characters.
TEST_F(TempFolder, RecordedFolderPastTheHostBuffersIsCleaned) {
    std::wstring deep = kt::LibraryPath(Folder("long"));
    while (kt::ShownPath(deep).size() < 300) deep += L"\\folder_of_twenty__";
    ASSERT_TRUE(kt::MakeFoldersW(deep + L"\\sub"));
    ASSERT_TRUE(kt::WriteFileW(deep + L"\\a.tmp", "a"));
    ASSERT_TRUE(kt::WriteFileW(deep + L"\\sub\\b.tmp", "b"));
    const std::string shown = kt::Narrow(kt::ShownPath(deep));
    WriteUserPath(shown);
    const CleanRun run = RunScenario("CleanTemp", {"set:TEMP=" + Folder("B")});
    EXPECT_EQ(run.result, "0");
    EXPECT_EQ(run.lines, std::vector<std::string>{"DeleteLocalUserTmpFiles2:" + shown + "\\*.*"});
    EXPECT_TRUE(kt::ExistsW(deep));
    EXPECT_EQ(kt::ListTreeW(deep), std::vector<std::wstring>{});
    // Each file reported, its path cut to the host's 260 bytes.
    EXPECT_EQ(run.items, (std::vector<std::string>{shown.substr(0, 259), shown.substr(0, 259)}));
    EXPECT_EQ(kt::ListTree(Folder("B")), FullTree());
    kt::RemoveTreeW(kt::LibraryPath(Folder("long")));
}

TEST_F(TempFolder, RecordsReportPathOnly) {
    WriteUserPath(Folder("A"));
    ASSERT_TRUE(kt::WriteFileBytes(Folder("A") + "\\sized.bin", std::string(1000, 's')));
    const CleanRun run = RunScenario("CleanTemp", {});
    const std::string record = "item:|" + Folder("A") + "\\sized.bin|0";
    const std::size_t at = run.child.output.find(record);
    ASSERT_NE(at, std::string::npos) << run.child.output;
    EXPECT_TRUE(run.child.output[at + record.size()] == '\r' || run.child.output[at + record.size()] == '\n');
}

TEST_F(TempFolder, LinkToAFolderOutsideIsNotFollowed) {
    const std::string a = Folder("A");
    ASSERT_TRUE(kt::MakeDirectoryLink(a + "\\link", Folder("canary")));
    ASSERT_TRUE(kt::MakeDirectoryLink(a + "\\sub\\deeplink", Folder("canary")));
    WriteUserPath(a);
    const CleanRun run = RunScenario("CleanTemp", {});
    EXPECT_EQ(run.result, "0");
    for (const std::string& item : run.items) EXPECT_EQ(item.find("link"), std::string::npos) << item;
    // The files are gone; a link is removed as a link where the platform can
    // (Wine cannot), and then the folder that holds it stays as well.
    for (const std::string& left : kt::ListTree(a)) {
        EXPECT_TRUE(left == "link\\" || left == "sub\\" || left == "sub\\deeplink\\") << left;
    }
    EXPECT_EQ(kt::ReadFileOrEmpty(Folder("canary") + "\\keep.txt"), "keep.txt");
}

TEST_F(TempFolder, CallbackStopsTheCleaning) {
    WriteUserPath(Folder("A"));
    const CleanRun run = RunScenario("CleanTemp", {"stop:\\deep\\d.tmp"});
    EXPECT_EQ(run.result, "0");  // a stop is no failure
    EXPECT_TRUE(kt::FileExists(Folder("A") + "\\sub\\deep\\d.tmp"));
    for (const std::string& entry : TreeEntries()) {
        if (entry.back() == '\\') continue;
        const std::string path = Folder("A") + "\\" + entry;
        const bool seen = std::find(run.items.begin(), run.items.end(), path) != run.items.end();
        // Seen and deleted, or not reached and kept; the stopping file stays.
        EXPECT_EQ(kt::FileExists(path), !seen || entry == "sub\\deep\\d.tmp") << entry;
    }
}

TEST_F(TempFolder, RootsRelativeFoldersProfileAndWindowsAreNeverCleaned) {
    char windows[MAX_PATH] = {};
    ASSERT_NE(::GetWindowsDirectoryA(windows, sizeof windows), 0u);
    char profile[MAX_PATH] = {};
    ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, profile, CSIDL_PROFILE, FALSE));
    struct Case {
        std::string folder;
        bool recorded;    // in UserPath.ini, else in TEMP
        std::string cwd;  // the host's current folder ("": the sandbox)
    };
    const Case cases[] = {
        {"C:\\", true, ""},
        {"C:", true, ""},
        {"c:/", true, ""},
        {"C:\\windows\\..", true, ""},
        {"\\", true, ""},
        {"\\\\?\\C:\\", true, ""},
        {".", true, "C:\\"},      // relative, and the current folder is a root
        {"..\\..", true, "C:\\users"},
        {"C:\\", false, ""},
        {"C:", false, ""},
        {windows, true, ""},
        {std::string(windows) + "\\", false, ""},
        {profile, true, ""},
        {profile, false, ""},
        // Relative folders would be cleaned below the current directory,
        // here the temporary folder B itself.
        {"B", true, ""},
        {".\\B", false, ""},
        {Folder("B").substr(0, 2) + "B", true, ""},  // "C:B": the drive's current folder
        {Folder("B").substr(2), false, ""},          // "\...\B": the current drive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + (c.recorded ? " recorded" : " in TEMP") + " cwd " + c.cwd);
        ::DeleteFileA((sandbox_ / "UserPath.ini").c_str());
        std::vector<std::string> env = {"probe", "set:TMP=" + Folder("C")};
        if (c.recorded) {
            WriteUserPath(c.folder);
            env.push_back("set:TEMP=" + Folder("B"));
        } else {
            env.push_back("set:TEMP=" + c.folder);
        }
        const CleanRun run = RunScenario("CleanTemp", env, c.cwd);
        EXPECT_EQ(run.result, "0");
        EXPECT_TRUE(run.items.empty()) << run.child.output;
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), "DeleteLocalUserTmpFiles not a temporary folder, left alone:" + c.folder);
        for (const std::string& line : run.lines) EXPECT_NE(line.rfind("DeleteLocalUserTmpFiles2:", 0), 0u) << line;
        EXPECT_EQ(kt::ListTree(Folder("B")), FullTree());
    }
}

std::string RecordedValue(const std::string& ini) {
    char value[260] = {};
    ::GetPrivateProfileStringA("Path", "TEMP", "<none>", value, sizeof value, ini.c_str());
    return value;
}

TEST_F(TempFolder, SaveUserPathCfgRecordsTheLookedUpFolder) {
    const std::string b = Folder("B"), c = Folder("C"), profile = Folder("profile");
    ASSERT_TRUE(kt::MakeFolders(profile));
    struct Case {
        const char* label;
        std::vector<std::string> env;
        std::string recorded;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"TEMP", {"set:TEMP=" + b, "set:TMP=" + c}, b, {"SaveUserPathCfg TEMP:" + b}},
        {"TEMP as it stands", {"set:TEMP=" + b + "\\", "set:TMP=" + c}, b + "\\", {"SaveUserPathCfg TEMP:" + b + "\\"}},
        {"TEMP unset: TMP", {"unset:TEMP", "set:TMP=" + c}, c, {"SaveUserPathCfg TEMP:", "SaveUserPathCfg TMP:" + c}},
        {"neither: the system's path", {"unset:TEMP", "unset:TMP", "set:USERPROFILE=" + profile}, profile + "\\",
         {"SaveUserPathCfg TEMP:", "SaveUserPathCfg TMP:", "SaveUserPathCfg GetTempPath:" + profile + "\\"}},
    };
    const std::string ini = sandbox_ / "UserPath.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ::DeleteFileA(ini.c_str());
        const CleanRun run = RunScenario("SaveTempPath", c.env);
        EXPECT_EQ(run.result, "0x00000000");
        EXPECT_EQ(run.lines, c.lines);
        EXPECT_EQ(RecordedValue(ini), c.recorded);
    }

    // An existing file keeps everything else; the value is replaced.
    ASSERT_TRUE(kt::WriteFileBytes(ini, "[Other]\r\nx=1\r\n[Path]\r\nTEMP=C:\\old\r\nmore=2\r\n"));
    EXPECT_EQ(RunScenario("SaveTempPath", {"set:TEMP=" + b}).result, "0x00000000");
    EXPECT_EQ(RecordedValue(ini), b);
    char other[16] = {};
    ::GetPrivateProfileStringA("Other", "x", "", other, sizeof other, ini.c_str());
    EXPECT_STREQ(other, "1");
    ::GetPrivateProfileStringA("Path", "more", "", other, sizeof other, ini.c_str());
    EXPECT_STREQ(other, "2");
}

TEST_F(TempFolder, SaveUserPathCfgReportsAFileThatCannotBeWritten) {
    // A folder in the place of the file: the profile write must fail.
    ASSERT_TRUE(kt::MakeFolders(sandbox_ / "UserPath.ini"));
    const CleanRun run = RunScenario("SaveTempPath", {"set:TEMP=" + Folder("B")});
    EXPECT_EQ(run.result, "0x12C4A001");
    EXPECT_EQ(run.lines, std::vector<std::string>{"SaveUserPathCfg TEMP:" + Folder("B")});
}

TEST_F(TempFolder, RecordedFolderIsCleanedUnderAnotherEnvironment) {
    EXPECT_EQ(RunScenario("SaveTempPath", {"set:TEMP=" + Folder("A")}).result, "0x00000000");
    const CleanRun run = RunScenario("CleanTemp", {"set:TEMP=" + Folder("B"), "set:TMP=" + Folder("C")});
    EXPECT_EQ(run.lines, std::vector<std::string>{"DeleteLocalUserTmpFiles2:" + Folder("A") + "\\*.*"});
    EXPECT_TRUE(kt::ListTree(Folder("A")).empty());
    EXPECT_EQ(kt::ListTree(Folder("B")), FullTree());
    EXPECT_EQ(kt::ListTree(Folder("C")), FullTree());
}

}  // namespace
