// The letters in use and the free letters: the drive helper through the
// launcher on Windows 7, the platform's drive list on Windows XP.
#include <gtest/gtest.h>

#include <string>

#include "privatedisk/drive_query.h"
#include "privatedisk/tests/disk_sandbox.h"
#include "tests/support/files.h"
#include "tests/support/system_kind.h"
#include "tests/support/wide_files.h"

namespace kt::disk {
namespace {

constexpr char kAllLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kAllButSystem[] = "ABDEFGHIJKLMNOPQRSTUVWXY";  // without Wine's C: and Z:

std::string ReadAnswer(const DiskSandbox& sandbox) {
    char buffer[64] = {};
    ::GetPrivateProfileStringA("EnumDrives", "driver", "<absent>", buffer, sizeof buffer,
                               (sandbox / "temp\\EnumDrives.ini").c_str());
    return buffer;
}

TEST(DriveLetters, AnswerOfTheDriveHelperThroughTheLauncher) {
    struct Case {
        const char* answer;
        const char* used;
        const char* free;
    };
    const Case cases[] = {
        {"CDH", "CDH", "ABEFGIJKLMNOPQRSTUVWXYZ"},
        {"cd", "cd", kAllLetters},  // lower case removes no free letter
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", kAllLetters, ""},  // 26 characters are kept
        {"Z", "Z", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        DiskSandbox sandbox({.answer = c.answer});
        const Call used = sandbox.Run({"GetUsingDrive"});
        EXPECT_EQ(used.code, 0u) << used.output;
        EXPECT_EQ(used.part(0), c.used);
        EXPECT_EQ(used.part(1), "clean");  // nothing past the 27 bytes
        const Call free = sandbox.Run({"GetUnUseDrive"});
        EXPECT_EQ(free.code, 0u) << free.output;
        EXPECT_EQ(free.part(0), c.free);
        EXPECT_EQ(free.part(1), "clean");
        // Started by the launcher with its full path and the one argument.
        const std::string started = "\"" + (sandbox / "OmbrelHelp.exe") + "\" EnumDrives";
        EXPECT_EQ(FileLines(sandbox / "kt_drive_helper.log"), (std::vector<std::string>{started, started}));
    }
}

TEST(DriveLetters, NoAnswerAndNoLauncher) {
    struct Case {
        const char* name;
        DiskOptions options;
        unsigned code;
        const char* answerLeft;  // in EnumDrives.ini afterwards
    };
    const Case cases[] = {
        {"helper answers nothing", {.silentHelper = true}, 0x09E7A001, "none"},
        {"no launcher", {.launchers = false, .silentHelper = true}, 0x09DDA001, "none"},
        {"no drive helper", {.helper = false}, 0x09E7A001, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        // An answer of an earlier query must not count for this one.
        ::WritePrivateProfileStringA("EnumDrives", "driver", "QRS", (sandbox / "temp\\EnumDrives.ini").c_str());
        const DWORD start = ::GetTickCount();
        const Call used = sandbox.Run({"GetUsingDrive"});
        EXPECT_EQ(used.code, c.code) << used.output;
        EXPECT_EQ(used.part(0), "(untouched)");
        if (c.code == 0x09E7A001) {
            EXPECT_GE(::GetTickCount() - start, 500u);  // the pause before the reads
        }
        EXPECT_EQ(ReadAnswer(sandbox), c.answerLeft);
        // Nothing learnt from the helper: the drives the system lists (Wine's
        // C: and Z:) are still never offered.
        const Call free = sandbox.Run({"GetUnUseDrive"});
        EXPECT_EQ(free.code, 0u);
        EXPECT_EQ(free.part(0), kAllButSystem);
    }
}

// The temporary folder is found in wide form by the library and the helper
// alike: one the code page cannot spell holds the answer, and no
// EnumDrives.ini is ever made in the current directory.
TEST(DriveLetters, TemporaryFolderOfAnyName) {
    DiskSandbox sandbox;
    const std::wstring temp = LibraryPath(sandbox / "temp") + L"\\\u03A9\u65E5";
    ASSERT_TRUE(MakeFoldersW(temp));
    const WideEnvironmentGuard tmp(L"TMP", ShownPath(temp));
    const WideEnvironmentGuard temp2(L"TEMP", ShownPath(temp));
    const Call used = sandbox.Run({"GetUsingDrive"});
    EXPECT_EQ(used.code, 0u) << used.output;
    EXPECT_EQ(used.part(0), "CZ");
    EXPECT_EQ(ReadFileW(temp + L"\\EnumDrives.ini"), "[EnumDrives]\r\ndriver=CZ\r\n");
    EXPECT_FALSE(FileExists(sandbox / "EnumDrives.ini"));
    EXPECT_FALSE(FileExists(sandbox / "temp\\EnumDrives.ini"));
}

TEST(DriveLetters, RealDriveHelperSeesTheMappedDrives) {
    DiskSandbox sandbox;
    ASSERT_TRUE(MakeFolders(sandbox / "target"));
    ASSERT_TRUE(::DefineDosDeviceA(0, "M:", (sandbox / "target").c_str()));
    const Call used = sandbox.Run({"GetUsingDrive"});
    EXPECT_EQ(used.code, 0u) << used.output;
    EXPECT_EQ(used.part(0), "CMZ");  // Wine's C: and Z:, and the mapping
    EXPECT_EQ(ReadAnswer(sandbox), "CMZ");
    EXPECT_EQ(sandbox.Run({"GetUnUseDrive"}).part(0), "ABDEFGHIJKLNOPQRSTUVWXY");
}

TEST(DriveLetters, OlderSystemsTakeThePlatformsDriveList) {
    // No launcher and no drive helper: nothing is started on Windows XP.
    DiskSandbox sandbox({.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false});
    ASSERT_TRUE(MakeFolders(sandbox / "target"));
    ASSERT_TRUE(::DefineDosDeviceA(0, "A:", (sandbox / "target").c_str()));
    ASSERT_TRUE(::DefineDosDeviceA(0, "D:", (sandbox / "target").c_str()));
    const Call used = sandbox.Run({"GetUsingDrive"});
    EXPECT_EQ(used.code, 0u) << used.output;
    EXPECT_EQ(used.part(0), "ACDZ");
    EXPECT_EQ(used.part(1), "clean");
    EXPECT_EQ(sandbox.Run({"GetUnUseDrive"}).part(0), "BEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(ReadAnswer(sandbox), "<absent>");
}

// The installation's query, in the test's own process: the sibling programs
// of a folder the caller names.
TEST(DriveLetters, SiblingProgramsOfANamedFolder) {
    ScratchFolder scratch;
    const EnvironmentGuard tmp("TMP", scratch.path());
    const EnvironmentGuard temp("TEMP", scratch.path());
    const std::string answering = scratch / "answering";
    const std::string silent = scratch / "silent";
    const std::string noLauncher = scratch / "no launcher";
    for (const std::string& folder : {answering, silent, noLauncher}) {
        ASSERT_TRUE(MakeFolders(folder));
        ASSERT_TRUE(CopyFileTo(ProgramFolder() + "kt_drive_helper.exe", folder + "\\OmbrelHelp.exe"));
        if (folder != noLauncher) {
            ASSERT_TRUE(CopyFileTo(ProgramFolder() + SystemLauncher(), folder + "\\" + SystemLauncher()));
        }
    }
    ASSERT_TRUE(WriteFileBytes(answering + "\\kt_drives.txt", "ACDQ"));
    ASSERT_TRUE(WriteFileBytes(noLauncher + "\\kt_drives.txt", "ACDQ"));
    struct Case {
        std::string folder;
        unsigned code;
        const char* used;
        const char* free;
    };
    const Case cases[] = {
        {answering, 0, "ACDQ", "BEFGHIJKLMNOPRSTUVWXYZ"},
        {answering + "\\", 0, "ACDQ", "BEFGHIJKLMNOPRSTUVWXYZ"},
        {silent, 0x0A78A001, "", kAllButSystem},
        {noLauncher, 0x0A6EA001, "", kAllButSystem},
        // No folder: the host program's, here the build's, with the real helper.
        {"", 0, "CZ", "ABDEFGHIJKLMNOPQRSTUVWXY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        char used[27] = {};
        EXPECT_EQ(kestrune::privatedisk::GetUsingDriveIn(used, c.folder.c_str()), c.code);
        EXPECT_STREQ(used, c.used);
        char free[27] = {};
        EXPECT_EQ(kestrune::privatedisk::GetUnUseDriveIn(free, c.folder.c_str()), 0u);
        EXPECT_STREQ(free, c.free);
    }
    char free[27] = {};
    EXPECT_EQ(kestrune::privatedisk::GetUnUseDriveIn(free, nullptr), 0u);
    EXPECT_STREQ(free, "ABDEFGHIJKLMNOPQRSTUVWXY");
}

TEST(DriveLetters, AbsentBuffer) {
    DiskSandbox sandbox({.answer = "CZ"});
    EXPECT_EQ(sandbox.Run({"GetUsingDrive", "(null)"}).code, 0x09DDA002u);
    EXPECT_EQ(sandbox.Run({"GetUnUseDrive", "(null)"}).code, 0u);
    EXPECT_FALSE(FileExists(sandbox / "kt_drive_helper.log"));  // refused before anything was started
}

}  // namespace
}  // namespace kt::disk
