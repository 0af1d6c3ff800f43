// The collecting walkers, the result list and the cancel flag, on fixture
// trees with a canary outside them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "browsers/tests/browser_fixture.h"
#include "frame/process_state.h"
#include "kestrune.h"
#include "tests/support/wide_files.h"

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;

// The library's form of a fixture path.
std::wstring Lib(const std::string& path) { return kt::LibraryPath(path); }

struct WalkLog {
    std::vector<FileScanRecord> records;
    std::size_t stopAfter = 0;  // 0: never stop
};
WalkLog g_walk;

std::uint32_t Record(FileScanRecord record) {
    g_walk.records.push_back(record);
    return g_walk.stopAfter != 0 && g_walk.records.size() >= g_walk.stopAfter ? kWalkStop : 0;
}

std::set<std::wstring> SelectedPaths() {
    std::set<std::wstring> paths;
    for (const FileScanRecord& r : g_walk.records) {
        if (r.selected) paths.insert(r.path);
    }
    return paths;
}

class FolderWalkers : public ::testing::Test {
protected:
    void SetUp() override {
        g_walk = WalkLog{};
        ClearCancel();
        frame::ResultList().clear();
    }
    std::string Root() const { return folders_ / "root\\"; }
    std::wstring LibRoot() const { return Lib(Root()); }
    BrowserFolders folders_;
};

// ---- FindSubfolder ----------------------------------------------------------

// Files and folders (a trailing backslash) below root, of any name and depth.
bool MakeTreeW(const std::wstring& root, const std::vector<std::wstring>& entries) {
    for (const std::wstring& entry : entries) {
        const std::wstring path = root.back() == L'\\' ? root + entry : root + L"\\" + entry;
        const std::size_t slash = path.find_last_of(L'\\');
        if (!kt::MakeFoldersW(path.substr(0, slash))) return false;
        if (slash + 1 < path.size() && !kt::WriteFileW(path, kt::Narrow(entry))) return false;
    }
    return true;
}

// Six levels of 50 characters, so that what lies below is more than 300
// characters down.
std::wstring DeepFolders() {
    std::wstring deep;
    for (wchar_t level = L'1'; level <= L'6'; ++level) deep += std::wstring(49, L'v') + level + L"\\";
    return deep;
}

TEST_F(FolderWalkers, FindSubfolderLooksAtMostTwoLevelsDown) {
    struct Case {
        std::vector<std::wstring> tree;
        std::wstring target;
        std::wstring found;  // relative to the root, "" for none
        std::wstring root = L"";  // the start and root of the search, relative to Root()
    };
    const Case cases[] = {
        {{L"cache2\\"}, L"cache2", L"cache2\\"},
        {{L"p.default\\cache2\\x.bin"}, L"cache2", L"p.default\\cache2\\"},
        {{L"p.default\\CACHE2\\"}, L"cache2", L"p.default\\CACHE2\\"},
        {{L"p.default\\cache2\\"}, L"Cache2", L"p.default\\cache2\\"},
        {{L"p.default\\deep\\cache2\\"}, L"cache2", L""},
        {{L"p.default\\deep\\deeper\\cache2\\"}, L"cache2", L""},
        {{L"p.default\\other\\", L"file.txt"}, L"cache2", L""},
        {{L"p.default\\cache2.old\\"}, L"cache2", L""},
        // Profiles of any name, the search deeper than 300 characters.
        {{L"\u043f\u0440\u043e\u0444\u0438\u043b\u044c.default\\cache2\\"}, L"cache2",
         L"\u043f\u0440\u043e\u0444\u0438\u043b\u044c.default\\cache2\\"},
        {{L"\U0001F98A\u30d5\u30a1\u30a4\u30e4.default\\thumbnails\\t.png"}, L"thumbnails",
         L"\U0001F98A\u30d5\u30a1\u30a4\u30e4.default\\thumbnails\\"},
        {{DeepFolders() + L"p.default\\cache2\\"}, L"cache2", DeepFolders() + L"p.default\\cache2\\",
         DeepFolders()},
        // Names that only read as the one sought: never taken for it.
        {{L"p.default\\c\uFF41che2\\"}, L"cache2", L""},
        {{L"p\uFF3C..\uFF3Ccache2\\", L"q.default\\x\uFF3C..\uFF3Ccache2\\"}, L"cache2", L""},
        // Read as a path, this folder would lead to the canary and its cache2.
        {{L"X\uFF3C..\uFF3C..\uFF3Ccanary\\"}, L"cache2", L""},
        {{L"\uFF0E\uFF0E\\cache2\\"}, L"cache2", L"\uFF0E\uFF0E\\cache2\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kt::Narrow(c.tree[0]));
        kt::RemoveTreeW(Lib(folders_ / "root"));
        ASSERT_TRUE(MakeTreeW(LibRoot(), c.tree));
        const std::wstring root = LibRoot() + c.root;
        std::wstring found;
        EXPECT_EQ(FindSubfolder(root, c.target, &Record, &found, 2, root), 0u);
        EXPECT_EQ(found, c.found.empty() ? L"" : LibRoot() + c.found);
    }
}

TEST_F(FolderWalkers, FindSubfolderStartsWithOrWithoutBackslash) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"a\\thumbnails\\"}));
    const std::wstring plain = Lib(folders_ / "root");
    std::wstring found;
    EXPECT_EQ(FindSubfolder(plain, L"thumbnails", nullptr, &found, 2, LibRoot()), 0u);
    EXPECT_EQ(found, LibRoot() + L"a\\thumbnails\\");
}

TEST_F(FolderWalkers, FindSubfolderDoesNothingWhenFoundIsNotEmpty) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"a.txt", "cache2\\"}));
    std::wstring found = L"C:\\already\\";
    EXPECT_EQ(FindSubfolder(LibRoot(), L"cache2", &Record, &found, 2, LibRoot()), 1u);
    EXPECT_EQ(found, L"C:\\already\\");
    EXPECT_EQ(FindSubfolder(LibRoot(), L"cache2", &Record, nullptr, 2, LibRoot()), 1u);
    EXPECT_TRUE(g_walk.records.empty());
}

TEST_F(FolderWalkers, FindSubfolderEndsTheListingOfAFolderAtTooDeepASubfolder) {
    // x is two levels down; its subfolder s would be the third. Files of x
    // listed after s are not met any more, and nothing inside s is.
    std::vector<std::string> tree = {"p\\x\\s\\inside.txt"};
    for (int i = 0; i < 12; ++i) tree.push_back("p\\x\\file" + std::to_string(i) + ".txt");
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", tree));
    std::size_t before = 0;
    for (const std::string& name : testing::ListingOrder(Root() + "p\\x")) {
        if (name == "s") break;
        ++before;
    }
    std::wstring found;
    EXPECT_EQ(FindSubfolder(LibRoot(), L"nothing", &Record, &found, 2, LibRoot()), 0u);
    EXPECT_EQ(g_walk.records.size(), before);
    // Every record is the blank one that only lets the callback stop.
    for (const FileScanRecord& r : g_walk.records) {
        EXPECT_EQ(r.selected, 0);
        EXPECT_TRUE(r.path.empty());
        EXPECT_EQ(r.sizeLow | r.sizeHigh | r.tag, 0u);
    }
}

TEST_F(FolderWalkers, FindSubfolderStopPassesThroughEveryLevel) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"a\\b\\one.txt", "a\\b\\two.txt", "z\\cache2\\", "cache2x\\"}));
    g_walk.stopAfter = 1;
    std::wstring found;
    // Depth 3 allowed, so that b is entered.
    const std::uint32_t result = FindSubfolder(LibRoot(), L"cache2", &Record, &found, 3, LibRoot());
    const std::vector<std::string> top = testing::ListingOrder(folders_ / "root");
    const bool zFirst = std::find(top.begin(), top.end(), "z") < std::find(top.begin(), top.end(), "a");
    if (zFirst) {
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(found, LibRoot() + L"z\\cache2\\");
    } else {
        EXPECT_EQ(result, kWalkStop);
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(g_walk.records.size(), 1u);
    }
}

TEST_F(FolderWalkers, FindSubfolderNeverFollowsALink) {
    // The canary holds a "cache2" folder; through the link it would be found
    // at depth 2.
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"p\\"}));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "p\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "cache2"));
    std::wstring found;
    EXPECT_EQ(FindSubfolder(LibRoot() + L"p\\", L"cache2", &Record, &found, 2, LibRoot()), 0u);
    EXPECT_EQ(FindSubfolder(LibRoot(), L"cache2", &Record, &found, 2, LibRoot()), 0u);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(g_walk.records.empty());
    folders_.ExpectCanaryIntact();
}

// ---- ScanFolderFiles --------------------------------------------------------

class ScanFolder : public FolderWalkers {
protected:
    void SetUp() override {
        FolderWalkers::SetUp();
        ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"plain.txt", "hidden.txt", "old.txt", "new.txt",
                                                     "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}));
        ASSERT_TRUE(kt::WriteFileBytes(Root() + "big.bin", std::string(1000, 'b')));
        ASSERT_TRUE(::SetFileAttributesA((Root() + "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
        for (const char* file : {"plain.txt", "hidden.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt",
                                 "Cache\\deep\\d.txt"}) {
            ASSERT_TRUE(testing::SetLocalWriteTime(Root() + file, 2015, 6, 15, 12, 0));
        }
        ASSERT_TRUE(testing::SetLocalWriteTime(Root() + "old.txt", 2001, 1, 1, 8, 30));
        ASSERT_TRUE(testing::SetLocalWriteTime(Root() + "new.txt", 2030, 12, 31, 23, 0));
    }
    std::set<std::wstring> Paths(std::initializer_list<const char*> relative) const {
        std::set<std::wstring> paths;
        for (const char* r : relative) paths.insert(Lib(Root() + r));
        return paths;
    }
};

SYSTEMTIME Local(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    return t;
}

TEST_F(ScanFolder, EveryFilterOfTheParameters) {
    struct Case {
        const char* what;
        void (*adjust)(FolderScanParams&);
        std::initializer_list<const char*> selected;
    };
    const Case cases[] = {
        {"cleaner scan: all but hidden", [](FolderScanParams&) {},
         {"plain.txt", "old.txt", "new.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"hidden included", [](FolderScanParams& p) { p.includeHidden = 1; },
         {"plain.txt", "hidden.txt", "old.txt", "new.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt",
          "Cache\\deep\\d.txt"}},
        {"size limit 999", [](FolderScanParams& p) { p.sizeLimit = 999; },
         {"plain.txt", "old.txt", "new.txt", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"size limit 1000 is inclusive", [](FolderScanParams& p) { p.sizeLimit = 1000; },
         {"plain.txt", "old.txt", "new.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"negative size limit is none", [](FolderScanParams& p) { p.sizeLimit = -5; },
         {"plain.txt", "old.txt", "new.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"from the old file's minute on, inclusive",
         [](FolderScanParams& p) { p.dateFrom = Local(2001, 1, 1, 8, 30); },
         {"plain.txt", "old.txt", "new.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"from a minute later", [](FolderScanParams& p) { p.dateFrom = Local(2001, 1, 1, 8, 31); },
         {"plain.txt", "new.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"up to the middle files, inclusive", [](FolderScanParams& p) { p.dateTo = Local(2015, 6, 15, 12, 0); },
         {"plain.txt", "old.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"both bounds", [](FolderScanParams& p) {
             p.dateFrom = Local(2010, 1, 1, 0, 0);
             p.dateTo = Local(2020, 1, 1, 0, 0);
         },
         {"plain.txt", "big.bin", "sub\\inner.txt", "Cache\\c.txt", "Cache\\deep\\d.txt"}},
        {"not a valid date selects nothing", [](FolderScanParams& p) { p.dateFrom = Local(2010, 13, 40, 0, 0); },
         {}},
        {"mode FolderFirFox: only files directly in a Cache folder",
         [](FolderScanParams& p) { std::strcpy(p.mode, "folderfirfox"); }, {"Cache\\c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_walk = WalkLog{};
        FolderScanParams params;
        PrepareCleanerScan(params, LibRoot());
        c.adjust(params);
        EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
        EXPECT_EQ(g_walk.records.size(), 8u);  // every file is reported, selected or not
        EXPECT_EQ(SelectedPaths(), Paths(c.selected));
        EXPECT_EQ(params.folder, LibRoot());
    }
}

TEST_F(ScanFolder, RecordsAndTotals) {
    FolderScanParams params;
    PrepareCleanerScan(params, LibRoot());
    params.tag = 0x5A5A1234;
    ScanTotals totals{100, 1000};
    EXPECT_EQ(ScanFolderFiles(params, &Record, &totals), 0u);
    std::uint64_t bytes = 0;
    for (const FileScanRecord& r : g_walk.records) {
        EXPECT_EQ(r.tag, 0x5A5A1234u);
        const std::string relative = kt::Narrow(r.path.substr(LibRoot().size()));
        if (r.selected) bytes += r.sizeLow;
        EXPECT_EQ(r.sizeHigh, 0u);
        EXPECT_EQ(r.sizeLow, relative == "big.bin" ? 1000u : relative.size()) << relative;
    }
    EXPECT_EQ(totals.files, 100u + 7u);
    EXPECT_EQ(totals.bytes, 1000u + bytes);
}

TEST_F(ScanFolder, WithoutRecursionOnlyTheTopLevel) {
    FolderScanParams params;
    PrepareCleanerScan(params, LibRoot());
    params.recurse = 0;
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(SelectedPaths(), Paths({"plain.txt", "old.txt", "new.txt", "big.bin"}));
    EXPECT_EQ(g_walk.records.size(), 5u);
}

TEST_F(ScanFolder, PatternAppliesToSubfolderNamesToo) {
    FolderScanParams params;
    PrepareCleanerScan(params, LibRoot());
    params.pattern = L"*.txt";
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(SelectedPaths(), Paths({"plain.txt", "old.txt", "new.txt"}));
}

TEST_F(ScanFolder, StopEndsEveryLevelAndRestoresTheFolder) {
    for (std::size_t stopAfter = 1; stopAfter <= 8; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        g_walk = WalkLog{};
        g_walk.stopAfter = stopAfter;
        FolderScanParams params;
        PrepareCleanerScan(params, LibRoot());
        EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), kWalkStop);
        EXPECT_EQ(g_walk.records.size(), stopAfter);
        EXPECT_EQ(params.folder, LibRoot());
    }
}

TEST_F(ScanFolder, LongNameFormAndMissingFolder) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"A Rather Long Folder Name\\Some Long File Name.text"}));
    char shortPath[260] = {};
    ASSERT_NE(::GetShortPathNameA((Root() + "A Rather Long Folder Name").c_str(), shortPath, sizeof shortPath), 0u);
    ASSERT_EQ(std::string(shortPath).find("A Rather Long"), std::string::npos) << shortPath;
    // The short name as a host gives it, and in the library's own form.
    for (const std::wstring& folder : {kt::Wide(shortPath) + L"\\", Lib(shortPath) + L"\\", Lib(shortPath)}) {
        SCOPED_TRACE(kt::Narrow(folder));
        g_walk = WalkLog{};
        FolderScanParams params;
        PrepareCleanerScan(params, folder);
        EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
        ASSERT_EQ(g_walk.records.size(), 1u);
        EXPECT_EQ(g_walk.records[0].path, Lib(Root() + "A Rather Long Folder Name\\Some Long File Name.text"));
    }

    g_walk = WalkLog{};
    FolderScanParams params;
    PrepareCleanerScan(params, Lib(folders_ / "absent\\"));
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_TRUE(g_walk.records.empty());
}

TEST_F(ScanFolder, NeverEntersALink) {
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "sub\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "Cache\\linked"));
    // A file link, which the platform lists as a plain file, is no file of
    // the folder either.
    ASSERT_TRUE(testing::LinkFileToCanary(folders_, Root() + "Cache\\linked.txt"));
    FolderScanParams params;
    PrepareCleanerScan(params, LibRoot());
    std::strcpy(params.mode, "FolderFirFox");
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(g_walk.records.size(), 8u);
    for (const FileScanRecord& r : g_walk.records) EXPECT_EQ(r.path.find(L"linked"), std::wstring::npos);
    folders_.ExpectCanaryIntact();
}

TEST_F(FolderWalkers, SystemFoldersAreSkippedOnlyBelowADriveRoot) {
    const std::vector<std::string> tree = {"RECYCLER\\r.txt", "$RECYCLE.BIN\\b.txt",
                                           "System Volume Information\\s.txt", "plain\\p.txt",
                                           "plain\\RECYCLER\\deep.txt", "top.txt"};
    ASSERT_TRUE(kt::MakeTree(folders_ / "drive", tree));
    testing::ScratchDrive drive(folders_ / "drive");
    if (drive.root().empty()) GTEST_SKIP() << "no scratch drive letter could be made";
    // The walker itself at a root: a cleaner's scan never gets there (the
    // last lines), so the folder is given to the walker unheld.
    FolderScanParams params;
    const auto walkerScan = [&](const std::wstring& folder) {
        PrepareCleanerScan(params, folder);
        params.held = nullptr;
        params.refused = false;
    };
    walkerScan(Lib(drive.root()));
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    std::set<std::wstring> expected;
    for (const char* f : {"plain\\p.txt", "plain\\RECYCLER\\deep.txt", "top.txt"}) {
        expected.insert(Lib(drive.root() + f));
    }
    EXPECT_EQ(SelectedPaths(), expected);

    // The same tree below an ordinary folder is walked whole.
    g_walk = WalkLog{};
    walkerScan(Lib(folders_ / "drive\\"));
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(g_walk.records.size(), tree.size());

    // A cleaner's scan of a drive's root, by its letter or by the folder the
    // drive is, scans nothing.
    for (const std::wstring& folder : {Lib(drive.root()), Lib(folders_ / "drive\\")}) {
        g_walk = WalkLog{};
        PrepareCleanerScan(params, folder);
        EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
        EXPECT_TRUE(g_walk.records.empty());
    }
}

TEST_F(FolderWalkers, FilesOfAnyNameAndDepthAreReportedExactlyAndDeleted) {
    const std::wstring odd = LibRoot() + L"odd";
    ASSERT_TRUE(testing::MakeUnusualFiles(odd));
    ASSERT_GT(odd.size() + testing::UnusualFiles().back().size(), 300u);
    testing::ClimbingName climbing;
    ASSERT_TRUE(testing::MakeClimbingName(odd, &climbing));

    FolderScanParams params;
    PrepareCleanerScan(params, odd);
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    std::set<std::wstring> expected = {climbing.inside};
    for (const std::wstring& relative : testing::UnusualFiles()) expected.insert(odd + L"\\" + relative);
    EXPECT_EQ(SelectedPaths(), expected);
    EXPECT_EQ(g_walk.records.size(), expected.size());  // nothing outside the folder was met
    for (const FileScanRecord& r : g_walk.records) {
        EXPECT_EQ(r.sizeLow, kt::ReadFileW(r.path).size()) << kt::Narrow(r.path);
        EXPECT_EQ(CollectSelectedFile(r), 0u);
    }
    DeleteCollectedFiles();
    EXPECT_EQ(testing::UnusualFilesLeft(odd), std::vector<bool>(testing::UnusualFiles().size(), false));
    EXPECT_FALSE(kt::ExistsW(climbing.inside));
    EXPECT_EQ(kt::ReadFileW(climbing.outside), "keep");
    for (const std::wstring& left : kt::ListTreeW(odd)) EXPECT_EQ(left.back(), L'\\') << kt::Narrow(left);
    folders_.ExpectCanaryIntact();
}

// ---- CollectSelectedFile, DeleteCollectedFiles, the cancel flag -------------

TEST_F(FolderWalkers, CollectAppendsSelectedFilesAndReportsACancel) {
    FileScanRecord record;
    record.path = L"\\\\?\\C:\\one";
    record.selected = 1;
    EXPECT_EQ(CollectSelectedFile(record), 0u);
    record.selected = 0;
    record.path = L"\\\\?\\C:\\unselected";
    EXPECT_EQ(CollectSelectedFile(record), 0u);
    ASSERT_EQ(Cancel_Delete_History(), 0);
    record.selected = 1;
    record.path = L"\\\\?\\C:\\tw\u00f6\uFF3C..";
    EXPECT_EQ(CollectSelectedFile(record), kWalkStop);
    // Taken exactly as the walk gave them.
    EXPECT_EQ(frame::ResultList(), (std::vector<std::wstring>{L"\\\\?\\C:\\one", L"\\\\?\\C:\\tw\u00f6\uFF3C.."}));
}

TEST_F(FolderWalkers, DeleteCollectedFilesInOrderUntilACancel) {
    const std::vector<std::string> files = testing::MakeManyFiles(folders_ / "root", 1, 5);
    ASSERT_EQ(files.size(), 5u);
    for (const std::string& file : files) frame::ResultList().push_back(Lib(file));
    {
        // A file that cannot go is passed over.
        kt::OpenFileHold hold(files[1], 0);
        ASSERT_TRUE(hold.ok());
        DeleteCollectedFiles();
    }
    EXPECT_EQ(testing::FilesLeft(Root() + "f00"), (std::vector<std::string>{"n001.bin"}));

    const std::vector<std::string> more = testing::MakeManyFiles(folders_ / "more", 1, 5);
    frame::ResultList().clear();
    for (const std::string& file : more) frame::ResultList().push_back(Lib(file));
    Cancel_Delete_History();
    DeleteCollectedFiles();  // the first goes, then the raised flag stops it
    EXPECT_EQ(testing::FilesLeft(folders_ / "more\\f00"),
              (std::vector<std::string>{"n001.bin", "n002.bin", "n003.bin", "n004.bin"}));

    frame::ResultList().clear();
    DeleteCollectedFiles();
}

TEST_F(FolderWalkers, CancelFromAnotherThreadEndsTheWalkAtTheNextFile) {
    testing::MakeManyFiles(folders_ / "root", 3, 10);
    // The walking thread stops at its fifth file until the cancelling thread
    // has called Cancel_Delete_History; the cancel is then seen through
    // CollectSelectedFile at once.
    static std::mutex mutex;
    static std::condition_variable changed;
    static int stage;
    static std::size_t reported;
    stage = 0;
    reported = 0;
    std::thread canceller([] {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [] { return stage == 1; });
        Cancel_Delete_History();
        stage = 2;
        changed.notify_all();
    });
    const WalkerCallback pausingCollector = [](FileScanRecord record) -> std::uint32_t {
        if (++reported == 5) {
            std::unique_lock<std::mutex> lock(mutex);
            stage = 1;
            changed.notify_all();
            changed.wait(lock, [] { return stage == 2; });
        }
        return CollectSelectedFile(record);
    };
    FolderScanParams params;
    PrepareCleanerScan(params, LibRoot());
    std::uint32_t result = 0;
    std::thread walker([&] { result = ScanFolderFiles(params, pausingCollector, nullptr); });
    walker.join();
    canceller.join();
    EXPECT_EQ(result, kWalkStop);
    EXPECT_EQ(reported, 5u);
    EXPECT_EQ(frame::ResultList().size(), 5u);
    EXPECT_TRUE(CancelRequested());
    EXPECT_EQ(testing::FilesLeft(Root()).size(), 30u);  // a walk deletes nothing
}

}  // namespace
}  // namespace kestrune::browsers
