// The collecting walkers, the result list and the cancel flag, on fixture
// trees with a canary outside them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "browsers/tests/browser_fixture.h"
#include "frame/process_state.h"
#include "kestrune.h"
#include "tests/support/child_process.h"

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;

struct WalkLog {
    std::vector<FileScanRecord> records;
    std::size_t stopAfter = 0;  // 0: never stop
};
WalkLog g_walk;

std::uint32_t Record(FileScanRecord record) {
    g_walk.records.push_back(record);
    return g_walk.stopAfter != 0 && g_walk.records.size() >= g_walk.stopAfter ? kWalkStop : 0;
}

std::set<std::string> SelectedPaths() {
    std::set<std::string> paths;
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
    BrowserFolders folders_;
};

// ---- FindSubfolder ----------------------------------------------------------

TEST_F(FolderWalkers, FindSubfolderLooksAtMostTwoLevelsDown) {
    struct Case {
        std::vector<std::string> tree;
        const char* target;
        const char* found;  // relative to the root, "" for none
    };
    const Case cases[] = {
        {{"cache2\\"}, "cache2", "cache2\\"},
        {{"p.default\\cache2\\x.bin"}, "cache2", "p.default\\cache2\\"},
        {{"p.default\\CACHE2\\"}, "cache2", "p.default\\CACHE2\\"},
        {{"p.default\\cache2\\"}, "Cache2", "p.default\\cache2\\"},
        {{"p.default\\deep\\cache2\\"}, "cache2", ""},
        {{"p.default\\deep\\deeper\\cache2\\"}, "cache2", ""},
        {{"p.default\\other\\", "file.txt"}, "cache2", ""},
        {{"p.default\\cache2.old\\"}, "cache2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        kt::RemoveTree(Root());
        ASSERT_TRUE(kt::MakeTree(folders_ / "root", c.tree));
        char found[260] = {};
        EXPECT_EQ(FindSubfolder(Root().c_str(), c.target, &Record, found, 2, Root().c_str()), 0u);
        EXPECT_EQ(std::string(found), c.found[0] ? Root() + c.found : "");
    }
}

TEST_F(FolderWalkers, FindSubfolderStartsWithOrWithoutBackslash) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"a\\thumbnails\\"}));
    const std::string plain = folders_ / "root";
    char found[260] = {};
    EXPECT_EQ(FindSubfolder(plain.c_str(), "thumbnails", nullptr, found, 2, Root().c_str()), 0u);
    EXPECT_EQ(std::string(found), Root() + "a\\thumbnails\\");
}

TEST_F(FolderWalkers, FindSubfolderDoesNothingWhenFoundIsNotEmpty) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"a.txt", "cache2\\"}));
    char found[260] = "C:\\already\\";
    EXPECT_EQ(FindSubfolder(Root().c_str(), "cache2", &Record, found, 2, Root().c_str()), 1u);
    EXPECT_STREQ(found, "C:\\already\\");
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
    char found[260] = {};
    EXPECT_EQ(FindSubfolder(Root().c_str(), "nothing", &Record, found, 2, Root().c_str()), 0u);
    EXPECT_EQ(g_walk.records.size(), before);
    // Every record is the blank one that only lets the callback stop.
    for (const FileScanRecord& r : g_walk.records) {
        EXPECT_EQ(r.selected, 0);
        EXPECT_EQ(r.path[0], '\0');
        EXPECT_EQ(r.sizeLow | r.sizeHigh | r.tag, 0u);
    }
}

TEST_F(FolderWalkers, FindSubfolderStopPassesThroughEveryLevel) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"a\\b\\one.txt", "a\\b\\two.txt", "z\\cache2\\", "cache2x\\"}));
    g_walk.stopAfter = 1;
    char found[260] = {};
    // Depth 3 allowed, so that b is entered.
    const std::uint32_t result = FindSubfolder(Root().c_str(), "cache2", &Record, found, 3, Root().c_str());
    const std::vector<std::string> top = testing::ListingOrder(folders_ / "root");
    const bool zFirst = std::find(top.begin(), top.end(), "z") < std::find(top.begin(), top.end(), "a");
    if (zFirst) {
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(std::string(found), Root() + "z\\cache2\\");
    } else {
        EXPECT_EQ(result, kWalkStop);
        EXPECT_EQ(found[0], '\0');
        EXPECT_EQ(g_walk.records.size(), 1u);
    }
}

TEST_F(FolderWalkers, FindSubfolderNeverFollowsALink) {
    // The canary holds a "cache2" folder; through the link it would be found
    // at depth 2.
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"p\\"}));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "p\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "cache2"));
    char found[260] = {};
    EXPECT_EQ(FindSubfolder((Root() + "p\\").c_str(), "cache2", &Record, found, 2, Root().c_str()), 0u);
    EXPECT_EQ(FindSubfolder(Root().c_str(), "cache2", &Record, found, 2, Root().c_str()), 0u);
    EXPECT_EQ(found[0], '\0');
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
    std::set<std::string> Paths(std::initializer_list<const char*> relative) const {
        std::set<std::string> paths;
        for (const char* r : relative) paths.insert(Root() + r);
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
        PrepareCleanerScan(params, Root().c_str());
        c.adjust(params);
        EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
        EXPECT_EQ(g_walk.records.size(), 8u);  // every file is reported, selected or not
        EXPECT_EQ(SelectedPaths(), Paths(c.selected));
        EXPECT_EQ(std::string(params.folder), Root());
    }
}

TEST_F(ScanFolder, RecordsAndTotals) {
    FolderScanParams params;
    PrepareCleanerScan(params, Root().c_str());
    params.tag = 0x5A5A1234;
    ScanTotals totals{100, 1000};
    EXPECT_EQ(ScanFolderFiles(params, &Record, &totals), 0u);
    std::uint64_t bytes = 0;
    for (const FileScanRecord& r : g_walk.records) {
        EXPECT_EQ(r.tag, 0x5A5A1234u);
        const std::string path = r.path;
        const std::string relative = path.substr(Root().size());
        if (r.selected) bytes += r.sizeLow;
        EXPECT_EQ(r.sizeHigh, 0u);
        EXPECT_EQ(r.sizeLow, relative == "big.bin" ? 1000u : relative.size()) << relative;
    }
    EXPECT_EQ(totals.files, 100u + 7u);
    EXPECT_EQ(totals.bytes, 1000u + bytes);
}

TEST_F(ScanFolder, WithoutRecursionOnlyTheTopLevel) {
    FolderScanParams params;
    PrepareCleanerScan(params, Root().c_str());
    params.recurse = 0;
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(SelectedPaths(), Paths({"plain.txt", "old.txt", "new.txt", "big.bin"}));
    EXPECT_EQ(g_walk.records.size(), 5u);
}

TEST_F(ScanFolder, PatternAppliesToSubfolderNamesToo) {
    FolderScanParams params;
    PrepareCleanerScan(params, Root().c_str());
    std::strcpy(params.pattern, "*.txt");
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(SelectedPaths(), Paths({"plain.txt", "old.txt", "new.txt"}));
}

TEST_F(ScanFolder, StopEndsEveryLevelAndRestoresTheFolder) {
    for (std::size_t stopAfter = 1; stopAfter <= 8; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        g_walk = WalkLog{};
        g_walk.stopAfter = stopAfter;
        FolderScanParams params;
        PrepareCleanerScan(params, Root().c_str());
        EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), kWalkStop);
        EXPECT_EQ(g_walk.records.size(), stopAfter);
        EXPECT_EQ(std::string(params.folder), Root());
    }
}

TEST_F(ScanFolder, LongNameFormAndMissingFolder) {
    ASSERT_TRUE(kt::MakeTree(folders_ / "root", {"A Rather Long Folder Name\\Some Long File Name.text"}));
    char shortPath[260] = {};
    ASSERT_NE(::GetShortPathNameA((Root() + "A Rather Long Folder Name").c_str(), shortPath, sizeof shortPath), 0u);
    FolderScanParams params;
    PrepareCleanerScan(params, (std::string(shortPath) + "\\").c_str());
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    ASSERT_EQ(g_walk.records.size(), 1u);
    EXPECT_STREQ(g_walk.records[0].path, (Root() + "A Rather Long Folder Name\\Some Long File Name.text").c_str());

    g_walk = WalkLog{};
    PrepareCleanerScan(params, (folders_ / "absent\\").c_str());
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_TRUE(g_walk.records.empty());
}

TEST_F(ScanFolder, NeverEntersALink) {
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "sub\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Root() + "Cache\\linked"));
    FolderScanParams params;
    PrepareCleanerScan(params, Root().c_str());
    std::strcpy(params.mode, "FolderFirFox");
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(g_walk.records.size(), 8u);
    for (const FileScanRecord& r : g_walk.records) EXPECT_EQ(std::string(r.path).find("linked"), std::string::npos);
    folders_.ExpectCanaryIntact();
}

// A drive letter of the test's own whose root is a scratch folder, so that
// the system folders can lie directly below a drive root.
class ScratchDrive {
public:
    explicit ScratchDrive(const std::string& folder) {
        const char* prefix = std::getenv("WINEPREFIX");
        const std::string unixFolder = kt::UnixPath(folder);
        if (prefix == nullptr || unixFolder.empty()) return;
        for (char letter = 'R'; letter <= 'Y'; ++letter) {
            const std::string link = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter + 32) + ":";
            if (::GetFileAttributesA((std::string(1, letter) + ":\\").c_str()) != INVALID_FILE_ATTRIBUTES) continue;
            if (!kt::StartUnix({"/bin/ln", "-s", unixFolder, link})) return;
            root_ = std::string(1, letter) + ":\\";
            link_ = link;
            if (!kt::WaitUntil([&] { return ::GetFileAttributesA(root_.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
                root_.clear();
            }
            return;
        }
    }
    ~ScratchDrive() {
        if (!link_.empty()) kt::StartUnix({"/bin/rm", "-f", link_});
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::string link_;
};

TEST_F(FolderWalkers, SystemFoldersAreSkippedOnlyBelowADriveRoot) {
    const std::vector<std::string> tree = {"RECYCLER\\r.txt", "$RECYCLE.BIN\\b.txt",
                                           "System Volume Information\\s.txt", "plain\\p.txt",
                                           "plain\\RECYCLER\\deep.txt", "top.txt"};
    ASSERT_TRUE(kt::MakeTree(folders_ / "drive", tree));
    ScratchDrive drive(folders_ / "drive");
    if (drive.root().empty()) GTEST_SKIP() << "no scratch drive letter could be made";
    FolderScanParams params;
    PrepareCleanerScan(params, drive.root().c_str());
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    std::set<std::string> expected;
    for (const char* f : {"plain\\p.txt", "plain\\RECYCLER\\deep.txt", "top.txt"}) expected.insert(drive.root() + f);
    EXPECT_EQ(SelectedPaths(), expected);

    // The same tree below an ordinary folder is walked whole.
    g_walk = WalkLog{};
    PrepareCleanerScan(params, (folders_ / "drive\\").c_str());
    EXPECT_EQ(ScanFolderFiles(params, &Record, nullptr), 0u);
    EXPECT_EQ(g_walk.records.size(), tree.size());
}

// ---- CollectSelectedFile, DeleteCollectedFiles, the cancel flag -------------

TEST_F(FolderWalkers, CollectAppendsSelectedFilesAndReportsACancel) {
    FileScanRecord record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.path, "C:\\one");
    record.selected = 1;
    EXPECT_EQ(CollectSelectedFile(record), 0u);
    record.selected = 0;
    std::strcpy(record.path, "C:\\unselected");
    EXPECT_EQ(CollectSelectedFile(record), 0u);
    ASSERT_EQ(Cancel_Delete_History(), 0);
    record.selected = 1;
    std::strcpy(record.path, "C:\\two");
    EXPECT_EQ(CollectSelectedFile(record), kWalkStop);
    EXPECT_EQ(frame::ResultList(), (std::vector<std::string>{"C:\\one", "C:\\two"}));
}

TEST_F(FolderWalkers, DeleteCollectedFilesInOrderUntilACancel) {
    const std::vector<std::string> files = testing::MakeManyFiles(folders_ / "root", 1, 5);
    ASSERT_EQ(files.size(), 5u);
    frame::ResultList() = files;
    {
        // A file that cannot go is passed over.
        kt::OpenFileHold hold(files[1], 0);
        ASSERT_TRUE(hold.ok());
        DeleteCollectedFiles();
    }
    EXPECT_EQ(testing::FilesLeft(Root() + "f00"), (std::vector<std::string>{"n001.bin"}));

    const std::vector<std::string> more = testing::MakeManyFiles(folders_ / "more", 1, 5);
    frame::ResultList() = more;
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
    PrepareCleanerScan(params, Root().c_str());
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
