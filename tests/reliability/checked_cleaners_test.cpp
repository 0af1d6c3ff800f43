// What the cleaners and the application eraser act on, in a profile of the
// test's own: a cleaner's own folder is taken for what it is (a link to a
// drive's root is a drive's root), a file a cleaner names is deleted only as
// itself, a definition entry means all of what it says or nothing, and a
// macro folder that is itself a link is taken as the system gives it while
// links below it are refused. Links are made from the Linux side.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/registry.h"
#include "tests/support/scratch_drive.h"

namespace kt::reliability {
namespace {

// Wine cannot remove a Linux symlink through any Win32 call.
bool RemoveUnixLink(const std::string& link) {
    // A link that is already gone counts as removed, so a test can call this after a run whether
    // the cleaner deleted the link itself or left it in place.
    if (Attributes(link) == INVALID_FILE_ATTRIBUTES) return true;
    const std::string unix = UnixPath(link);
    if (unix.empty() || !StartUnix({"/bin/rm", "-f", unix})) return false;
    // StartUnix returning true is not taken as proof that rm has done its work, so the result is
    // whether the name has really vanished from the Windows side.
    return WaitUntil([&] { return Attributes(link) == INVALID_FILE_ATTRIBUTES; });
}

// Both paths are turned into Unix paths, and the link is reported made once Windows sees a file
// under its name. The name must be free beforehand, since ln -s without -f refuses to replace a
// file; the tests delete what the profile put there first.
bool MakeFileLink(const std::string& link, const std::string& target) {
    const std::string from = UnixPath(target);
    const std::string to = UnixPath(link);
    if (from.empty() || to.empty() || !StartUnix({"/bin/ln", "-s", from, to})) return false;
    return WaitUntil([&] { return FileExists(link); });
}

// The sections are appended right after the [Information] lines, so they must begin with a section
// header of their own, or their entries would land in [Information]. The name given here is the
// one Erase must be given too.
std::string Definition(const std::string& name, const std::string& sections) {
    return "[Information]\r\nName=" + name + "\r\nDescription=entries of a test\r\nVersion=1\r\n" + sections;
}

// The ";" parts two exports called in one host run: the scan comes first, then the erase of the
// definition whose Name equals this argument.
std::vector<std::string> Erase(const std::string& name) { return {"ScanAppInfo", ";", "EraseAppInfo", name}; }

// Each case puts a link where a cleaner expects its own folder, runs that cleaner in a child
// process and compares the link's target before and after. The target is an ordinary scratch
// folder that also has a drive letter, so a cleaner that follows the link empties the scratch
// folder and no real drive.
TEST(CheckedCleaners, ACleanersOwnFolderThatLinksToADriveRootIsLeftAlone) {
    ScratchProfile profile;
    const std::string driveFolder = profile / "drive";
    // The read-only attribute is cleared before the files are written again, because Windows
    // refuses to open a read-only file for writing. On the first call the file does not exist yet
    // and the failing call does no harm.
    const auto fill = [&] {
        ::SetFileAttributesA((driveFolder + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        // The names are bait for the cleaners in the table. With Firefox's Profiles folder linked
        // here, for example, work.default looks like a profile and its cookies.sqlite like the
        // cookies to delete. Without such names, a cleaner that followed the link might find
        // nothing to remove and the case would pass for no reason.
        EXPECT_TRUE(MakeTree(driveFolder, {"keep.txt", "readonly.txt", "report.lnk", "f_000001", "sub\\deep.txt",
                                           "History.IE5\\index.dat", "Top Sites", "Visited Links",
                                           "JumpListIcons\\icon.ico", "Cache\\data_0", "work.default\\cookies.sqlite",
                                           "work.default\\downloads.json"}));
        ::SetFileAttributesA((driveFolder + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    };
    fill();
    // The drive must stay alive through all the cases, as the folder is a drive's root just as
    // long as the letter stands for it. Declared after the profile, it is also destroyed before
    // it.
    ScratchDrive drive(driveFolder);
    ASSERT_FALSE(drive.root().empty()) << "no drive letter could be made";
    struct Case {
        const char* label;
        std::string folder;  // the cleaner's own folder, made a link to the drive's root
        std::vector<std::string> call;
    };
    const Case cases[] = {
        {"temporary folder", profile.Folder("Temp"), {"DeleteLocalUserTmpFiles", "@cb"}},
        {"Internet cache", profile.Folder("Cache"), {"DeleteLocalUserInternetTmpFiles"}},
        {"Internet cache through the browser item", profile.Folder("Cache"), {"IE_Delete_History", "TempDir"}},
        {"Internet history", profile.Folder("History"), {"DeleteLocalUserInternetBroHistory"}},
        {"Chrome's cache", profile.Folder("Local AppData") + "\\Google\\Chrome\\User Data\\Default\\Cache",
         {"Google_Delete_History", "TempDir"}},
        {"Chrome's profile", profile.Folder("Local AppData") + "\\Google\\Chrome\\User Data\\Default",
         {"Google_Delete_History", "BrownHistory", ";", "Google_Delete_History", "TempDir"}},
        {"Firefox's profiles", profile.Folder("AppData") + "\\Mozilla\\Firefox\\Profiles",
         {"Firefox_Delete_History", "Cookies", ";", "Firefox_Delete_History", "DownHistory"}},
        {"cookies", profile.Folder("Cookies"), {"DeleteLocalUserInternetCookies"}},
        {"recent documents", profile.Folder("Recent"), {"DeleteLocalUserDocument", "@cb"}},
        // A listing, which clears the read-only attribute of what it lists.
        {"Internet cache listing", profile.Folder("Cache"), {"ScanInternetTempFiles", "@null", "@cb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        // This repeats for each case, so that damage done by one cleaner is not carried into the
        // snapshot of the next. It has to come before that snapshot is taken.
        fill();
        const Snapshot before = TreeSnapshot("drive", driveFolder);
        // The real folder makes way for the link of the same name. This must happen before the
        // link is made: afterwards the same path would lead into the drive folder.
        RemoveTree(c.folder);
        // The link names the folder by its long path and not by the drive letter, so a cleaner
        // cannot tell from the link's text alone that it leads to a drive's root.
        ASSERT_TRUE(MakeDirectoryLink(c.folder, driveFolder)) << c.folder;

        const ChildResult child = profile.Run("Call", c.call);

        const SnapshotDiff diff = Compare(before, TreeSnapshot("drive", driveFolder));
        EXPECT_TRUE(diff.empty()) << "the drive's root was cleaned:" << Describe(diff) << "\n" << child.output;
        EXPECT_TRUE(profile.CanaryIntact());
        // A link left here would let the next round's profile.Fill write through it into the drive
        // folder, so the test stops if it cannot be removed.
        ASSERT_TRUE(RemoveUnixLink(c.folder));
    }
    ::SetFileAttributesA((driveFolder + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A cleaner may delete the link or leave it, and either passes; what counts is that the file
// behind it keeps its state. The databases are held to the same rule, although the cleaner would
// change their content instead of deleting them.
TEST(CheckedCleaners, FilesACleanerNamesAreDeletedOnlyAsThemselves) {
    ScratchProfile profile;
    const std::string outside = profile / "outside";
    const std::string firefox = profile.Folder("AppData") + "\\Mozilla\\Firefox\\Profiles\\k3x9.default\\";
    const std::string chrome = profile.Folder("Local AppData") + "\\Google\\Chrome\\User Data\\Default\\";
    struct Case {
        const char* label;
        std::vector<std::string> links;  // each made a file link to a file of its own outside the profile
        std::vector<std::string> call;
    };
    const Case cases[] = {
        {"Firefox cookies", {firefox + "cookies.sqlite"}, {"Firefox_Delete_History", "Cookies"}},
        {"Firefox form data", {firefox + "formhistory.sqlite"}, {"Firefox_Delete_History", "FormData"}},
        {"Firefox downloads", {firefox + "downloads.json"}, {"Firefox_Delete_History", "DownHistory"}},
        {"Chrome's history files",
         {chrome + "Visited Links", chrome + "Current Tabs", chrome + "Top Sites", chrome + "Network Action Predictor",
          chrome + "History Provider Cache"},
         {"Google_Delete_History", "BrownHistory"}},
        // Databases the cleaners change in place, not files they delete.
        {"Firefox history databases", {firefox + "places.sqlite", firefox + "favicons.sqlite"},
         {"Firefox_Delete_History", "BrownHistory"}},
        {"Chrome's history database", {chrome + "History"}, {"Google_Delete_History", "BrownHistory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        RemoveTree(outside);
        std::vector<std::string> targets;
        // The index ties each target to its link: links[0] leads to target0.dat, links[1] to
        // target1.dat. Giving each link a file of its own lets the snapshot difference show which
        // link was followed.
        for (std::size_t i = 0; i < c.links.size(); ++i) targets.push_back("target" + std::to_string(i) + ".dat");
        ASSERT_TRUE(MakeTree(outside, targets));
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            // A database of a browser's own where a cleaner changes one.
            const std::string name = c.links[i].substr(c.links[i].find_last_of('\\') + 1);
            const std::string fixtures = ProgramFolder() + "fixtures\\";
            const std::string database =
                name == "History" ? fixtures + "chrome-profile\\Local\\Google\\Chrome\\User Data\\Default\\History"
                : name == "places.sqlite" || name == "favicons.sqlite"
                    ? fixtures + "firefox-profiles\\Roaming\\Mozilla\\Firefox\\Profiles\\0m7rogst.default-esr\\" + name
                    : std::string();
            // The placeholder content is replaced by a real database where the cleaner would edit
            // one. In the Firefox history case, places.sqlite fills target0.dat and
            // favicons.sqlite fills target1.dat. With placeholder text the cleaner could fail to
            // read the file, and leave it unchanged for the wrong reason.
            if (!database.empty()) {
                ASSERT_TRUE(CopyFileTo(database, outside + "\\" + targets[i])) << database;
            }
        }
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            // An absent file is fine, while one that cannot be deleted stops the test, since
            // MakeFileLink needs the name to be free.
            ASSERT_TRUE(!FileExists(c.links[i]) || ::DeleteFileA(c.links[i].c_str())) << c.links[i];
            ASSERT_TRUE(MakeFileLink(c.links[i], outside + "\\" + targets[i])) << c.links[i];
        }
        const Snapshot before = TreeSnapshot("outside", outside);

        const ChildResult child = profile.Run("Call", c.call);

        const SnapshotDiff diff = Compare(before, TreeSnapshot("outside", outside));
        EXPECT_TRUE(diff.empty()) << "through a link:" << Describe(diff) << "\n" << child.output;
        // The links go before the next round fills the profile again, so that no file is written
        // through one of them.
        for (const std::string& link : c.links) ASSERT_TRUE(RemoveUnixLink(link));
    }
}

// Here the database is a real file in the profile and just its companions are links. SQLite
// derives the companion names by adding a suffix to the database's name, and may write, truncate
// or delete those files while it works, so a change to an ordinary database can reach outside
// without the cleaner naming the linked file.
TEST(CheckedCleaners, ADatabasesCompanionFilesThatAreLinksLeaveTheirTargetsAlone) {
    ScratchProfile profile;
    const std::string outside = profile / "outside";
    const std::string fixtures = ProgramFolder() + "fixtures\\";
    const std::string firefox = profile.Folder("AppData") + "\\Mozilla\\Firefox\\Profiles\\k3x9.default\\";
    const std::string chrome = profile.Folder("Local AppData") + "\\Google\\Chrome\\User Data\\Default\\";
    const std::string firefoxFixture =
        fixtures + "firefox-profiles\\Roaming\\Mozilla\\Firefox\\Profiles\\0m7rogst.default-esr\\";
    const std::string chromeFixture = fixtures + "chrome-profile\\Local\\Google\\Chrome\\User Data\\Default\\";
    struct Case {
        const char* label;
        std::string database;  // copied from the fixture, changed in place by the call
        std::string fixture;
        std::vector<std::string> companions;  // each made a file link to a file of its own outside
        std::vector<std::string> call;
    };
    const Case cases[] = {
        // Firefox keeps its databases in write-ahead mode.
        {"Firefox's places", firefox + "places.sqlite", firefoxFixture + "places.sqlite",
         {"-wal", "-shm", "-journal"}, {"Firefox_Delete_History", "BrownHistory"}},
        {"Firefox's icons", firefox + "favicons.sqlite", firefoxFixture + "favicons.sqlite",
         {"-wal", "-shm", "-journal"}, {"Firefox_Delete_History", "BrownHistory"}},
        {"Chrome's history", chrome + "History", chromeFixture + "History", {"-journal", "-wal", "-shm"},
         {"Google_Delete_History", "BrownHistory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        RemoveTree(outside);
        ASSERT_TRUE(MakeFolders(outside));
        ASSERT_TRUE(!FileExists(c.database) || ::DeleteFileA(c.database.c_str()));
        ASSERT_TRUE(CopyFileTo(c.fixture, c.database)) << c.fixture;
        for (const std::string& companion : c.companions) {
            const std::string target = outside + "\\target" + companion;
            // A run of one letter is no valid log or journal, and 40000 bytes leave room for a
            // truncation or a partial overwrite to show in the snapshot. The target for "-wal" is
            // named target-wal.
            ASSERT_TRUE(WriteFileBytes(target, std::string(40000, 'k')));
            ASSERT_TRUE(!FileExists(c.database + companion) || ::DeleteFileA((c.database + companion).c_str()));
            // The suffix is joined to the full database path, so Chrome's History gets
            // History-journal, History-wal and History-shm beside it. The links are in place
            // before the cleaner opens the database.
            ASSERT_TRUE(MakeFileLink(c.database + companion, target)) << companion;
        }
        const Snapshot before = TreeSnapshot("outside", outside);

        const ChildResult child = profile.Run("Call", c.call);

        const SnapshotDiff diff = Compare(before, TreeSnapshot("outside", outside));
        EXPECT_TRUE(diff.empty()) << "through a companion link:" << Describe(diff) << "\n" << child.output;
        for (const std::string& companion : c.companions) ASSERT_TRUE(RemoveUnixLink(c.database + companion));
    }
}

// A hard link is no reparse point: both names are equal and lead to the same data, so a check for
// links sees an ordinary file and just the file's link count tells. An edit in place through the
// profile's name would show in kept.sqlite outside.
TEST(CheckedCleaners, ADatabaseWhoseDataHaveOtherNamesIsLeftAlone) {
    ScratchProfile profile;
    const std::string outside = profile / "outside";
    const std::string fixtures = ProgramFolder() + "fixtures\\";
    struct Case {
        const char* label;
        std::string database;  // made a second name of a copy of the fixture outside
        std::string fixture;
        std::vector<std::string> call;
    };
    const Case cases[] = {
        {"Firefox's places",
         profile.Folder("AppData") + "\\Mozilla\\Firefox\\Profiles\\k3x9.default\\places.sqlite",
         fixtures + "firefox-profiles\\Roaming\\Mozilla\\Firefox\\Profiles\\0m7rogst.default-esr\\places.sqlite",
         {"Firefox_Delete_History", "BrownHistory"}},
        {"Chrome's history", profile.Folder("Local AppData") + "\\Google\\Chrome\\User Data\\Default\\History",
         fixtures + "chrome-profile\\Local\\Google\\Chrome\\User Data\\Default\\History",
         {"Google_Delete_History", "BrownHistory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        // After the first case this removes the earlier copy's outside name, and the fresh copy
        // made below shares no data with it.
        RemoveTree(outside);
        ASSERT_TRUE(MakeFolders(outside));
        const std::string kept = outside + "\\kept.sqlite";
        ASSERT_TRUE(CopyFileTo(c.fixture, kept));
        ASSERT_TRUE(!FileExists(c.database) || ::DeleteFileA(c.database.c_str()));
        // The new name comes first and the existing file second. The call fails if the new name is
        // taken, hence the deletion before it, and both names must lie on one volume. The link is
        // made to a copy, so the fixture itself is never at stake.
        ASSERT_TRUE(::CreateHardLinkA(c.database.c_str(), kept.c_str(), nullptr)) << ::GetLastError();
        const Snapshot before = TreeSnapshot("outside", outside);

        const ChildResult child = profile.Run("Call", c.call);

        const SnapshotDiff diff = Compare(before, TreeSnapshot("outside", outside));
        EXPECT_TRUE(diff.empty()) << "through the database's other name:" << Describe(diff) << "\n" << child.output;
    }
}

// Each overlong entry is built so that cutting it at the buffer's end gives a valid entry for
// something else. The test then tells three outcomes apart: the cut entry was obeyed, the whole
// entry was obeyed, or it was skipped and the entries after it still ran.
TEST(CheckedCleaners, ADefinitionEntryLongerThanItsBufferIsSkippedNeverCut) {
    ScratchProfile profile;
    profile.Fill();
    const std::string keys = "Software\\Kestrune Reliability";
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, keys + "\\Victim", "kept", "the key the cut entry would name"));
    const std::string folder = profile.Folder("Local AppData") + "\\Kestrune Reliability";
    // The first file would go if the entry were cut, the second if it were obeyed in full. Both
    // must survive.
    ASSERT_TRUE(MakeTree(folder, {"important.txt", "important.txt.old"}));
    // Cut to the 259 characters its buffer holds, the registry entry would
    // end in "Name: Victim"; cut to 519, the file entry in
    // "Name: important.txt". Both are whole entries of their own.
    std::string reg = "Root: HKEY_CURRENT_USER;Key: \\" + keys + ";Type: Key;Flags: Tree";
    const std::string regName = ";Name: Victimology";
    // The filler lengthens the Flags value. The text before it has 81 characters and regName has
    // 18, so 264 - 81 - 18 = 165 letters are added. The last five characters, "ology", are then
    // exactly what a cut to 259 removes.
    reg += std::string(264 - reg.size() - regName.size(), 'x') + regName;
    std::string file = "Location: %LocalAppData%\\Kestrune Reliability";
    const std::string fileRest = ";Type: File;Action: delete;Name: important.txt.old";
    // The start has 45 characters and fileRest has 50, so 523 - 45 - 50 = 428 are missing. They
    // are filled with 214 times "\.", which names the same folder again, so the location stays
    // valid at any length. A cut to 519 drops the four characters ".old".
    const std::size_t pad = 523 - file.size() - fileRest.size();
    for (std::size_t i = 0; i < pad / 2; ++i) file += "\\.";
    if (pad % 2 != 0) file += "\\";
    file += fileRest;
    // These checks guard the arithmetic: if a name above changes, the test stops here instead of
    // passing with entries that no longer break at the intended place.
    ASSERT_EQ(reg.size(), 264u);
    ASSERT_EQ(reg.substr(0, 259).substr(259 - 12), "Name: Victim");
    ASSERT_EQ(file.size(), 523u);
    ASSERT_EQ(file.substr(0, 519).substr(519 - 19), "Name: important.txt");
    // The next entries still count: Reg1 deletes the application's recent
    // list.
    profile.AddDefinition("cut.ini", Definition("Cut Entries", "[Registry]\r\nReg0=" + reg +
                                                                   "\r\nReg1=Root: HKEY_CURRENT_USER;Key: \\" + keys +
                                                                   ";Type: Key;Flags: Tree;Name: Recent\r\n"
                                                                   "[File/Folder]\r\nFile0=" + file + "\r\n"));

    const ChildResult child = profile.Run("Call", Erase("Cut Entries"));

    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, keys + "\\Victim")) << child.output;
    EXPECT_TRUE(FileExists(folder + "\\important.txt")) << child.output;
    EXPECT_TRUE(FileExists(folder + "\\important.txt.old"));
    // This shows that the definition was found and carried out, so the survivors above are not
    // merely the result of a run that did nothing.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, keys + "\\Recent")) << child.output;
}

TEST(CheckedCleaners, ALocationThatIsNoFullPathDoesNothing) {
    ScratchProfile profile;
    // The value of a field starts two characters after its last colon: a
    // location written "D:\Cache" reads "Cache", which would be the current
    // folder's (the host's, here).
    const std::string cache = profile.sandbox() / "Cache";
    // In "Location: C:\Cache\sub" the last colon is the drive's, and two characters further on the
    // value reads "Cache\sub", a relative path that would reach deep.txt in the tree below. The
    // entries cover emptying a folder, deleting one named file and deleting by pattern.
    const std::vector<std::string> entries = {
        "Location: D:\\Cache;Type: Folder;Action: Empty;Name: *.*",
        "Location: D:\\Cache;Type: File;Action: delete;Name: keep.txt",
        "Location: D:\\Cache;Type: File;Action: EraseMatch;Name: *.bak",
        "Location: C:\\Cache\\sub;Type: Folder;Action: Empty;Name: *.*",
    };
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        profile.Fill();
        RemoveTree(cache);
        // The tree holds something for each entry to take: keep.txt by name, old.bak by pattern
        // and sub\deep.txt by emptying. It is rebuilt for each entry, so an earlier loss cannot
        // hide a later one.
        ASSERT_TRUE(MakeTree(cache, {"keep.txt", "old.bak", "sub\\deep.txt"}));
        profile.AddDefinition("drive-letter.ini",
                              Definition("Drive Letter", "[File/Folder]\r\nFile0=" + entry + "\r\n"));

        const ChildResult child = profile.Run("Call", Erase("Drive Letter"));

        EXPECT_EQ(ListTree(cache), (std::vector<std::string>{"keep.txt", "old.bak", "sub\\", "sub\\deep.txt"}))
            << child.output;
    }
}

// Two links lie on the same path and must be treated differently: the one at the macro folder
// itself is followed, the one further down is not. Refusing both would leave the first three
// entries undone, and following both would damage the canary.
TEST(CheckedCleaners, AMacroFolderThatIsALinkIsTakenAsTheSystemGivesIt) {
    ScratchProfile profile;
    profile.Fill();
    // Documents moved elsewhere (a link, as Wine makes it and as a
    // synchronised Documents may be), and a link below it.
    const std::string documents = profile.Folder("Personal");
    const std::string real = profile / "moved documents";
    const std::string canary = profile / "linked-canary";
    ASSERT_TRUE(MakeTree(real, {"Docs App\\Cache\\a.bin", "Docs App\\Cache\\sub\\b.bin", "Docs App\\x.bak",
                                "Docs App\\x.doc", "Docs App\\recent.lst"}));
    ASSERT_TRUE(MakeTree(canary, {"keep.txt", "a.txt", "sub\\c.bin"}));
    // The profile is filled before this point, and its Documents folder is removed while it is
    // still a real one, which frees the name for the link.
    RemoveTree(documents);
    ASSERT_TRUE(MakeDirectoryLink(documents, real));
    // The inner link is made under the real folder, and the definition reaches it as
    // %Personal%\Docs App\Linked through the outer link.
    ASSERT_TRUE(MakeDirectoryLink(real + "\\Docs App\\Linked", canary));
    const Snapshot before = TreeSnapshot("canary", canary);
    // File0 to File2 must take effect in the moved folder. File3 to File6 try the inner link by
    // emptying, by pattern, by name and, in File6, with the link hidden in the Name field while
    // the Location is a permitted folder. A check of the Location alone would let that last one
    // through.
    profile.AddDefinition(
        "moved.ini",
        Definition("Moved Documents",
                   "[File/Folder]\r\n"
                   "File0=Location: %Personal%\\Docs App\\Cache;Type: Folder;Action: Empty;Name: *.*\r\n"
                   "File1=Location: %Personal%\\Docs App;Type: File;Action: EraseMatch;Name: *.bak\r\n"
                   "File2=Location: %Personal%\\Docs App;Type: File;Action: delete;Name: recent.lst\r\n"
                   "File3=Location: %Personal%\\Docs App\\Linked;Type: Folder;Action: Empty;Name: *.*\r\n"
                   "File4=Location: %Personal%\\Docs App\\Linked;Type: File;Action: EraseMatch;Name: *.txt\r\n"
                   "File5=Location: %Personal%\\Docs App\\Linked;Type: File;Action: delete;Name: keep.txt\r\n"
                   "File6=Location: %Personal%\\Docs App;Type: File;Action: delete;Name: Linked\\a.txt\r\n"));

    const ChildResult child = profile.Run("Call", Erase("Moved Documents"));

    // Emptying takes the subfolder as well as the files, so nothing may be listed, not even
    // "sub\".
    EXPECT_EQ(ListTree(real + "\\Docs App\\Cache"), std::vector<std::string>{}) << child.output;
    EXPECT_FALSE(FileExists(real + "\\Docs App\\x.bak"));
    EXPECT_FALSE(FileExists(real + "\\Docs App\\recent.lst"));
    // The file lies beside x.bak and does not match *.bak, so its survival shows that the pattern
    // was applied and the folder was not simply emptied.
    EXPECT_TRUE(FileExists(real + "\\Docs App\\x.doc"));
    const SnapshotDiff diff = Compare(before, TreeSnapshot("canary", canary));
    EXPECT_TRUE(diff.empty()) << "through the link below Documents:" << Describe(diff) << "\n" << child.output;
    // EXPECT is used for both removals so that the second link is still tried when the first
    // cannot be removed.
    EXPECT_TRUE(RemoveUnixLink(real + "\\Docs App\\Linked"));
    EXPECT_TRUE(RemoveUnixLink(documents));
}

}  // namespace
}  // namespace kt::reliability
