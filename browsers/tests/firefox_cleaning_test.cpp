// Firefox_Delete_History on fixture profiles under redirected user folders,
// with a real history database made through sqlite3.dll.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <thread>

#include "browsers/cancel_flag.h"
#include "browsers/firefox_cleaning.h"
#include "browsers/tests/browser_fixture.h"
#include "tests/support/sqlite_fixture.h"
#include "frame/process_state.h"
#include "kestrune.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/scenario.h"
#include "tests/support/wide_files.h"

KT_SCENARIO(FirefoxItem) { return static_cast<int>(Firefox_Delete_History(args.at(0).c_str())); }

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;
using testing::FilesLeft;
using testing::HoldsInOrder;
using testing::TraceLines;

constexpr char kProfile[] = "abcd1234.default-release";

class Firefox : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCancel();
        frame::ResultList().clear();
        MakeProfiles();
    }
    void TearDown() override { folders_.ExpectCanaryIntact(); }

    void MakeProfiles() {
        kt::RemoveTreeW(kt::Wide(folders_.roamingProfiles()));
        kt::RemoveTreeW(kt::Wide(folders_.localProfiles()));
        ASSERT_TRUE(kt::MakeTree(Roaming(), {"cookies.sqlite", "formhistory.sqlite", "downloads.json", "prefs.js"}));
        ASSERT_TRUE(testing::MakePlacesDatabase(Roaming() + "\\places.sqlite"));
        ASSERT_TRUE(kt::MakeTree(Local(), {"cache2\\entries\\e1.bin", "cache2\\entries\\e2.bin",
                                           "cache2\\entries\\hidden.bin", "cache2\\doomed\\",
                                           "thumbnails\\t1.png", "thumbnails\\t2.png", "thumbnails\\hidden.png",
                                           "startupCache\\s.bin"}));
        for (const char* hidden : {"cache2\\entries\\hidden.bin", "thumbnails\\hidden.png"}) {
            ASSERT_TRUE(::SetFileAttributesA((Local() + "\\" + hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
        }
    }
    std::string Roaming(const char* profile = kProfile) const { return folders_.roamingProfiles() + "\\" + profile; }
    std::string Local(const char* profile = kProfile) const { return folders_.localProfiles() + "\\" + profile; }
    std::string Places() const { return Roaming() + "\\places.sqlite"; }

    std::vector<std::string> LocalFiles() const { return FilesLeft(Local()); }
    static std::vector<std::string> AllLocal() {
        return {"cache2\\entries\\e1.bin", "cache2\\entries\\e2.bin", "cache2\\entries\\hidden.bin",
                "startupCache\\s.bin", "thumbnails\\hidden.png", "thumbnails\\t1.png", "thumbnails\\t2.png"};
    }

    BrowserFolders folders_;
};

TEST_F(Firefox, AbsentOrEmptyNameIsRefusedAndLeavesTheCancelAlone) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Cancel_Delete_History();
        EXPECT_EQ(Firefox_Delete_History(name), 0x0E7DA002u);
        EXPECT_TRUE(CancelRequested());
    }
    EXPECT_EQ(LocalFiles(), AllLocal());
    EXPECT_EQ(FilesLeft(Roaming()).size(), 5u);
}

TEST_F(Firefox, EachItemRemovesItsOwnTraces) {
    struct Case {
        const char* item;
        std::vector<std::string> roamingLeft;
        std::vector<std::string> localLeft;
        bool tablesEmptied;
    };
    const std::vector<std::string> allRoaming = {"cookies.sqlite", "downloads.json", "formhistory.sqlite",
                                                 "places.sqlite", "prefs.js"};
    const Case cases[] = {
        {"TempDir", allRoaming,
         {"cache2\\entries\\hidden.bin", "startupCache\\s.bin", "thumbnails\\hidden.png", "thumbnails\\t1.png",
          "thumbnails\\t2.png"},
         false},
        {"BrownHistory", allRoaming,
         {"cache2\\entries\\e1.bin", "cache2\\entries\\e2.bin", "cache2\\entries\\hidden.bin", "startupCache\\s.bin",
          "thumbnails\\hidden.png"},
         true},
        {"cookies", {"downloads.json", "formhistory.sqlite", "places.sqlite", "prefs.js"}, AllLocal(), false},
        {"FormData", {"cookies.sqlite", "downloads.json", "places.sqlite", "prefs.js"}, AllLocal(), false},
        {"DOWNHISTORY", {"cookies.sqlite", "formhistory.sqlite", "places.sqlite", "prefs.js"}, AllLocal(), false},
        {"IndexDat", allRoaming, AllLocal(), false},
        {"TypedUrl", allRoaming, AllLocal(), false},
        {"Bookmarks", allRoaming, AllLocal(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MakeProfiles();
        Cancel_Delete_History();  // cleared by the entry point: the run goes ahead in full
        EXPECT_EQ(Firefox_Delete_History(c.item), 0u);
        EXPECT_FALSE(CancelRequested());
        EXPECT_EQ(FilesLeft(Roaming()), c.roamingLeft);
        EXPECT_EQ(LocalFiles(), c.localLeft);
        // Folders stay.
        EXPECT_TRUE(kt::FolderExists(Local() + "\\cache2\\doomed"));
        // The bookmarked place stays.
        EXPECT_EQ(testing::CountRows(Places(), "moz_places"), c.tablesEmptied ? 1 : 3);
        EXPECT_EQ(testing::CountRows(Places(), "moz_historyvisits"), c.tablesEmptied ? 0 : 4);
        EXPECT_EQ(testing::CountRows(Places(), "moz_favicons"), c.tablesEmptied ? 0 : 2);
    }
}

TEST_F(Firefox, TraceLinesOfTheCacheCleaner) {
    struct Case {
        const char* what;
        std::vector<std::string> cache2;  // below the local profiles folder
        std::vector<std::string> lines;
        bool cleared;
    };
    const Case cases[] = {
        {"found two levels down", {"p.default\\cache2\\x.bin"},
         {"Firefox find cache dir start", "Firefox find cache dir end", "Firefox scan cache dir start",
          "Firefox scan cache dir end"},
         true},
        {"three levels down is not found", {"p.default\\deeper\\cache2\\x.bin"},
         {"Firefox find cache dir start", "Firefox find cache dir end", "Firefox not find cache dir!"}, false},
        {"none at all", {"p.default\\other\\x.bin"},
         {"Firefox find cache dir start", "Firefox find cache dir end", "Firefox not find cache dir!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt::RemoveTree(folders_.localProfiles());
        ASSERT_TRUE(kt::MakeTree(folders_.localProfiles(), c.cache2));
        kt::DebugOutputCapture debug;
        ASSERT_TRUE(debug.ok());
        EXPECT_EQ(Firefox_Delete_History("TempDir"), 0u);
        EXPECT_EQ(TraceLines(debug), c.lines);
        EXPECT_EQ(FilesLeft(folders_.localProfiles()).empty(), c.cleared);
    }
}

TEST_F(Firefox, TraceLinesOfTheHistoryCleaner) {
    {
        kt::DebugOutputCapture debug;
        EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
        EXPECT_EQ(TraceLines(debug),
                  (std::vector<std::string>{"Firefox find history dir start", "Firefox find history dir end",
                                            "Firefox scan history dir start", "Firefox scan history dir end"}));
    }
    kt::RemoveTree(Local() + "\\thumbnails");
    MakeProfiles();
    kt::RemoveTree(Local() + "\\thumbnails");
    kt::DebugOutputCapture debug;
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    EXPECT_EQ(TraceLines(debug), (std::vector<std::string>{"Firefox find history dir start",
                                                           "Firefox find history dir end",
                                                           "Firefox not find history dir"}));
    // The database was cleared all the same.
    EXPECT_EQ(testing::CountRows(Places(), "moz_historyvisits"), 0);
}

TEST_F(Firefox, FilesOfAnyNameAndDepthGoAndNothingOutsideTheCleanedFolders) {
    struct Case {
        const char* item;
        const char* folder;  // below the local profile, where the odd files are put
        std::vector<std::string> localLeft;
    };
    const Case cases[] = {
        {"TempDir", "cache2",
         {"cache2\\entries\\hidden.bin", "startupCache\\s.bin", "thumbnails\\hidden.png", "thumbnails\\t1.png",
          "thumbnails\\t2.png"}},
        {"BrownHistory", "thumbnails",
         {"cache2\\entries\\e1.bin", "cache2\\entries\\e2.bin", "cache2\\entries\\hidden.bin", "startupCache\\s.bin",
          "thumbnails\\hidden.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MakeProfiles();
        const std::wstring folder = kt::LibraryPath(Local() + "\\" + c.folder);
        ASSERT_TRUE(testing::MakeUnusualFiles(folder));
        // Read as a path, its name leads to the profile's "outside" folder.
        testing::ClimbingName climbing;
        ASSERT_TRUE(testing::MakeClimbingName(folder, &climbing));
        EXPECT_EQ(Firefox_Delete_History(c.item), 0u);
        EXPECT_EQ(testing::UnusualFilesLeft(folder), std::vector<bool>(testing::UnusualFiles().size(), false));
        EXPECT_FALSE(kt::ExistsW(climbing.inside));
        EXPECT_EQ(kt::ReadFileW(climbing.outside), "keep");
        std::vector<std::string> left;
        for (const std::string& file : AllLocal()) {
            if (kt::FileExists(Local() + "\\" + file)) left.push_back(file);
        }
        EXPECT_EQ(left, c.localLeft);
    }
}

TEST_F(Firefox, ProfilesOfAnyNameAreFoundAndNoDatabaseIsMade) {
    struct Case {
        std::wstring profile;  // roaming and local alike
        bool withDatabase;
    };
    const Case cases[] = {
        {L"\u043f\u0440\u043e\u0444\u0438\u043b\u044c.default-release", true},  // Cyrillic
        {L"\u7528\u6237\u8d44\u6599.default", true},                                 // CJK
        {L"\U0001F98A\uFF3C..\uFF3Cq.default", true},  // emoji, fullwidth reverse solidus
        {L"\u03c0\u03c1\u03bf\u03c6\u03af\u03bb.default", false},                 // Greek
        {kt::Wide(kProfile), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kt::Narrow(c.profile));
        kt::RemoveTreeW(kt::Wide(folders_.roamingProfiles()));
        kt::RemoveTreeW(kt::Wide(folders_.localProfiles()));
        const std::wstring profiles = kt::LibraryPath(folders_.roamingProfiles());
        const std::wstring roaming = profiles + L"\\" + c.profile;
        const std::wstring local = kt::LibraryPath(folders_.localProfiles()) + L"\\" + c.profile;
        for (const wchar_t* file : {L"cookies.sqlite", L"formhistory.sqlite", L"downloads.json", L"prefs.js"}) {
            ASSERT_TRUE(kt::MakeFoldersW(roaming) && kt::WriteFileW(roaming + L"\\" + file, "x"));
        }
        if (c.withDatabase) {
            ASSERT_TRUE(testing::MakePlacesDatabase(roaming + L"\\places.sqlite"));
        }
        for (const wchar_t* file : {L"cache2\\entries\\e1.bin", L"thumbnails\\t1.png"}) {
            const std::wstring path = local + L"\\" + file;
            ASSERT_TRUE(kt::MakeFoldersW(path.substr(0, path.find_last_of(L'\\'))) && kt::WriteFileW(path, "x"));
        }

        EXPECT_EQ(FindDefaultProfile(profiles), roaming + L"\\");
        EXPECT_EQ(FindDefaultProfile(profiles + L"\\"), roaming + L"\\");
        for (const char* item : {"Cookies", "FormData", "DownHistory", "BrownHistory", "TempDir"}) {
            EXPECT_EQ(Firefox_Delete_History(item), 0u) << item;
        }
        // A profile without a database is not given one, nor a journal.
        std::vector<std::wstring> roamingLeft = {L"prefs.js"};
        if (c.withDatabase) roamingLeft.insert(roamingLeft.begin(), L"places.sqlite");
        EXPECT_EQ(kt::ListTreeW(roaming), roamingLeft);
        if (c.withDatabase) {
            EXPECT_EQ(testing::CountRows(roaming + L"\\places.sqlite", "moz_historyvisits"), 0);
            EXPECT_EQ(testing::CountRows(roaming + L"\\places.sqlite", "moz_places"), 1);
        }
        EXPECT_EQ(kt::ListTreeW(local),
                  (std::vector<std::wstring>{L"cache2\\", L"cache2\\entries\\", L"thumbnails\\"}));
    }
}

TEST_F(Firefox, DefaultProfileNeedsDotDefaultWithThisCase) {
    kt::RemoveTree(folders_.roamingProfiles());
    for (const char* profile : {"abcd.DEFAULT", "wxyz.dev-edition", "default"}) {
        ASSERT_TRUE(kt::MakeTree(Roaming(profile), {"cookies.sqlite", "formhistory.sqlite", "downloads.json"}));
    }
    ASSERT_TRUE(testing::MakePlacesDatabase(Roaming("abcd.DEFAULT") + "\\places.sqlite"));
    for (const char* item : {"Cookies", "FormData", "DownHistory", "BrownHistory"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(Firefox_Delete_History(item), 0u);
        for (const char* profile : {"abcd.DEFAULT", "wxyz.dev-edition", "default"}) {
            EXPECT_TRUE(kt::FileExists(Roaming(profile) + "\\cookies.sqlite"));
            EXPECT_TRUE(kt::FileExists(Roaming(profile) + "\\formhistory.sqlite"));
            EXPECT_TRUE(kt::FileExists(Roaming(profile) + "\\downloads.json"));
        }
    }
    EXPECT_EQ(testing::CountRows(Roaming("abcd.DEFAULT") + "\\places.sqlite", "moz_historyvisits"), 4);
    // The thumbnails are cleared without a profile.
    EXPECT_EQ(FilesLeft(Local() + "\\thumbnails"), (std::vector<std::string>{"hidden.png"}));
}

TEST_F(Firefox, ProfileFilesAndHistoryOfEveryDefaultProfile) {
    kt::RemoveTree(folders_.roamingProfiles());
    const std::vector<std::string> profiles = {"a1.default", "b2.default-release", "c3.default-esr", "d4.x.default"};
    for (const std::string& profile : profiles) {
        ASSERT_TRUE(kt::MakeTree(folders_.roamingProfiles() + "\\" + profile, {"cookies.sqlite"}));
        ASSERT_TRUE(testing::MakePlacesDatabase(folders_.roamingProfiles() + "\\" + profile + "\\places.sqlite"));
    }
    ASSERT_TRUE(kt::MakeTree(folders_.roamingProfiles() + "\\f6.work", {"cookies.sqlite"}));
    ASSERT_TRUE(testing::MakePlacesDatabase(folders_.roamingProfiles() + "\\f6.work\\places.sqlite"));
    ASSERT_TRUE(kt::MakeTree(folders_.roamingProfiles(), {"e5.default.txt"}));  // a file, not a profile
    EXPECT_EQ(Firefox_Delete_History("Cookies"), 0u);
    for (const std::string& profile : profiles) {
        EXPECT_FALSE(kt::FileExists(folders_.roamingProfiles() + "\\" + profile + "\\cookies.sqlite")) << profile;
    }
    EXPECT_TRUE(kt::FileExists(folders_.roamingProfiles() + "\\f6.work\\cookies.sqlite"));
    EXPECT_TRUE(kt::FileExists(folders_.roamingProfiles() + "\\e5.default.txt"));
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    for (const std::string& profile : profiles) {
        EXPECT_EQ(testing::CountRows(folders_.roamingProfiles() + "\\" + profile + "\\places.sqlite",
                                     "moz_historyvisits"),
                  0)
            << profile;
    }
    EXPECT_EQ(testing::CountRows(folders_.roamingProfiles() + "\\f6.work\\places.sqlite", "moz_historyvisits"), 4);
}

// The pair of profiles Firefox makes on its first start: the one it uses
// (".default-release") may come second in a listing. Each item's file goes
// from both, a database with its write-ahead log and shared memory, which
// hold its latest rows.
TEST_F(Firefox, ProfileFilesGoFromBothProfilesOfAPairWithTheirCompanions) {
    const std::vector<std::string> files = {
        "cookies.sqlite",     "cookies.sqlite-shm",     "cookies.sqlite-wal", "downloads.json",
        "formhistory.sqlite", "formhistory.sqlite-shm", "formhistory.sqlite-wal", "prefs.js"};
    const std::vector<std::string> pair = {"x0x0x0x0.default", "y1y1y1y1.default-release"};
    struct Case {
        const char* item;
        std::vector<std::string> gone;
    };
    const Case cases[] = {
        {"Cookies", {"cookies.sqlite", "cookies.sqlite-shm", "cookies.sqlite-wal"}},
        {"FormData", {"formhistory.sqlite", "formhistory.sqlite-shm", "formhistory.sqlite-wal"}},
        {"DownHistory", {"downloads.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        kt::RemoveTree(folders_.roamingProfiles());
        for (const std::string& profile : pair) ASSERT_TRUE(kt::MakeTree(Roaming(profile.c_str()), files));
        ASSERT_TRUE(kt::MakeTree(Roaming("z2z2z2z2.dev-edition"), files));
        EXPECT_EQ(Firefox_Delete_History(c.item), 0u);
        std::vector<std::string> left;
        std::copy_if(files.begin(), files.end(), std::back_inserter(left), [&](const std::string& file) {
            return std::find(c.gone.begin(), c.gone.end(), file) == c.gone.end();
        });
        for (const std::string& profile : pair) EXPECT_EQ(FilesLeft(Roaming(profile.c_str())), left) << profile;
        EXPECT_EQ(FilesLeft(Roaming("z2z2z2z2.dev-edition")), files);
    }

    // A database its browser holds open stays, and so do its log and shared
    // memory: without them it would lose its latest rows. The other profile's
    // go all the same.
    kt::RemoveTree(folders_.roamingProfiles());
    for (const std::string& profile : pair) ASSERT_TRUE(kt::MakeTree(Roaming(profile.c_str()), files));
    {
        kt::OpenFileHold held(Roaming(pair[1].c_str()) + "\\cookies.sqlite", FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(Firefox_Delete_History("Cookies"), 0u);
    }
    EXPECT_EQ(FilesLeft(Roaming(pair[1].c_str())), files);
    EXPECT_EQ(FilesLeft(Roaming(pair[0].c_str())),
              (std::vector<std::string>{"downloads.json", "formhistory.sqlite", "formhistory.sqlite-shm",
                                        "formhistory.sqlite-wal", "prefs.js"}));
}

TEST_F(Firefox, ModernDatabaseWithoutFavicons) {
    ASSERT_TRUE(::DeleteFileA(Places().c_str()));
    ASSERT_TRUE(testing::MakePlacesDatabase(Places(), /*withFavicons=*/false));
    kt::DebugOutputCapture debug;
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    const std::vector<std::string> lines = TraceLines(debug);
    EXPECT_TRUE(HoldsInOrder(lines, {"Firefox find history dir start", "sqlite3_exec failed! moz_favicons",
                                     "no such table: moz_favicons", "Firefox find history dir end"}))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sqlite3_exec failed! moz_historyvisits"), 0);
    EXPECT_EQ(testing::CountRows(Places(), "moz_historyvisits"), 0);
    EXPECT_EQ(testing::CountRows(Places(), "moz_places"), 1);
}

TEST_F(Firefox, DatabaseThatIsNoDatabase) {
    ASSERT_TRUE(::DeleteFileA(Places().c_str()));
    ASSERT_TRUE(kt::WriteFileBytes(Places(), std::string(4096, 'x')));
    kt::DebugOutputCapture debug;
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    const std::vector<std::string> lines = TraceLines(debug);
    EXPECT_TRUE(HoldsInOrder(lines, {"sqlite3_exec failed! moz_favicons", "sqlite3_exec failed! moz_historyvisits"}))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(kt::ReadFileOrEmpty(Places()), std::string(4096, 'x'));
    EXPECT_EQ(FilesLeft(Local() + "\\thumbnails"), (std::vector<std::string>{"hidden.png"}));
}

TEST_F(Firefox, TheDatabasePathNeverChangesTheStatements) {
    // A profile name that reads as SQL: it is a path to open, nothing more.
    const char* profile = "x'; drop table moz_places; --.default";
    kt::RemoveTree(folders_.roamingProfiles());
    ASSERT_TRUE(kt::MakeFolders(Roaming(profile)));
    const std::string places = Roaming(profile) + "\\places.sqlite";
    ASSERT_TRUE(testing::MakePlacesDatabase(places));
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    EXPECT_EQ(testing::CountRows(places, "moz_places"), 1);
    EXPECT_EQ(testing::CountRows(places, "moz_historyvisits"), 0);
    EXPECT_EQ(testing::CountRows(places, "moz_favicons"), 0);
}

TEST_F(Firefox, WithoutSqliteTheThumbnailsAreStillCleared) {
    kt::HostSandbox sandbox("FirefoxWithoutSqlite");
    ASSERT_TRUE(sandbox.AddSelf());
    ASSERT_FALSE(kt::FileExists(sandbox / "sqlite3.dll"));
    kt::DebugOutputCapture debug;
    const kt::ChildResult run = sandbox.Run("kt_self.exe", "FirefoxItem", {"BrownHistory"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(TraceLines(debug, run.processId),
              (std::vector<std::string>{"Firefox find history dir start", "Load sqlite3.dll failed!",
                                        sandbox / "sqlite3.dll", "Firefox find history dir end",
                                        "Firefox scan history dir start", "Firefox scan history dir end"}));
    EXPECT_EQ(FilesLeft(Local() + "\\thumbnails"), (std::vector<std::string>{"hidden.png"}));
    EXPECT_EQ(testing::CountRows(Places(), "moz_historyvisits"), 4);
}

TEST_F(Firefox, ACancelFromAnotherThreadDuringTheCacheScanDeletesNothing) {
    const std::vector<std::string> files = testing::MakeManyFiles(Local() + "\\cache2\\entries", 10, 200);
    ASSERT_EQ(files.size(), 2000u);
    // Raised before the call, cleared by the entry point; the other thread
    // raises it again as soon as it sees it cleared.
    Cancel_Delete_History();
    std::thread canceller([] {
        while (CancelRequested()) std::this_thread::yield();
        Cancel_Delete_History();
    });
    EXPECT_EQ(Firefox_Delete_History("TempDir"), 0u);
    canceller.join();
    EXPECT_TRUE(CancelRequested());
    for (const std::string& file : files) ASSERT_TRUE(kt::FileExists(file)) << file;
    EXPECT_EQ(LocalFiles().size(), AllLocal().size() + files.size());
    // The walk ended early.
    EXPECT_LT(frame::ResultList().size(), 100u);
}

TEST_F(Firefox, ProfilesAndFoldersReachedThroughALinkAreLeftAlone) {
    // Only linked profiles: the canary holds cookies.sqlite, cache2 and
    // thumbnails.
    kt::RemoveTree(folders_.roamingProfiles());
    kt::RemoveTree(folders_.localProfiles());
    ASSERT_TRUE(testing::LinkToCanary(folders_, folders_.roamingProfiles() + "\\evil.default"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, folders_.localProfiles() + "\\evil.default"));
    for (const char* item : {"Cookies", "TempDir", "BrownHistory"}) {
        SCOPED_TRACE(item);
        kt::DebugOutputCapture debug;
        EXPECT_EQ(Firefox_Delete_History(item), 0u);
        const std::vector<std::string> lines = TraceLines(debug);
        if (std::string(item) == "TempDir") {
            EXPECT_TRUE(HoldsInOrder(lines, {"Firefox not find cache dir!"}));
        }
        if (std::string(item) == "BrownHistory") {
            EXPECT_TRUE(HoldsInOrder(lines, {"Firefox not find history dir"}));
        }
        folders_.ExpectCanaryIntact();
    }
    // A link inside the found folders is not entered either.
    MakeProfiles();
    ASSERT_TRUE(testing::LinkToCanary(folders_, Local() + "\\cache2\\entries\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Local() + "\\thumbnails\\linked"));
    EXPECT_EQ(Firefox_Delete_History("TempDir"), 0u);
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    EXPECT_EQ(LocalFiles(), (std::vector<std::string>{"cache2\\entries\\hidden.bin", "startupCache\\s.bin",
                                                      "thumbnails\\hidden.png"}));
}

}  // namespace
}  // namespace kestrune::browsers
