// Mapping a private folder to a drive with subst and removing the mapping,
// through the real launcher, drive helper and cmd.exe (with the stand-in
// subst.exe of the prefix), on the Windows 7 route and the Windows XP route.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <shlobj.h>

#include "privatedisk/tests/disk_sandbox.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/system_kind.h"

namespace kt::disk {
namespace {

using Lines = std::vector<std::string>;

// What the stand-in subst records for a mapping of the folder.
std::string Mapped(char letter, const std::string& folder) { return std::string(1, letter) + ": \"" + folder + "\""; }
std::string Unmapped(char letter) { return std::string(1, letter) + ": /d"; }

const DiskOptions kWindows7{};
const DiskOptions kWindowsXp{.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false};

// Both routes: the launcher's (Windows 7) and cmd.exe started directly (XP).
struct Route {
    const char* name;
    DiskOptions options;
};
const Route kBothRoutes[] = {{"Windows 7", kWindows7}, {"Windows XP", kWindowsXp}};

void ExpectMapped(const DiskSandbox& sandbox, int index, char letter, const char* label) {
    const std::string folder = sandbox.PrivatePath(index);
    EXPECT_EQ(sandbox.Record(index, "path"), folder);
    EXPECT_EQ(sandbox.Record(index, "driver"), std::string(1, letter) + ":");
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(IsHidden(folder));
    EXPECT_EQ(sandbox.SubstCalls(), Lines{Mapped(letter, folder)});
    // Wine's own Z: cannot be mapped; what subst reports is not looked at.
    if (letter != 'Z') {
        EXPECT_EQ(MappingOf(letter), "\\??\\" + folder);
    }
    EXPECT_EQ(DriveLabel(letter).value_or("<no key>"), label);
}

TEST(MountDisk, FromNothingToTheFirstFreeLetter) {
    for (const Route& c : kBothRoutes) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        const Call call = sandbox.Run({"MountDisk", "0"});
        ASSERT_EQ(call.code, 0u) << call.output;
        // Wine has C: and Z:; the documents folder is the sandbox's.
        ExpectMapped(sandbox, 0, 'D', "My Documents");
    }
}

TEST(MountDisk, LetterChosenFromTheDriveHelpersAnswer) {
    struct Case {
        const char* answer;
        char letter;  // 0: none free
    };
    const Case cases[] = {
        {"CDEFGH", 'I'},
        {"cd", 'E'},  // compared ignoring case
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 0},  // Wine's Z: is listed by the system
        {"CDEFGHIJKLMNOPQRSTUVWXYZ", 0},  // a free A: or B: does not help
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        for (const std::vector<std::string>& call : {std::vector<std::string>{"MountDisk", "4"},
                                                     std::vector<std::string>{"MountDisk2", "4", "32"}}) {
            SCOPED_TRACE(call[0]);
            DiskSandbox sandbox({.answer = c.answer});
            const Call result = sandbox.Run(call);
            if (c.letter == 0) {
                EXPECT_EQ(result.code, 0x0622A001u) << result.output;
                EXPECT_EQ(sandbox.Record(4, "driver"), "none");
                EXPECT_TRUE(sandbox.SubstCalls().empty());
                EXPECT_TRUE(IsHidden(sandbox.PrivatePath(4)));
            } else {
                EXPECT_EQ(result.code, 0u) << result.output;
                ExpectMapped(sandbox, 4, c.letter, "My Games");
            }
        }
    }
}

// A drive the helper does not know of (one that only this process's
// session has) is never chosen: the system's own list counts too.
TEST(MountDisk, LetterTheSystemListsIsPassedOver) {
    for (const char* call : {"MountDisk", "MountDisk2"}) {
        SCOPED_TRACE(call);
        DiskSandbox sandbox({.answer = "CZ"});
        ASSERT_TRUE(MakeFolders(sandbox / "target"));
        ASSERT_TRUE(::DefineDosDeviceA(0, "D:", (sandbox / "target").c_str()));
        const Call result = sandbox.Run(std::string(call) == "MountDisk" ? std::vector<std::string>{call, "0"}
                                                                         : std::vector<std::string>{call, "0", "32"});
        EXPECT_EQ(result.code, 0u) << result.output;
        ExpectMapped(sandbox, 0, 'E', "My Documents");
        EXPECT_EQ(MappingOf('D'), "\\??\\" + (sandbox / "target"));
    }
}

TEST(MountDisk, AgainWhileTheDriveExistsStartsNothing) {
    DiskSandbox sandbox;
    ASSERT_EQ(sandbox.Run({"MountDisk", "1"}).code, 0u);
    ASSERT_EQ(sandbox.Record(1, "driver"), "D:");
    ASSERT_EQ(sandbox.SubstCalls().size(), 1u);
    // Without launcher and drive helper: nothing is started at all.
    ASSERT_TRUE(::DeleteFileA((sandbox / "Plainrun.exe").c_str()));
    ASSERT_TRUE(::DeleteFileA((sandbox / "Plainrun64.exe").c_str()));
    ASSERT_TRUE(::DeleteFileA((sandbox / "OmbrelHelp.exe").c_str()));
    for (const std::vector<std::string>& call : {std::vector<std::string>{"MountDisk", "1"},
                                                 std::vector<std::string>{"MountDisk2", "1", "75"}}) {
        SCOPED_TRACE(call[0]);
        EXPECT_EQ(sandbox.Run(call).code, 0u);
        EXPECT_EQ(sandbox.SubstCalls().size(), 1u);
        EXPECT_EQ(sandbox.Record(1, "driver"), "D:");
    }
}

TEST(MountDisk, AgainAfterTheDriveVanishedUnderTheRecordedLetter) {
    struct Case {
        std::vector<std::string> call;
        int index;
        const char* recorded;
        char letter;
    };
    const Case cases[] = {
        {{"MountDisk", "0"}, 0, "Q:", 'Q'},
        {{"MountDisk", "2"}, 2, "r:", 'r'},
        {{"MountDisk2", "1", "75"}, 1, "S:", 'S'},  // the host's K is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        // cmd.exe is started directly on every system: no launcher here.
        DiskSandbox sandbox({.launchers = false, .helper = false});
        sandbox.SetUpFolder(c.index, c.recorded);
        ASSERT_TRUE(::SetFileAttributesA(sandbox.PrivatePath(c.index).c_str(), FILE_ATTRIBUTE_HIDDEN));
        const Call result = sandbox.Run(c.call);
        EXPECT_EQ(result.code, 0u) << result.output;
        EXPECT_EQ(sandbox.SubstCalls(), Lines{Mapped(c.letter, sandbox.PrivatePath(c.index))});
        EXPECT_FALSE(IsHidden(sandbox.PrivatePath(c.index)));
        // Record, volume and drive label are left alone.
        EXPECT_EQ(sandbox.Record(c.index, "driver"), c.recorded);
        EXPECT_FALSE(DriveLabel(c.letter).has_value());
    }
}

TEST(MountDisk2, OnTheHostsLetter) {
    struct Case {
        const char* name;
        DiskOptions options;
        const char* letter;  // the 32-bit argument
        char mapped;
    };
    const DiskOptions win7{.standInCloakra = true};
    const DiskOptions xp{.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false,
                         .standInCloakra = true};
    const Case cases[] = {
        {"Windows 7", win7, "75", 'K'},
        {"Windows XP", xp, "75", 'K'},
        {"only the low byte counts", win7, "0x14B", 'K'},
        {"lower case", win7, "107", 'k'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        sandbox.SetUpFolder(1);
        const Call result = sandbox.Run({"MountDisk2", "1", c.letter});
        EXPECT_EQ(result.code, 0u) << result.output;
        const std::string folder = sandbox.PrivatePath(1);
        EXPECT_EQ(sandbox.Record(1, "driver"), std::string(1, c.mapped) + ":");
        EXPECT_EQ(sandbox.SubstCalls(), Lines{Mapped(c.mapped, folder)});
        EXPECT_EQ(DriveLabel(c.mapped).value_or("<no key>"), "My Pictures");
        // Revealed with two empty texts, each in a buffer of its own.
        EXPECT_EQ(sandbox.CloakraCalls(), Lines{"hide=0 first=\"\" second=\"\" " + folder});
    }
}

// The host's letter of a drive the system lists: mapping it would label
// the system's drive (a label never removed) and a later unmapping would
// remove a mapping that is not the library's.
TEST(MountDisk2, LetterOfADriveInUseIsRefused) {
    const DiskOptions xp{.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false,
                         .standInCloakra = true};
    struct Case {
        const char* name;
        DiskOptions options;
        const char* letter;
        char drive;
    };
    const Case cases[] = {
        {"the system drive", {.standInCloakra = true}, "67", 'C'},
        {"in lower case", {.standInCloakra = true}, "99", 'c'},
        {"Wine's Z:", {.standInCloakra = true}, "90", 'Z'},
        {"a drive mapped here", {.standInCloakra = true}, "77", 'M'},
        {"the system drive, Windows XP", xp, "67", 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        ASSERT_TRUE(MakeFolders(sandbox / "target"));
        ASSERT_TRUE(::DefineDosDeviceA(0, "M:", (sandbox / "target").c_str()));
        sandbox.SetUpFolder(1);
        ASSERT_TRUE(::SetFileAttributesA(sandbox.PrivatePath(1).c_str(), FILE_ATTRIBUTE_HIDDEN));
        const Call result = sandbox.Run({"MountDisk2", "1", c.letter});
        EXPECT_EQ(result.code, 0x0731A002u) << result.output;
        EXPECT_EQ(sandbox.Record(1, "driver"), "none");
        EXPECT_TRUE(sandbox.SubstCalls().empty());
        EXPECT_FALSE(DriveLabel(c.drive).has_value());
        EXPECT_TRUE(sandbox.CloakraCalls().empty());  // not even revealed
        EXPECT_TRUE(IsHidden(sandbox.PrivatePath(1)));
    }
}

TEST(MountDisk2, SpaceDoesWhatMountDiskDoes) {
    for (const char* answer : {"CZ", "CDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        SCOPED_TRACE(answer);
        struct Outcome {
            unsigned code;
            std::string driver;
            std::size_t substCalls;
        };
        auto run = [answer](const std::vector<std::string>& call) {
            DiskSandbox sandbox({.answer = answer});
            const Call result = sandbox.Run(call);
            return Outcome{result.code, sandbox.Record(3, "driver"), sandbox.SubstCalls().size()};
        };
        const Outcome space = run({"MountDisk2", "3", "32"});
        const Outcome mount = run({"MountDisk", "3"});
        EXPECT_EQ(space.code, mount.code);
        EXPECT_EQ(space.driver, mount.driver);
        EXPECT_EQ(space.substCalls, mount.substCalls);
    }
    // Only the low byte counts: 0x120 is a space too.
    DiskSandbox sandbox({.answer = "CZ"});
    EXPECT_EQ(sandbox.Run({"MountDisk2", "3", "0x120"}).code, 0u);
    EXPECT_EQ(sandbox.Record(3, "driver"), "D:");
}

TEST(MountDisk2, LetterOutsideAToZIsRefusedBeforeAnythingIsDone) {
    // '1', '@', '[', '`', '{', NUL, a letter of the code page, '&', '"', '|', 0xFF
    const char* letters[] = {"49", "64", "91", "96", "123", "0", "201", "38", "34", "124", "255", "0x7FFFFF26"};
    DiskSandbox sandbox;
    for (const char* letter : letters) {
        SCOPED_TRACE(letter);
        const Call result = sandbox.Run({"MountDisk2", "0", letter});
        EXPECT_EQ(result.code, 0x0730A002u) << result.output;
        EXPECT_FALSE(FileExists(sandbox.MountFile()));
        EXPECT_TRUE(ListFolder(sandbox.Documents()).empty());
        EXPECT_TRUE(sandbox.SubstCalls().empty());
    }
    EXPECT_EQ(sandbox.Run({"MountDisk2", "5", "49"}).code, 0x072DA002u);  // the index is looked at first
}

TEST(MountDisk2, FolderThatWasDeletedIsCreatedAgainThenMapped) {
    struct Case {
        const char* name;
        const char* driver;
        bool fileInTheWay;
        unsigned code;
    };
    const Case cases[] = {
        {"first mapping", "none", false, 0x0753A001},
        {"first mapping, a file in its place", "none", true, 0x0753A001},
        {"mapping again", "Q:", false, 0x07E5A001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Revealing succeeds here even for a folder that is not there.
        DiskSandbox sandbox({.standInCloakra = true});
        sandbox.SetUpFolder(2, c.driver);
        RemoveTree(sandbox.PrivatePath(2));
        if (c.fileInTheWay) {
            ASSERT_TRUE(WriteFileBytes(sandbox.PrivatePath(2), "x"));
        }
        EXPECT_EQ(sandbox.Run({"MountDisk2", "2", "75"}).code, c.code);
        EXPECT_TRUE(FolderExists(sandbox.PrivatePath(2)));
        EXPECT_TRUE(sandbox.SubstCalls().empty());
        EXPECT_EQ(sandbox.Record(2, "driver"), c.driver);

        EXPECT_EQ(sandbox.Run({"MountDisk2", "2", "75"}).code, 0u);
        const char letter = std::string(c.driver) == "none" ? 'K' : 'Q';
        EXPECT_EQ(sandbox.SubstCalls(), Lines{Mapped(letter, sandbox.PrivatePath(2))});
    }
}

// With the shipped hiding library, which reveals a deleted folder without
// creating it: MountDisk2 tells the host the folder's contents are gone and
// maps it with the next call; MountDisk creates it and maps it at once.
TEST(MountDisk, FolderThatWasDeletedWithTheShippedHidingLibrary) {
    struct Case {
        std::vector<std::string> call;
        const char* driver;
        unsigned code;  // of the first call
        char letter;
        const char* driverAfter;
    };
    const Case cases[] = {
        {{"MountDisk2", "2", "75"}, "none", 0x0753A001, 'K', "K:"},
        {{"MountDisk2", "2", "75"}, "Q:", 0x07E5A001, 'Q', "Q:"},
        {{"MountDisk", "2"}, "none", 0, 'D', "D:"},
        {{"MountDisk", "2"}, "Q:", 0, 'Q', "Q:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call[0] + " " + c.driver);
        DiskSandbox sandbox;
        sandbox.SetUpFolder(2, c.driver);
        RemoveTree(sandbox.PrivatePath(2));
        Call result = sandbox.Run(c.call);
        EXPECT_EQ(result.code, c.code) << result.output;
        EXPECT_TRUE(FolderExists(sandbox.PrivatePath(2)));
        EXPECT_FALSE(IsHidden(sandbox.PrivatePath(2)));
        if (c.code != 0) {
            EXPECT_TRUE(sandbox.SubstCalls().empty());
            EXPECT_EQ(sandbox.Record(2, "driver"), c.driver);
            result = sandbox.Run(c.call);
            EXPECT_EQ(result.code, 0u) << result.output;
        }
        EXPECT_EQ(sandbox.SubstCalls(), Lines{Mapped(c.letter, sandbox.PrivatePath(2))});
        EXPECT_EQ(sandbox.Record(2, "driver"), c.driverAfter);
    }
}

// A Linux file link in a deleted private folder's place (Wine shows it as
// a file): the file in the way goes only as itself, so what the link leads
// to stays as it was, whatever the call then does.
TEST(MountDisk, AFileLinkInTheFoldersPlaceLeavesItsTargetAlone) {
    const std::vector<std::string> calls[] = {{"MountDisk2", "2", "75"}, {"MountDisk", "2"}};
    for (const std::vector<std::string>& call : calls) {
        SCOPED_TRACE(call[0]);
        // Revealing succeeds for what is not there, so the call reaches
        // the file in the way.
        DiskSandbox sandbox({.standInCloakra = true});
        sandbox.SetUpFolder(2, "none");
        RemoveTree(sandbox.PrivatePath(2));
        const std::string outside = sandbox.Documents() + "\\outside.txt";
        ASSERT_TRUE(WriteFileBytes(outside, "kept"));
        ASSERT_EQ(RunUnixShell("ln -s " + ShellQuote(UnixPath(outside)) + " " +
                               ShellQuote(UnixPath(sandbox.PrivatePath(2)))),
                  0);

        const Call result = sandbox.Run(call);

        EXPECT_EQ(ReadFileOrEmpty(outside), "kept") << result.output;
        (void)RunUnixShell("rm -f " + ShellQuote(UnixPath(sandbox.PrivatePath(2))));
    }
}

// Recorded paths that are never acted on: every call gives its "path
// missing" code and nothing is revealed, hidden, created, mapped or
// recorded (an unmapping has already run by then, as for a missing path).
TEST(MountDisk, RecordedPathsThatAreNeverUsed) {
    DiskSandbox sandbox({.answer = "CZ"});
    const std::string docs = sandbox.Documents();
    ASSERT_TRUE(MakeFolders(docs));
    const std::string desktop = KnownFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string profile = KnownFolder(CSIDL_PROFILE);
    const std::string windows = KnownFolder(CSIDL_WINDOWS);
    ASSERT_FALSE(desktop.empty() || profile.empty() || windows.empty());
    // Folders of the system's own, below the folders that are never used.
    const std::string drivers = windows + "\\inf";
    const std::string programs = KnownFolder(CSIDL_PROGRAM_FILES) + "\\Common Files";
    ASSERT_TRUE(FolderExists(drivers) && FolderExists(programs));
    // The sandbox's own long name has a short form of its own.
    char shortName[MAX_PATH] = {};
    ASSERT_NE(::GetShortPathNameA(sandbox.folder().c_str(), shortName, sizeof shortName), 0u);
    ASSERT_NE(std::string(shortName), sandbox.folder());
    // Each of these could be hidden by a mistake; they are put back at the end.
    const AttributesGuard keep[] = {AttributesGuard(desktop), AttributesGuard(docs), AttributesGuard(profile),
                                    AttributesGuard(windows), AttributesGuard(sandbox.folder()),
                                    AttributesGuard(drivers), AttributesGuard(programs)};
    std::string slashed = docs + "\\PVF_MyDocument";
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // Its first 259 characters name another folder of the documents folder.
    const std::string overlong = docs + "\\" + std::string(304 - docs.size(), 'p');
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"relative", "PVF_rel"},
        {"relative, below the current directory", "docs\\PVF_rel"},
        {"305 characters", overlong},
        {"climbing out", docs + "\\..\\PVF_up"},
        {"a dot", docs + "\\.\\PVF_MyDocument"},
        {"the Desktop", desktop},

        {"the documents folder itself", docs},
        {"the profile", profile},
        {"the Windows folder", windows},
        {"a folder that holds the documents folder", sandbox.folder()},
        {"the same by its short name", shortName},
        {"a link to the Desktop", sandbox / "linked"},
        {"a folder of the Windows folder", drivers},
        {"a folder of the program files", programs},
        {"a link to a folder of the Windows folder", sandbox / "linkedDrivers"},
        {"a drive root", "C:\\"},
        {"a switch", "/d"},
        {"forward slashes", slashed},
        {"the extended form", "\\\\?\\" + sandbox.PrivatePath(0)},
        {"a device", docs + "\\nul"},
        {"a trailing dot", sandbox.PrivatePath(0) + "."},
    };
    struct Step {
        std::vector<std::string> call;
        const char* driver;
        unsigned code;
    };
    const Step steps[] = {
        {{"MountDisk", "0"}, "none", 0x0626A001},
        {{"MountDisk2", "0", "75"}, "none", 0x0743A001},
        {{"MountDisk", "0"}, "Q:", 0x06D7A001},
        {{"MountDisk2", "0", "75"}, "Q:", 0x07DCA001},
        {{"UnMountDisk", "0"}, "Q:", 0x0869A001},
        {{"CheckUnmountDisk"}, "Q:", 0},  // the reset's own result is not reported
    };
    ASSERT_TRUE(MakeDirectoryLink(sandbox / "linked", desktop));
    ASSERT_TRUE(MakeDirectoryLink(sandbox / "linkedDrivers", drivers));
    ASSERT_TRUE(MakeFolders(sandbox / "appdata\\Quenfold"));
    const std::string config = sandbox / "appdata\\Quenfold\\config.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD attributes = Attributes(c.path);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.call[0] + " " + step.driver);
            ::DeleteFileA((sandbox / "subst.log").c_str());
            sandbox.WriteRecord(0, "path", c.path.c_str());
            sandbox.WriteRecord(0, "driver", step.driver);
            ::WritePrivateProfileStringA("Flag", "start", "1", config.c_str());
            const Call result = sandbox.Run(step.call);
            EXPECT_EQ(result.code, step.code) << result.output;
            EXPECT_EQ(sandbox.Record(0, "driver"), step.driver);
            EXPECT_EQ(sandbox.SubstCalls(), step.call[0] == "UnMountDisk" ? Lines{Unmapped('Q')} : Lines{});
            EXPECT_EQ(Attributes(c.path), attributes);
        }
        EXPECT_TRUE(ListFolder(docs).empty());
        EXPECT_FALSE(FileExists(sandbox / "PVF_rel"));
        EXPECT_FALSE(FileExists(sandbox / "PVF_up"));
        EXPECT_FALSE(FileExists("C:\\d"));
        EXPECT_FALSE(FileExists("C:\\windows\\system32\\PVF_rel"));
        EXPECT_FALSE(FileExists("C:\\windows\\syswow64\\PVF_rel"));
    }
}

// Failures of the mapping functions; each case in a sandbox of its own.
struct FailureCase {
    const char* name;
    DiskOptions options;
    std::function<void(const DiskSandbox&)> setUp;
    std::vector<std::string> call;
    unsigned code;
    const char* driverAfter;  // the record of folder 0 afterwards
    const char* cwd = nullptr;  // relative to the sandbox
};

void RunFailureCases(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        if (c.setUp) {
            c.setUp(sandbox);
        }
        std::string cwd;
        if (c.cwd != nullptr) {
            cwd = sandbox / c.cwd;
            ASSERT_TRUE(MakeFolders(cwd));
        }
        const Call result = sandbox.Run(c.call, cwd);
        EXPECT_EQ(result.code, c.code) << result.output;
        // Only an unmapping starts cmd.exe before it fails.
        const Lines calls = sandbox.SubstCalls();
        EXPECT_EQ(calls.size(), c.code == 0x0869A001 || c.code == 0x0893A001 ? 1u : 0u)
            << (calls.empty() ? "" : calls.front());
        EXPECT_EQ(sandbox.Record(0, "driver"), c.driverAfter);
    }
}

auto Stored(const char* driver = "none") {
    return [driver](const DiskSandbox& s) { s.SetUpFolder(0, driver); };
}
auto RecordOnly(const char* path, const char* driver) {
    return [=](const DiskSandbox& s) {
        if (path != nullptr) s.WriteRecord(0, "path", path);
        s.WriteRecord(0, "driver", driver);
    };
}
// A real folder whose name cmd.exe would expand.
auto PercentFolder(const char* driver) {
    return [driver](const DiskSandbox& s) {
        const std::string folder = s.Documents() + "\\100%PATH%";
        MakeFolders(folder);
        s.WriteRecord(0, "path", folder.c_str());
        s.WriteRecord(0, "driver", driver);
    };
}
// A folder the hiding library cannot bring back: its parent is gone too.
auto UnrevealableFolder(const char* driver) {
    return [driver](const DiskSandbox& s) {
        s.WriteRecord(0, "path", (s.Documents() + "\\gone\\PVF_MyDocument").c_str());
        s.WriteRecord(0, "driver", driver);
    };
}

TEST(MountDisk, Failures) {
    const DiskOptions answer{.answer = "CZ"};
    const DiskOptions none{.launchers = false, .helper = false};
    RunFailureCases({
        {"index 5", none, nullptr, {"MountDisk", "5"}, 0x059EA002, "<absent>"},
        {"index -1", none, nullptr, {"MountDisk", "-1"}, 0x059EA002, "<absent>"},
        // The record is set up in the current directory's mount.ini.
        {"current directory elsewhere", none, nullptr, {"MountDisk", "0"}, 0x05ABA001, "<absent>", "elsewhere"},
        {"no launcher for the query", none, nullptr, {"MountDisk", "0"}, 0x05E5A001, "none"},
        {"no answer", {.silentHelper = true}, nullptr, {"MountDisk", "0"}, 0x05F4A001, "none"},
        {"no path", answer, RecordOnly(nullptr, "none"), {"MountDisk", "0"}, 0x0626A001, "none"},
        {"path with a percent sign", answer, PercentFolder("none"), {"MountDisk", "0"}, 0x0626A001, "none"},
        {"path with a quote", answer, RecordOnly("C:\\a\" & echo x > C:\\owned & \"", "none"), {"MountDisk", "0"},
         0x0626A001, "none"},
        {"folder cannot be revealed", answer, UnrevealableFolder("none"), {"MountDisk", "0"}, 0x062AA001, "none"},
        {"mapping again: no path", none, RecordOnly(nullptr, "Q:"), {"MountDisk", "0"}, 0x06D7A001, "Q:"},
        {"mapping again: percent sign", none, PercentFolder("Q:"), {"MountDisk", "0"}, 0x06D7A001, "Q:"},
        {"mapping again: not revealed", none, UnrevealableFolder("Q:"), {"MountDisk", "0"}, 0x06DBA001, "Q:"},
    });
    EXPECT_FALSE(FileExists("C:\\owned"));
}

TEST(MountDisk, LauncherGoneAfterTheDriveQuery) {
    // The stand-in helper answers, then renames the launcher away: the query
    // worked, the mapping's start does not.
    DiskSandbox sandbox({.answer = "CZ"});
    ASSERT_TRUE(WriteFileBytes(sandbox / "kt_rename.txt", SystemLauncher()));
    sandbox.SetUpFolder(0);
    EXPECT_EQ(sandbox.Run({"MountDisk", "0"}).code, 0x0655A001u);
    EXPECT_TRUE(sandbox.SubstCalls().empty());
    EXPECT_EQ(sandbox.Record(0, "driver"), "none");
    EXPECT_FALSE(IsHidden(sandbox.PrivatePath(0)));  // revealed before the start, and left so
}

TEST(MountDisk2, Failures) {
    const DiskOptions none{.launchers = false, .helper = false};
    RunFailureCases({
        {"index 5", none, nullptr, {"MountDisk2", "5", "75"}, 0x072DA002, "<absent>"},
        {"empty record, current directory elsewhere", none, RecordOnly("C:\\x", ""), {"MountDisk2", "0", "75"},
         0x073AA001, "", "elsewhere"},
        {"no section at all", none, nullptr, {"MountDisk2", "0", "75"}, 0x0743A001, "<absent>"},
        {"no path", none, RecordOnly(nullptr, "none"), {"MountDisk2", "0", "75"}, 0x0743A001, "none"},
        {"path with a percent sign", none, PercentFolder("none"), {"MountDisk2", "0", "75"}, 0x0743A001, "none"},
        {"folder cannot be revealed", none, UnrevealableFolder("none"), {"MountDisk2", "0", "75"}, 0x074EA001, "none"},
        {"no launcher", none, Stored(), {"MountDisk2", "0", "75"}, 0x077EA001, "none"},
        {"mapping again: no path", none, RecordOnly(nullptr, "Q:"), {"MountDisk2", "0", "75"}, 0x07DCA001, "Q:"},
        {"mapping again: quote", none, RecordOnly("C:\\a\"b", "Q:"), {"MountDisk2", "0", "75"}, 0x07DCA001, "Q:"},
        {"mapping again: not revealed", none, UnrevealableFolder("Q:"), {"MountDisk2", "0", "75"}, 0x07E0A001, "Q:"},
    });
}

TEST(MountDisk2, NoSectionCreatesNothing) {
    DiskSandbox sandbox({.launchers = false, .helper = false});
    EXPECT_EQ(sandbox.Run({"MountDisk2", "1", "75"}).code, 0x0743A001u);
    EXPECT_FALSE(FileExists(sandbox.MountFile()));
    EXPECT_TRUE(ListFolder(sandbox.Documents()).empty());
}

TEST(UnMountDisk, MappedFolderIsUnmappedAndHiddenAgain) {
    for (const Route& c : kBothRoutes) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        ASSERT_EQ(sandbox.Run({"MountDisk", "0"}).code, 0u);
        ASSERT_EQ(MappingOf('D'), "\\??\\" + sandbox.PrivatePath(0));
        EXPECT_EQ(sandbox.Run({"UnMountDisk", "0"}).code, 0u);
        EXPECT_EQ(sandbox.SubstCalls(), (Lines{Mapped('D', sandbox.PrivatePath(0)), Unmapped('D')}));
        EXPECT_EQ(MappingOf('D'), "");
        EXPECT_EQ(sandbox.Record(0, "driver"), "none");
        EXPECT_TRUE(IsHidden(sandbox.PrivatePath(0)));
        EXPECT_EQ(DriveLabel('D').value_or("<no key>"), "My Documents");  // the drive label stays
        // Nothing is mapped any more: nothing to do.
        EXPECT_EQ(sandbox.Run({"UnMountDisk", "0"}).code, 0u);
        EXPECT_EQ(sandbox.SubstCalls().size(), 2u);
    }
}

TEST(UnMountDisk, Failures) {
    const DiskOptions none{.launchers = false, .helper = false};
    const DiskOptions xp{.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false, .helper = false};
    RunFailureCases({
        {"index 5", none, nullptr, {"UnMountDisk", "5"}, 0x0823A002, "<absent>"},
        {"index -1", none, nullptr, {"UnMountDisk", "-1"}, 0x0823A002, "<absent>"},
        {"stored: nothing to do", none, Stored(), {"UnMountDisk", "0"}, 0, "none"},
        {"stored, in upper case", none, Stored("NONE"), {"UnMountDisk", "0"}, 0, "NONE"},
        {"no section", none, nullptr, {"UnMountDisk", "0"}, 0x082BA001, "<absent>"},
        {"empty record", none, RecordOnly("C:\\x", ""), {"UnMountDisk", "0"}, 0x082BA001, ""},
        {"no launcher", none, Stored("Q:"), {"UnMountDisk", "0"}, 0x0861A001, "Q:"},
        {"no path after the unmapping", {}, RecordOnly(nullptr, "Q:"), {"UnMountDisk", "0"}, 0x0869A001, "Q:"},
        {"no path after the unmapping, XP", xp, RecordOnly(nullptr, "Q:"), {"UnMountDisk", "0"}, 0x0893A001, "Q:"},
    });
}

TEST(UnMountDisk, RecordThatNamesNoDriveEndsHiddenAndReset) {
    for (const char* recorded : {"#x", "5:", "\xC4:", ":"}) {
        SCOPED_TRACE(recorded);
        DiskSandbox sandbox({.launchers = false, .helper = false});
        sandbox.SetUpFolder(0, recorded);
        EXPECT_EQ(sandbox.Run({"UnMountDisk", "0"}).code, 0u);
        EXPECT_TRUE(sandbox.SubstCalls().empty());  // no command can name such a drive
        EXPECT_EQ(sandbox.Record(0, "driver"), "none");
        EXPECT_TRUE(IsHidden(sandbox.PrivatePath(0)));
    }
}

// A subst.exe planted beside the host and in its current directory is never
// started: on the launcher route, the direct route (a mapping made again)
// and the older systems' route, for mapping and for unmapping.
TEST(MountDisk, PlantedSubstIsNeverStarted) {
    for (const Route& c : kBothRoutes) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        const std::string elsewhere = sandbox / "elsewhere";
        ASSERT_TRUE(MakeFolders(elsewhere));
        for (const std::string& folder : {sandbox.folder(), elsewhere}) {
            ASSERT_TRUE(CopyFileTo(ProgramFolder() + "kt_planted.exe", folder + "\\subst.exe"));
        }
        sandbox.SetUpFolder(1);
        for (const std::string& cwd : {sandbox.folder(), elsewhere}) {
            SCOPED_TRACE(cwd);
            ASSERT_EQ(sandbox.Run({"MountDisk2", "1", "75"}, cwd).code, 0u);
            ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, "K:", nullptr);  // gone, as after a restart
            ASSERT_EQ(sandbox.Run({"MountDisk2", "1", "75"}, cwd).code, 0u);
            ASSERT_EQ(sandbox.Run({"UnMountDisk", "1"}, cwd).code, 0u);
        }
        const std::string folder = sandbox.PrivatePath(1);
        const Lines rounds = {Mapped('K', folder), Mapped('K', folder), Unmapped('K')};
        Lines expected = rounds;
        expected.insert(expected.end(), rounds.begin(), rounds.end());
        EXPECT_EQ(sandbox.SubstCalls(), expected);  // the system's own, every time
        EXPECT_FALSE(FileExists(sandbox / "planted.log")) << ReadFileOrEmpty(sandbox / "planted.log");
        EXPECT_FALSE(FileExists(elsewhere + "\\planted.log")) << ReadFileOrEmpty(elsewhere + "\\planted.log");
    }
}

}  // namespace
}  // namespace kt::disk
