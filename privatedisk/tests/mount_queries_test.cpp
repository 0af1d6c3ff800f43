// The host's queries about the private folders, opening a folder for the
// user without elevation, and the start flag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "privatedisk/tests/disk_sandbox.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/text_lines.h"
#include "tests/support/registry.h"

namespace kt::disk {
namespace {

TEST(GetMountDiskLetter, FirstCharacterOfAMappedRecord) {
    struct Case {
        const char* driver;  // null: no section
        const char* index;
        unsigned code;
        const char* letter;  // "#": untouched
    };
    const Case cases[] = {
        {"H:", "1", 0, "H"},
        {"k:", "1", 0, "k"},
        {"none", "1", 0x08FAA001, "#"},
        {"NONE", "1", 0x08FAA001, "#"},
        // A record that names no drive letter reads as not mapped, as the
        // mapping functions read it.
        {"1:", "1", 0x08FAA001, "#"},
        {"#x", "1", 0x08FAA001, "#"},
        {":", "1", 0x08FAA001, "#"},
        {"", "1", 0x08F9A001, "#"},
        {nullptr, "1", 0x08F9A001, "#"},
        {"H:", "5", 0x08F1A002, "#"},
        {"H:", "-1", 0x08F1A002, "#"},
    };
    DiskSandbox sandbox({.launchers = false, .helper = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(no section)") + " index " + c.index);
        ::DeleteFileA(sandbox.MountFile().c_str());
        if (c.driver != nullptr) sandbox.WriteRecord(1, "driver", c.driver);
        const Call call = sandbox.Run({"GetMountDiskLetter", c.index});
        EXPECT_EQ(call.code, c.code) << call.output;
        EXPECT_EQ(call.part(0), c.letter);
    }
    sandbox.WriteRecord(1, "driver", "H:");
    EXPECT_EQ(sandbox.Run({"GetMountDiskLetter", "1", "(null)"}).code, 0x08F1A002u);
}

TEST(GetMountDiskPath, CopiesThePathIntoAClearedBuffer) {
    DiskSandbox sandbox({.launchers = false, .helper = false});
    const std::string longest = "C:\\" + std::string(256, 'p');  // 259 characters
    sandbox.WriteRecord(0, "path", "C:\\Data\\PVF_MyDocument");
    sandbox.WriteRecord(2, "path", longest.c_str());
    sandbox.WriteRecord(3, "path", (longest + "beyond").c_str());
    sandbox.WriteRecord(4, "driver", "none");
    struct Case {
        const char* index;
        unsigned code;
        std::string path;
    };
    const Case cases[] = {
        {"0", 0, "C:\\Data\\PVF_MyDocument"},
        {"2", 0, longest},
        {"3", 0, longest},  // a reader keeps 259 characters
        {"4", 0x0924A001, ""},
        {"1", 0x0924A001, ""},
        {"9", 0x091CA002, ""},
        {"-1", 0x091CA002, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Call call = sandbox.Run({"GetMountDiskPath", c.index});
        EXPECT_EQ(call.code, c.code) << call.output;
        EXPECT_EQ(call.part(0), c.path);
        EXPECT_EQ(call.part(1), "clean");    // nothing past 260 bytes
        EXPECT_EQ(call.part(2), "cleared");  // every byte after the text is 0
    }
    // The absent buffer is looked at before the index.
    EXPECT_EQ(sandbox.Run({"GetMountDiskPath", "9", "(null)"}).code, 0x0902A002u);
    EXPECT_EQ(sandbox.Run({"GetMountDiskPath", "0", "(null)"}).code, 0x0902A002u);
}

TEST(ShellExecuteNonElevated, OpensTheTargetForTheUser) {
    struct Case {
        const char* name;
        DiskOptions options;
    };
    const Case cases[] = {
        {"through the launcher and Dirshow", {}},
        {"directly on Windows XP",
         {.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        if (c.options.version != nullptr) ::DeleteFileA((sandbox / "Dirshow.exe").c_str());
        const RecordingFileType fileType(sandbox);
        const std::string target = sandbox / "my files\\a b.ktshow";
        ASSERT_TRUE(MakeFolders(sandbox / "my files"));
        ASSERT_TRUE(WriteFileBytes(target, "x"));
        const Call call = sandbox.Run({"ShellExecuteNonElevated", target});
        EXPECT_EQ(call.code, 0u) << call.output;
        ASSERT_TRUE(WaitUntil([&] { return FileExists(sandbox / "opened.txt"); }));
        ::Sleep(200);
        EXPECT_EQ(FileLines(sandbox / "opened.txt"), std::vector<std::string>{target});
    }
}

TEST(ShellExecuteNonElevated, TargetStaysOnePath) {
    // Through the launcher the target reaches Dirshow as its whole command
    // line: a quote in it cannot start further arguments of Dirshow's or of
    // the launcher's.
    DiskSandbox sandbox;
    const RecordingFileType fileType(sandbox);
    ASSERT_TRUE(WriteFileBytes(sandbox / "a.ktshow", "x"));
    const char* targets[] = {
        "\" --kt-scenario WriteCommandLine",
        "a.ktshow\" \"|C:\\windows\\system32\\cmd.exe|/c echo x > C:\\owned",
        "|C:\\windows\\system32\\cmd.exe|/c echo x > C:\\owned",
    };
    for (const char* tail : targets) {
        SCOPED_TRACE(tail);
        const std::string target = sandbox / tail;
        EXPECT_EQ(sandbox.Run({"ShellExecuteNonElevated", target}).code, 0u);  // Dirshow's status is not looked at
    }
    ::Sleep(500);
    EXPECT_FALSE(FileExists(sandbox / "opened.txt"));
    EXPECT_FALSE(FileExists(sandbox / "cmdline.txt"));
    EXPECT_FALSE(FileExists("C:\\owned"));
}

TEST(ShellExecuteNonElevated, RefusalsAndAMissingLauncher) {
    const DiskOptions xp{.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false};
    for (const DiskOptions& options : {DiskOptions{}, xp}) {
        SCOPED_TRACE(options.hostName);
        DiskSandbox sandbox(options);
        const RecordingFileType fileType(sandbox);
        // Files that would be opened, at paths of 259 and 260 characters.
        const std::string folder = sandbox / "long";
        ASSERT_TRUE(MakeFolders(folder));
        const auto fileOfLength = [&](std::size_t length) {
            const std::size_t extension = std::strlen(RecordingFileType::kExtension);
            return folder + "\\" + std::string(length - folder.size() - 1 - extension, 'x') +
                   RecordingFileType::kExtension;
        };
        const std::string longest = fileOfLength(259);
        const std::string overlong = fileOfLength(260);
        ASSERT_TRUE(WriteFileBytes(longest, "x"));
        ASSERT_TRUE(WriteFileBytes(overlong, "x"));
        for (const std::string& target : {std::string("(null)"), std::string(""), std::string(260, 'x'), overlong}) {
            SCOPED_TRACE(target.size());
            EXPECT_EQ(sandbox.Run({"ShellExecuteNonElevated", target}).code, 0x0954A002u);
        }
        ::Sleep(500);
        EXPECT_FALSE(FileExists(sandbox / "opened.txt")) << "refused before anything was started";
        // 259 characters are taken (Wine's shell itself opens no path past
        // 255, so only the result shows it).
        EXPECT_EQ(sandbox.Run({"ShellExecuteNonElevated", longest}).code, 0u);
        // On Windows XP the shell's own result is not looked at.
        EXPECT_EQ(sandbox.Run({"ShellExecuteNonElevated", sandbox / "missing.ktshow"}).code, 0u);
    }
    DiskSandbox noLauncher({.launchers = false});
    EXPECT_EQ(noLauncher.Run({"ShellExecuteNonElevated", noLauncher.folder()}).code, 0x0954A001u);
}

TEST(UnmountDiskFlag, SetWritesTheStartFlag) {
    DiskSandbox sandbox({.launchers = false, .helper = false});
    const std::string product = sandbox / "appdata\\Quenfold";
    const std::string config = product + "\\config.ini";
    ASSERT_FALSE(FolderExists(product));
    struct Case {
        const char* flag;
        const char* stored;
    };
    const Case cases[] = {{"7", "1"}, {"0", "0"}, {"-1", "1"}, {"1", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(sandbox.Run({"SetUnmountDiskFlag", c.flag}).code, 0u);
        EXPECT_EQ(ReadIni(config, "Flag", "start"), c.stored);
    }
    OpenFileHold hold(config, 0);
    ASSERT_TRUE(hold.ok());
    EXPECT_EQ(sandbox.Run({"SetUnmountDiskFlag", "0"}).code, 0x0971A001u);
}

// config.ini, a link to a file elsewhere planted in the user's application
// data: the start flag is never written into the file the link leads to
// (removed as itself the flag is written; where the platform cannot remove
// the link, as Wine, the write fails).
TEST(UnmountDiskFlag, NeverWrittenThroughALinkInItsPlace) {
    DiskSandbox sandbox({.launchers = false, .helper = false});
    const std::string config = sandbox / "appdata\\Quenfold\\config.ini";
    const std::string target = sandbox / "outside.ini";
    const std::string content = "[Flag]\r\nstart=1\r\n";
    ASSERT_TRUE(MakeFolders(sandbox / "appdata\\Quenfold"));
    ASSERT_TRUE(WriteFileBytes(target, content));
    ASSERT_TRUE(MakeDirectoryLink(config, target));
    const std::vector<std::string> calls[] = {
        {"SetUnmountDiskFlag", "0"}, {"SetUnmountDiskFlag", "1"}, {"CheckUnmountDisk"}};
    for (const std::vector<std::string>& call : calls) {
        SCOPED_TRACE(call[0]);
        const unsigned code = sandbox.Run(call).code;
        EXPECT_TRUE(code == 0 || code == 0x0971A001u) << std::hex << code;
        EXPECT_EQ(ReadFileOrEmpty(target), content);
    }
    const std::string unixLink = UnixPath(config);
    if (!unixLink.empty()) StartUnix({"/bin/rm", "-f", unixLink});
}

TEST(UnmountDiskFlag, ApplicationDataFolderThatCannotBeHad) {
    DiskSandbox sandbox({.launchers = false, .helper = false});
    // On a drive that does not exist it can be neither found nor created.
    ShellFolderRedirect nowhere("AppData", "Q:\\nowhere\\appdata");
    EXPECT_EQ(sandbox.Run({"SetUnmountDiskFlag", "1"}).code, 0x0964A001u);
    EXPECT_EQ(sandbox.Run({"CheckUnmountDisk"}).code, 0x097AA001u);
}

TEST(UnmountDiskFlag, CheckResetsMappedRecordsOnce) {
    struct Case {
        const char* start;  // null: no config.ini
        unsigned code;
        bool reset;
        const char* startAfter;
    };
    const Case cases[] = {
        {"1", 0, true, "0"},
        {"0", 0, false, "0"},
        {"yes", 0, false, "yes"},
        {"", 0x0982A001, false, ""},
        {nullptr, 0x0982A001, false, "<absent>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start ? c.start : "(no config.ini)");
        DiskSandbox sandbox({.launchers = false, .helper = false});
        const std::string config = sandbox / "appdata\\Quenfold\\config.ini";
        if (c.start != nullptr) {
            ASSERT_TRUE(MakeFolders(sandbox / "appdata\\Quenfold"));
            ::WritePrivateProfileStringA("Flag", "start", c.start, config.c_str());
        }
        // Two folders left mapped by an earlier session, one of them without
        // a path; two stored (one of them visible), one not set up.
        sandbox.SetUpFolder(0, "H:");
        sandbox.SetUpFolder(2, "j:");
        sandbox.WriteRecord(3, "driver", "K:");
        sandbox.SetUpFolder(1);
        sandbox.SetUpFolder(4);
        ASSERT_TRUE(::SetFileAttributesA(sandbox.PrivatePath(1).c_str(), FILE_ATTRIBUTE_HIDDEN));

        const Call call = sandbox.Run({"CheckUnmountDisk"});
        EXPECT_EQ(call.code, c.code) << call.output;
        EXPECT_EQ(ReadIni(config, "Flag", "start"), c.startAfter);
        EXPECT_EQ(sandbox.Record(0, "driver"), c.reset ? "none" : "H:");
        EXPECT_EQ(sandbox.Record(2, "driver"), c.reset ? "none" : "j:");
        EXPECT_EQ(IsHidden(sandbox.PrivatePath(0)), c.reset);
        EXPECT_EQ(IsHidden(sandbox.PrivatePath(2)), c.reset);
        EXPECT_EQ(sandbox.Record(3, "driver"), "K:");  // no path: nothing to reset
        // Stored folders are left as they are.
        EXPECT_TRUE(IsHidden(sandbox.PrivatePath(1)));
        EXPECT_FALSE(IsHidden(sandbox.PrivatePath(4)));
        EXPECT_EQ(sandbox.Record(4, "driver"), "none");
        // The mappings themselves are not touched.
        EXPECT_TRUE(sandbox.SubstCalls().empty());
    }
}

}  // namespace
}  // namespace kt::disk
