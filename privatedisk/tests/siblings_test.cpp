// The sibling programs on their own: the launchers, the drive helper and the
// folder opener, as the library and a user start them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <shlobj.h>

#include "frame/win_handle.h"
#include "privatedisk/tests/disk_sandbox.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/system_kind.h"
#include "tests/support/wide_files.h"

namespace kt::disk {
namespace {

using Lines = std::vector<std::string>;

// Each launcher on its own; the 64-bit one only where a 64-bit Windows
// can start it.
class Launcher : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "Plainrun64.exe") KT_SKIP_UNLESS_64_BIT_SYSTEM("Plainrun64.exe");
    }
};

bool RunsElevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    const kestrune::UniqueKernelHandle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return ::GetTokenInformation(owned.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

// The machine field of a program's PE header, 0 when it has none.
unsigned Machine(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, &bytes) || bytes.size() < 0x40) return 0;
    const auto header = static_cast<std::size_t>(static_cast<unsigned char>(bytes[0x3C]) |
                                                 static_cast<unsigned char>(bytes[0x3D]) << 8);
    if (header + 6 > bytes.size() || bytes.compare(header, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return static_cast<unsigned char>(bytes[header + 4]) | static_cast<unsigned char>(bytes[header + 5]) << 8;
}

std::string SearchPath() {
    std::vector<char> buffer(32768);
    const DWORD n = ::GetEnvironmentVariableA("PATH", buffer.data(), static_cast<DWORD>(buffer.size()));
    return n < buffer.size() ? std::string(buffer.data(), n) : std::string();
}

// Kestrune.dll and the genuine Cloakra.dll in a folder of their own (found
// through PATH), the host elsewhere, and a hiding library planted beside the
// host, in its current directory and on PATH before the library's folder:
// only the one beside the library is ever loaded, and without it the
// library does not load at all.
TEST(Cloakra, OnlyTheOneBesideTheLibraryIsLoaded) {
    struct Case {
        const char* name;
        bool besideTheLibrary;
        bool plantedBesideTheHost;
    };
    const Case cases[] = {
        {"planted beside the host, in the current directory and on PATH", true, true},
        {"planted in the current directory and on PATH", true, false},
        {"absent beside the library", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool besideTheLibrary = c.besideTheLibrary;
        DiskSandbox sandbox({.launchers = false, .helper = false, .standInCloakra = c.plantedBesideTheHost});
        if (!c.plantedBesideTheHost) {
            ASSERT_TRUE(::DeleteFileA((sandbox / "Cloakra.dll").c_str()));
        }
        const std::string library = sandbox / "library";
        const std::string cwd = sandbox / "cwd";
        const std::string path = sandbox / "on path";
        for (const std::string& folder : {library, cwd, path}) {
            ASSERT_TRUE(MakeFolders(folder));
        }
        ASSERT_TRUE(::MoveFileA((sandbox / "Kestrune.dll").c_str(), (library + "\\Kestrune.dll").c_str()));
        if (besideTheLibrary) {
            ASSERT_TRUE(CopyFileTo(ProgramFolder() + "Cloakra.dll", library + "\\Cloakra.dll"));
        }
        for (const std::string& folder : {cwd, path}) {
            ASSERT_TRUE(CopyFileTo(ProgramFolder() + "kt_cloakra_standin.dll", folder + "\\Cloakra.dll"));
        }
        const EnvironmentGuard searchPath("PATH", path + ";" + library + ";" + SearchPath());
        // A record that names no drive starts no command: the call only hides.
        sandbox.SetUpFolder(0, "#x");
        const Call result = sandbox.Run({"UnMountDisk", "0"}, cwd);
        for (const std::string& folder : {sandbox.folder(), cwd, path}) {
            EXPECT_FALSE(FileExists(folder + "\\cloakra-calls.log")) << "loaded from " << folder;
        }
        if (besideTheLibrary) {
            EXPECT_EQ(result.code, 0u) << result.output;
            EXPECT_TRUE(IsHidden(sandbox.PrivatePath(0)));  // by the genuine one
            EXPECT_EQ(sandbox.Record(0, "driver"), "none");
        } else {
            EXPECT_EQ(result.code, 0xFFFFFFFFu) << "the host started: " << result.output;
            EXPECT_FALSE(IsHidden(sandbox.PrivatePath(0)));
            EXPECT_EQ(sandbox.Record(0, "driver"), "#x");
        }
    }
}

TEST(Plainrun, BuiltForBothSystems) {
    EXPECT_EQ(Machine(ProgramFolder() + "Plainrun.exe"), 0x014Cu);    // i386
    EXPECT_EQ(Machine(ProgramFolder() + "Plainrun64.exe"), 0x8664u);  // x86-64
    // Shipped beside the library.
    for (const char* file : {"Plainrun.exe", "Plainrun64.exe", "OmbrelHelp.exe", "Dirshow.exe"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(FileExists(ProgramFolder() + "..\\dist\\" + file));
    }
}

TEST_P(Launcher, StartsTheProgramWithItsArgumentsAndWaits) {
    const char* launcher = GetParam();
    DiskSandbox sandbox;
    ASSERT_TRUE(MakeFolders(sandbox / "sub dir"));
    const std::string program = sandbox / "sub dir\\kt_host.exe";
    ASSERT_TRUE(CopyFileTo(sandbox / "kt_host.exe", program));
    ASSERT_TRUE(CopyFileTo(sandbox / "Kestrune.dll", sandbox / "sub dir\\Kestrune.dll"));
    ASSERT_TRUE(CopyFileTo(sandbox / "Cloakra.dll", sandbox / "sub dir\\Cloakra.dll"));
    const std::string arguments = "--kt-scenario WriteCommandLine 7 \"two words\" a|b";
    struct Case {
        const char* name;
        std::string parameter;
    };
    const Case cases[] = {
        {"as the library passes it", "|" + program + "|" + arguments},
        {"quoted, as at a command prompt", "\"|" + program + "|" + arguments + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileA((sandbox / "sub dir\\cmdline.txt").c_str());
        const ChildResult run =
            RunCommandLine(sandbox / launcher, "\"" + (sandbox / launcher) + "\" " + c.parameter);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 7u) << run.output;  // the program's own status
        // Written before the launcher ended: it waited for the program.
        EXPECT_EQ(FileLines(sandbox / "sub dir\\cmdline.txt"), Lines{"\"" + program + "\" " + arguments});
    }
}

// Elevated, with no desktop shell to ask (a Wine prefix runs its programs
// elevated and has none), the launcher starts the program with the user's
// own token, never with its elevation.
TEST_P(Launcher, ElevatedWithoutADesktopShellStartsTheProgramNotElevated) {
    if (!RunsElevated() || ::GetShellWindow() != nullptr) {
        GTEST_SKIP() << "needs an elevated test process and no desktop shell";
    }
    const char* launcher = GetParam();
    DiskSandbox sandbox;
    const std::string parameter = "|" + (sandbox / "kt_host.exe") + "|--kt-scenario WriteElevation";
    const ChildResult run = RunCommandLine(sandbox / launcher, "\"" + (sandbox / launcher) + "\" " + parameter);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(FileLines(sandbox / "elevation.txt"), Lines{"not elevated"});
}

TEST_P(Launcher, BadParametersAndMissingPrograms) {
    const char* launcher = GetParam();
    struct Case {
        const char* parameter;
        DWORD status;
        const char* message;
    };
    const Case cases[] = {
        {"", 125, "expected one parameter |program|arguments"},
        {"C:\\windows\\system32\\cmd.exe /c exit", 125, "expected one parameter"},
        {"|", 125, "expected one parameter"},
        {"|C:\\windows\\system32\\cmd.exe", 125, "expected one parameter"},
        {"||/c exit", 125, "expected one parameter"},
        {"|C:\\windows\\system32\\cmd.exe\" /c echo x > C:\\owned & \"|", 125, "expected one parameter"},
        {"|C:\\nowhere\\missing.exe|x", 126, "cannot start \"C:\\nowhere\\missing.exe\""},
        {"|C:\\windows\\system32\\..\\nowhere.exe|x", 126, "cannot start"},
    };
    DiskSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const ChildResult run =
            RunCommandLine(sandbox / launcher, std::string(launcher) + " " + c.parameter, sandbox / "temp");
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(FileExists("C:\\owned"));
}

// A program named by a relative path would be the one of the launcher's
// current folder: only a full path is started.
TEST_P(Launcher, StartsNoProgramOfItsCurrentFolder) {
    const char* launcher = GetParam();
    DiskSandbox sandbox;
    const std::string cwd = sandbox / "cwd";
    ASSERT_TRUE(MakeFolders(cwd + "\\sub"));
    for (const std::string& planted : {cwd + "\\cmd.exe", cwd + "\\sub\\cmd.exe"}) {
        ASSERT_TRUE(CopyFileTo(ProgramFolder() + "kt_planted.exe", planted));
    }
    for (const char* program : {"cmd.exe", ".\\cmd.exe", "sub\\cmd.exe", "C:cmd.exe", "\\cmd.exe"}) {
        SCOPED_TRACE(program);
        const ChildResult run = RunCommandLine(sandbox / launcher,
                                               std::string(launcher) + " |" + program + "|/c echo x", cwd);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 125u) << run.output;
        EXPECT_NE(run.output.find("expected one parameter"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(FileExists(cwd + "\\planted.log")) << ReadFileOrEmpty(cwd + "\\planted.log");
    EXPECT_FALSE(FileExists(cwd + "\\sub\\planted.log"));
}

INSTANTIATE_TEST_SUITE_P(Plainrun, Launcher, ::testing::Values("Plainrun.exe", "Plainrun64.exe"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST(OmbrelHelp, EnumDrivesWritesTheLettersInUse) {
    DiskSandbox sandbox;
    ASSERT_TRUE(MakeFolders(sandbox / "target"));
    ASSERT_TRUE(::DefineDosDeviceA(0, "M:", (sandbox / "target").c_str()));
    const std::string file = sandbox / "temp\\EnumDrives.ini";
    for (const char* argument : {"EnumDrives", "enumdrives", "\"EnumDrives\""}) {
        SCOPED_TRACE(argument);
        ::DeleteFileA(file.c_str());
        const ChildResult run = RunCommandLine(sandbox / "OmbrelHelp.exe", std::string("OmbrelHelp ") + argument);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(ReadFileOrEmpty(file), "[EnumDrives]\r\ndriver=CMZ\r\n");
    }
}

// The temporary folder in wide form: one the code page cannot spell holds
// the answer, as the library reads it; nothing is written anywhere else.
TEST(OmbrelHelp, EnumDrivesInATemporaryFolderOfAnyName) {
    DiskSandbox sandbox;
    const std::wstring temp = LibraryPath(sandbox / "temp") + L"\\\u03A9\u65E5";
    ASSERT_TRUE(MakeFoldersW(temp));
    const WideEnvironmentGuard tmp(L"TMP", ShownPath(temp));
    const WideEnvironmentGuard temp2(L"TEMP", ShownPath(temp));
    const ChildResult run =
        RunCommandLine(sandbox / "OmbrelHelp.exe", "OmbrelHelp EnumDrives", sandbox / "temp");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(ReadFileW(temp + L"\\EnumDrives.ini"), "[EnumDrives]\r\ndriver=CZ\r\n");
    EXPECT_FALSE(FileExists(sandbox / "temp\\EnumDrives.ini"));
    EXPECT_FALSE(FileExists(sandbox / "EnumDrives.ini"));
}

TEST(OmbrelHelp, BadArguments) {
    DiskSandbox sandbox;
    for (const char* arguments : {"", "Enum", "EnumDrives UnmountDisk", "/?"}) {
        SCOPED_TRACE(arguments);
        const ChildResult run = RunCommandLine(sandbox / "OmbrelHelp.exe", std::string("OmbrelHelp ") + arguments);
        EXPECT_EQ(run.exitCode, 2u);
        EXPECT_NE(run.output.find("usage: OmbrelHelp EnumDrives | UnmountDisk"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(FileExists(sandbox / "temp\\EnumDrives.ini"));
}

TEST(OmbrelHelp, UnmountDiskBringsEveryFolderBackToItsStoredState) {
    DiskSandbox sandbox;
    sandbox.SetUpFolder(0, "M:");  // still mapped to its folder
    sandbox.SetUpFolder(1, "Q:");  // the mapping is gone (a new session)
    sandbox.SetUpFolder(2, "N:");  // the letter now names another folder
    sandbox.SetUpFolder(3);        // stored, but visible
    ASSERT_TRUE(MakeFolders(sandbox / "other"));
    ASSERT_TRUE(::DefineDosDeviceA(0, "M:", sandbox.PrivatePath(0).c_str()));
    ASSERT_TRUE(::DefineDosDeviceA(0, "N:", (sandbox / "other").c_str()));

    // Started at log-on from the Run value, in whatever current directory.
    const ChildResult run = RunCommandLine(sandbox / "OmbrelHelp.exe",
                                           "\"" + (sandbox / "OmbrelHelp.exe") + "\" UnmountDisk", sandbox / "temp");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(sandbox.SubstCalls(), Lines{"M: /d"});
    EXPECT_EQ(MappingOf('M'), "");
    EXPECT_EQ(MappingOf('N'), "\\??\\" + (sandbox / "other"));
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(sandbox.Record(index, "driver"), "none");
        EXPECT_TRUE(IsHidden(sandbox.PrivatePath(index)));
    }
    EXPECT_EQ(sandbox.Record(4, "path"), "<absent>");
    EXPECT_FALSE(FolderExists(sandbox.PrivatePath(4)));
}

TEST(OmbrelHelp, UnmountDiskLeavesARecordedPathItMayNotActOnAlone) {
    DiskSandbox sandbox;
    const std::string desktop = KnownFolder(CSIDL_DESKTOPDIRECTORY);
    ASSERT_FALSE(desktop.empty());
    sandbox.WriteRecord(0, "path", desktop.c_str());
    sandbox.WriteRecord(0, "driver", "M:");
    sandbox.WriteRecord(1, "path", (sandbox.Documents() + "\\..\\PVF_up").c_str());
    sandbox.WriteRecord(1, "driver", "none");
    sandbox.SetUpFolder(2, "none");  // a folder of its own, made visible
    ASSERT_TRUE(MakeFolders(sandbox / "PVF_up"));
    ASSERT_TRUE(::DefineDosDeviceA(0, "M:", desktop.c_str()));
    const ChildResult run = RunCommandLine(sandbox / "OmbrelHelp.exe",
                                           "\"" + (sandbox / "OmbrelHelp.exe") + "\" UnmountDisk", sandbox / "temp");
    ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, "M:", nullptr);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("the recorded path of PVF_MyDocument is not used"), std::string::npos) << run.output;
    EXPECT_TRUE(sandbox.SubstCalls().empty());  // the Desktop's drive stays
    EXPECT_FALSE(IsHidden(desktop));
    EXPECT_FALSE(IsHidden(sandbox / "PVF_up"));
    EXPECT_EQ(sandbox.Record(0, "driver"), "M:");
    EXPECT_TRUE(IsHidden(sandbox.PrivatePath(2)));
}

TEST(Dirshow, OpensThePathItIsGiven) {
    DiskSandbox sandbox;
    const RecordingFileType fileType(sandbox);
    const std::string target = sandbox / "my files\\a b.ktshow";
    ASSERT_TRUE(MakeFolders(sandbox / "my files"));
    ASSERT_TRUE(WriteFileBytes(target, "x"));
    for (const std::string& argument : {target, "\"" + target + "\"", "  " + target + "  "}) {
        SCOPED_TRACE(argument);
        ::DeleteFileA((sandbox / "opened.txt").c_str());
        const ChildResult run = RunCommandLine(sandbox / "Dirshow.exe", "Dirshow.exe " + argument);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        ASSERT_TRUE(WaitUntil([&] { return FileExists(sandbox / "opened.txt"); }));
        ::Sleep(100);
        EXPECT_EQ(FileLines(sandbox / "opened.txt"), Lines{target});
    }
}

TEST(Dirshow, NoPathOrOneThatCannotBeOpened) {
    DiskSandbox sandbox;
    struct Case {
        std::string arguments;
        DWORD status;
        std::string message;
    };
    const Case cases[] = {
        {"", 2, "usage: Dirshow PATH"},
        {"\"\"", 2, "usage: Dirshow PATH"},
        {sandbox / "missing.ktshow", 1, "Dirshow: cannot open \"" + (sandbox / "missing.ktshow") + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ChildResult run = RunCommandLine(sandbox / "Dirshow.exe", "Dirshow.exe " + c.arguments);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace kt::disk
