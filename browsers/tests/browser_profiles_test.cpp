// The history cleaners on profiles made by the real browsers (Firefox's pair
// of profiles from its first start, Chrome's "Default"), copied from the
// fixtures into redirected user folders and checked with SQLite itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "browsers/cancel_flag.h"
#include "browsers/tests/browser_fixture.h"
#include "tests/support/sqlite_fixture.h"
#include "kestrune.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/scenario.h"
#include "tests/support/wide_files.h"

KT_SCENARIO(ChromeItem) { return static_cast<int>(Google_Delete_History(args.at(0).c_str())); }

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;
using testing::CountRows;
using testing::FilesLeft;
using testing::HoldsInOrder;
using testing::QueryText;
using testing::TraceLines;

constexpr char kFirefoxFixture[] = "firefox-profiles";
constexpr char kChromeFixture[] = "chrome-profile";
// The pages the browsers visited without bookmarking them; "gamma.html" is
// bookmarked (in Firefox, with a keyword).
const std::vector<std::string> kVisitedOnly = {"alpha.html", "beta.html", "start.html", "delta.html"};

std::wstring W(const std::string& path) { return kt::LibraryPath(path); }

// Which of the visited-only pages the bytes of a file still hold.
std::vector<std::string> AddressesInBytes(const std::string& file) {
    const std::string bytes = kt::ReadFileOrEmpty(file);
    std::vector<std::string> found;
    for (const std::string& page : kVisitedOnly) {
        if (bytes.find(page) != std::string::npos) found.push_back(page);
    }
    return found;
}

// Tables that every cleaning empties, and tables it leaves whole.
struct TableFate {
    std::vector<std::string> emptied;
    std::vector<std::string> kept;
};

void ExpectRows(const std::map<std::string, long long>& before, const std::wstring& database,
                const TableFate& fate) {
    const std::map<std::string, long long> after = testing::RowsPerTable(database);
    for (const std::string& table : fate.emptied) {
        ASSERT_TRUE(before.count(table)) << table << " is not in the fixture";
        EXPECT_EQ(after.at(table), 0) << table << " had " << before.at(table);
    }
    for (const std::string& table : fate.kept) {
        ASSERT_TRUE(before.count(table)) << table << " is not in the fixture";
        EXPECT_EQ(after.at(table), before.at(table)) << table;
    }
}

const TableFate kPlacesFate = {
    {"moz_historyvisits", "moz_historyvisits_extra", "moz_inputhistory", "moz_places_metadata",
     "moz_places_metadata_search_queries", "moz_annos", "moz_places_extra", "moz_newtab_shortcuts_interaction"},
    {"moz_bookmarks", "moz_keywords", "moz_items_annos", "moz_bookmarks_deleted", "moz_anno_attributes",
     "moz_meta"}};
const TableFate kIconsFate = {{"moz_icons", "moz_icons_to_pages", "moz_pages_w_icons"}, {}};
const TableFate kChromeFate = {
    {"urls", "visits", "visit_source", "visited_links", "keyword_search_terms", "segments", "segment_usage",
     "content_annotations", "context_annotations", "clusters", "clusters_and_visits", "cluster_keywords",
     "cluster_visit_duplicates", "journeys", "journey_history_entries", "journey_continuation_queries",
     "journey_sync_metadata", "history_sync_metadata"},
    {"downloads", "downloads_url_chains", "downloads_slices", "meta"}};

class FirefoxProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCancel();
        // The profile Firefox uses holds the databases; the other one only
        // "times.json".
        const std::string fixtureProfiles =
            testing::FixtureFolder(kFirefoxFixture) + "\\Roaming\\Mozilla\\Firefox\\Profiles";
        for (const std::string& name : kt::ListFolder(fixtureProfiles)) {
            (kt::FileExists(fixtureProfiles + "\\" + name + "\\places.sqlite") ? inUse_ : empty_) = name;
        }
        ASSERT_NE(inUse_.find(".default-"), std::string::npos) << inUse_;
        ASSERT_NE(empty_.find(".default"), std::string::npos) << empty_;
        fixturePlaces_ = W(fixtureProfiles + "\\" + inUse_ + "\\places.sqlite");
        fixtureIcons_ = W(fixtureProfiles + "\\" + inUse_ + "\\favicons.sqlite");
        CopyProfiles(empty_);
    }
    void TearDown() override { folders_.ExpectCanaryIntact(); }

    // The fixture's profiles, the empty one under the name given, and a few
    // thumbnails (one of them hidden) in the local folder of the one in use.
    void CopyProfiles(const std::string& emptyName) {
        kt::RemoveTree(folders_.appData() + "\\Mozilla");
        kt::RemoveTree(folders_.localAppData() + "\\Mozilla");
        ASSERT_TRUE(testing::CopyFixture(kFirefoxFixture, "Roaming", folders_.appData()));
        ASSERT_TRUE(testing::CopyFixture(kFirefoxFixture, "Local", folders_.localAppData()));
        if (emptyName != empty_) {
            for (const std::string& profiles : {folders_.roamingProfiles(), folders_.localProfiles()}) {
                ASSERT_TRUE(::MoveFileA((profiles + "\\" + empty_).c_str(), (profiles + "\\" + emptyName).c_str()));
            }
        }
        emptyNow_ = emptyName;
        ASSERT_TRUE(kt::MakeTree(Local(inUse_) + "\\thumbnails", {"t1.png", "t2.png", "hidden.png"}));
        ASSERT_TRUE(::SetFileAttributesA((Local(inUse_) + "\\thumbnails\\hidden.png").c_str(), FILE_ATTRIBUTE_HIDDEN));
    }
    std::string Roaming(const std::string& profile) const { return folders_.roamingProfiles() + "\\" + profile; }
    std::string Local(const std::string& profile) const { return folders_.localProfiles() + "\\" + profile; }
    std::wstring Places() const { return W(Roaming(inUse_) + "\\places.sqlite"); }
    std::wstring Icons() const { return W(Roaming(inUse_) + "\\favicons.sqlite"); }

    // What a history cleaning leaves in the profile in use.
    void ExpectHistoryGone() const {
        ExpectRows(testing::RowsPerTable(fixturePlaces_), Places(), kPlacesFate);
        ExpectRows(testing::RowsPerTable(fixtureIcons_), Icons(), kIconsFate);
        EXPECT_EQ(QueryText(Places(), "pragma integrity_check"), "ok");
        EXPECT_EQ(QueryText(Icons(), "pragma integrity_check"), "ok");
        // No visited page that no bookmark keeps; the bookmarked one stays,
        // with no trace of its visit.
        for (const std::string& page : kVisitedOnly) {
            EXPECT_EQ(CountRows(Places(), "moz_places where url like '%/" + page + "'"), 0) << page;
        }
        EXPECT_EQ(CountRows(Places(), "moz_places where url like 'http://127.0.0.1:%'"), 1);
        EXPECT_EQ(QueryText(Places(), "select visit_count || ' ' || typeof(last_visit_date) from moz_places"
                                      " where url like '%/gamma.html'"),
                  "0 null");
        // Every place left is one that a bookmark or keyword keeps, and every
        // origin left has a place.
        EXPECT_EQ(CountRows(Places(), "moz_places where id not in (select fk from moz_bookmarks where fk not null)"
                                      " and id not in (select place_id from moz_keywords)"),
                  0);
        EXPECT_EQ(CountRows(Places(), "moz_origins where id not in (select origin_id from moz_places)"), 0);
        EXPECT_EQ(CountRows(Places(), "moz_places"),
                  CountRows(fixturePlaces_, "moz_places where foreign_count > 0"));
        // Overwritten, not only unlinked; no journal left behind.
        EXPECT_EQ(AddressesInBytes(Roaming(inUse_) + "\\places.sqlite"), std::vector<std::string>{});
        EXPECT_EQ(AddressesInBytes(Roaming(inUse_) + "\\favicons.sqlite"), std::vector<std::string>{});
        EXPECT_EQ(FilesLeft(Roaming(inUse_)),
                  (std::vector<std::string>{"cookies.sqlite", "favicons.sqlite", "places.sqlite", "times.json"}));
    }

    BrowserFolders folders_;
    std::string inUse_;
    std::string empty_;
    std::string emptyNow_;
    std::wstring fixturePlaces_;
    std::wstring fixtureIcons_;
};

TEST_F(FirefoxProfiles, TheProfileInUseLosesItsHistoryWhicheverProfileIsListedFirst) {
    // Firefox names its profiles at random: the empty one may come first in
    // a listing or not. Names are tried until both orders were met.
    std::set<bool> emptyListedFirst;
    for (const char* emptyName : {"00000000.default", "zzzzzzzz.default", "m4m4m4m4.default", "5k5k5k5k.default",
                                  "q2q2q2q2.default", "a9a9a9a9.default"}) {
        SCOPED_TRACE(emptyName);
        CopyProfiles(emptyName);
        const std::vector<std::string> order = testing::ListingOrder(folders_.roamingProfiles());
        emptyListedFirst.insert(!order.empty() && order.front() == emptyName);
        EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
        ExpectHistoryGone();
        // The empty profile is not given a database.
        EXPECT_EQ(FilesLeft(Roaming(emptyName)), std::vector<std::string>{"times.json"});
        EXPECT_EQ(FilesLeft(Local(inUse_) + "\\thumbnails"), std::vector<std::string>{"hidden.png"});
        if (emptyListedFirst.size() == 2) break;
    }
    EXPECT_EQ(emptyListedFirst.size(), 2u) << "only one listing order was met";
}

TEST_F(FirefoxProfiles, TraceLinesOfTodaysDatabase) {
    kt::DebugOutputCapture debug;
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    // Icons have their own database since long: the first statement fails,
    // everything else succeeds.
    EXPECT_EQ(TraceLines(debug),
              (std::vector<std::string>{"Firefox find history dir start", "sqlite3_exec failed! moz_favicons",
                                        "no such table: moz_favicons", "Firefox find history dir end",
                                        "Firefox scan history dir start", "Firefox scan history dir end"}));
    ExpectHistoryGone();
}

TEST_F(FirefoxProfiles, ADatabaseThatFirefoxHoldsIsLeftAsItIsAndTheRestGoesOn) {
    {
        const testing::LockedDatabase placesHeld(Places());
        const testing::LockedDatabase iconsHeld(Icons());
        ASSERT_TRUE(placesHeld.ok() && iconsHeld.ok());
        kt::DebugOutputCapture debug;
        EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
        EXPECT_EQ(TraceLines(debug),
                  (std::vector<std::string>{
                      "Firefox find history dir start", "sqlite3_exec failed! moz_favicons", "database is locked",
                      "sqlite3_exec failed! moz_historyvisits", "database is locked", "sqlite3_exec failed! begin",
                      "database is locked", "sqlite3_exec failed! begin", "database is locked",
                      "Firefox find history dir end", "Firefox scan history dir start",
                      "Firefox scan history dir end"}));
        EXPECT_EQ(FilesLeft(Local(inUse_) + "\\thumbnails"), std::vector<std::string>{"hidden.png"});
    }
    EXPECT_EQ(testing::RowsPerTable(Places()), testing::RowsPerTable(fixturePlaces_));
    EXPECT_EQ(testing::RowsPerTable(Icons()), testing::RowsPerTable(fixtureIcons_));
    EXPECT_EQ(QueryText(Places(), "pragma integrity_check"), "ok");
    // Once Firefox has let go, the next cleaning takes it all.
    EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
    ExpectHistoryGone();
}

TEST_F(FirefoxProfiles, TheCacheOfEveryDefaultProfileGoes) {
    // The empty profile gets a cache too, and a profile of another name one
    // that the search may meet first.
    ASSERT_TRUE(kt::MakeTree(Local(emptyNow_) + "\\cache2", {"entries\\e1", "entries\\hidden"}));
    ASSERT_TRUE(::SetFileAttributesA((Local(emptyNow_) + "\\cache2\\entries\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(kt::MakeTree(Local("w0rk.dev-edition") + "\\cache2", {"entries\\e2"}));
    const bool otherFoundFirst = testing::ListingOrder(folders_.localProfiles()).front() == "w0rk.dev-edition";
    ASSERT_FALSE(FilesLeft(Local(inUse_) + "\\cache2").empty());
    kt::DebugOutputCapture debug;
    EXPECT_EQ(Firefox_Delete_History("TempDir"), 0u);
    EXPECT_EQ(FilesLeft(Local(inUse_) + "\\cache2"), std::vector<std::string>{});
    EXPECT_EQ(FilesLeft(Local(emptyNow_) + "\\cache2"), std::vector<std::string>{"entries\\hidden"});
    // The search's own find is cleared whatever its profile's name.
    EXPECT_EQ(FilesLeft(Local("w0rk.dev-edition")).empty(), otherFoundFirst);
    const std::vector<std::string> scan = {"Firefox scan cache dir start", "Firefox scan cache dir end"};
    std::vector<std::string> lines = {"Firefox find cache dir start", "Firefox find cache dir end"};
    for (int i = 0; i < (otherFoundFirst ? 3 : 2); ++i) lines.insert(lines.end(), scan.begin(), scan.end());
    EXPECT_EQ(TraceLines(debug), lines);
    EXPECT_TRUE(kt::FolderExists(Local(inUse_) + "\\cache2\\entries"));
}

// Older schemas: icons in places.sqlite, none of today's newer tables or
// columns. What a schema has the tables and columns for is done, the places
// that no bookmark or keyword keeps go by the form of the statement that
// fits it, and nothing else is tried: the trace shows only the lines of
// every cleaning (none here: each database has the two tables they empty).
TEST_F(FirefoxProfiles, AnOlderSchemaGetsWhatFitsItAndNothingElseIsTraced) {
    // Rows of every schema: three visited places, the second bookmarked, the
    // third (where a schema has keywords) kept by a keyword.
    const std::string visits = "insert into moz_historyvisits (place_id, visit_date) values (1, 5), (2, 6), (3, 7);"
                               "insert into moz_favicons (url, data) values ('http://old.example/i.ico', x'00');";
    struct Case {
        const char* what;
        std::string sql;
        std::vector<std::string> placesLeft;  // "url visit_count" in the order of their ids
        std::vector<std::string> emptied;
        std::optional<std::vector<std::string>> annosLeft;  // where the schema has annotations
    };
    const Case cases[] = {
        {"places that count what refers to them",
         "create table moz_places (id integer primary key, url text, title text, rev_host text,"
         " visit_count integer default 0, hidden integer default 0 not null, typed integer default 0 not null,"
         " favicon_id integer, frecency integer default -1, last_visit_date integer, guid text,"
         " foreign_count integer default 0 not null);"
         "create table moz_historyvisits (id integer primary key, from_visit integer, place_id integer,"
         " visit_date integer, visit_type integer, session integer);"
         "create table moz_inputhistory (place_id integer not null, input text not null, use_count integer,"
         " primary key (place_id, input));"
         "create table moz_bookmarks (id integer primary key, type integer, fk integer, parent integer,"
         " position integer, title text);"
         "create table moz_keywords (id integer primary key autoincrement, keyword text, place_id integer,"
         " post_data text);"
         "create table moz_annos (id integer primary key, place_id integer not null, anno_attribute_id integer,"
         " content text);"
         "create table moz_favicons (id integer primary key, url text, data blob);"
         "insert into moz_places (id, url, visit_count, typed, last_visit_date, foreign_count)"
         " values (1, 'http://old.example/alpha.html', 3, 1, 5, 0), (2, 'http://old.example/gamma.html', 1, 0, 6, 1),"
         " (3, 'http://old.example/kw.html', 1, 0, 7, 1);"
         "insert into moz_inputhistory values (1, 'alp', 1);"
         "insert into moz_bookmarks (type, fk, parent, title) values (1, 2, 3, 'Gamma');"
         "insert into moz_keywords (keyword, place_id) values ('kw', 3);"
         "insert into moz_annos (place_id, content) values (1, 'a'), (2, 'g');" + visits,
         {"http://old.example/gamma.html 0", "http://old.example/kw.html 0"},
         {"moz_historyvisits", "moz_inputhistory", "moz_favicons"},
         std::vector<std::string>{"g"}},
        {"places that do not count, keywords of their own",
         "create table moz_places (id integer primary key, url text, visit_count integer, typed integer,"
         " last_visit_date integer);"
         "create table moz_historyvisits (id integer primary key, place_id integer, visit_date integer);"
         "create table moz_bookmarks (id integer primary key, type integer, fk integer, parent integer);"
         "create table moz_keywords (id integer primary key, keyword text, place_id integer);"
         "create table moz_favicons (id integer primary key, url text, data blob);"
         "insert into moz_places values (1, 'http://old.example/alpha.html', 3, 1, 5),"
         " (2, 'http://old.example/gamma.html', 1, 0, 6), (3, 'http://old.example/kw.html', 1, 0, 7);"
         "insert into moz_bookmarks (type, fk, parent) values (1, 2, 3);"
         "insert into moz_keywords (keyword, place_id) values ('kw', 3);" + visits,
         {"http://old.example/gamma.html 0", "http://old.example/kw.html 0"},
         {"moz_historyvisits", "moz_favicons"},
         std::nullopt},
        {"keywords that belong to bookmarks",
         "create table moz_places (id integer primary key, url text, visit_count integer);"
         "create table moz_historyvisits (id integer primary key, place_id integer, visit_date integer);"
         "create table moz_bookmarks (id integer primary key, type integer, fk integer, keyword_id integer);"
         "create table moz_keywords (id integer primary key, keyword text);"
         "create table moz_favicons (id integer primary key, url text, data blob);"
         "insert into moz_places values (1, 'http://old.example/alpha.html', 3),"
         " (2, 'http://old.example/gamma.html', 1), (3, 'http://old.example/kw.html', 1);"
         "insert into moz_keywords values (1, 'kw');"
         "insert into moz_bookmarks (type, fk, keyword_id) values (1, 2, null), (1, 3, 1);" + visits,
         {"http://old.example/gamma.html 1", "http://old.example/kw.html 1"},
         {"moz_historyvisits", "moz_favicons"},
         std::nullopt},
        {"the three tables every cleaning knows, no bookmarks",
         "create table moz_places (id integer primary key, url text, title text, visit_count integer);"
         "create table moz_historyvisits (id integer primary key, place_id integer, visit_date integer);"
         "create table moz_favicons (id integer primary key, url text, data blob);"
         "insert into moz_places values (1, 'http://old.example/alpha.html', 'A', 3),"
         " (2, 'http://old.example/beta.html', 'B', 1), (3, 'http://old.example/delta.html', 'D', 1);" + visits,
         {},
         {"moz_places", "moz_historyvisits", "moz_favicons"},
         std::nullopt},
        {"bookmarks that name their places otherwise: every place stays",
         "create table moz_places (id integer primary key, url text, visit_count integer);"
         "create table moz_historyvisits (id integer primary key, place_id integer, visit_date integer);"
         "create table moz_bookmarks (id integer primary key, place integer);"
         "create table moz_favicons (id integer primary key, url text, data blob);"
         "insert into moz_places values (1, 'http://old.example/alpha.html', 3),"
         " (2, 'http://old.example/gamma.html', 1), (3, 'http://old.example/kw.html', 1);"
         "insert into moz_bookmarks values (1, 2);" + visits,
         {"http://old.example/alpha.html 3", "http://old.example/gamma.html 1", "http://old.example/kw.html 1"},
         {"moz_historyvisits", "moz_favicons"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : {"\\places.sqlite", "\\favicons.sqlite"}) {
            ::DeleteFileA((Roaming(inUse_) + file).c_str());
        }
        ASSERT_EQ(testing::RunSql(Places(), c.sql), "");
        kt::DebugOutputCapture debug;
        EXPECT_EQ(Firefox_Delete_History("BrownHistory"), 0u);
        EXPECT_EQ(TraceLines(debug),
                  (std::vector<std::string>{"Firefox find history dir start", "Firefox find history dir end",
                                            "Firefox scan history dir start", "Firefox scan history dir end"}));
        EXPECT_EQ(testing::QueryColumn(Places(), "select url || ' ' || visit_count from moz_places order by id"),
                  c.placesLeft);
        for (const std::string& table : c.emptied) EXPECT_EQ(CountRows(Places(), table), 0) << table;
        // The annotations of the places that went go with them.
        EXPECT_EQ(testing::QueryColumn(Places(), "select content from moz_annos order by id"), c.annosLeft);
        EXPECT_EQ(QueryText(Places(), "pragma integrity_check"), "ok");
        // No database is made beside it.
        EXPECT_FALSE(kt::FileExists(Roaming(inUse_) + "\\favicons.sqlite"));
    }
}

class ChromeProfile : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCancel();
        ASSERT_TRUE(testing::CopyFixture(kChromeFixture, "Local", folders_.localAppData()));
        // A second profile, a copy of the first, which stays whole; and a
        // hidden cache file.
        ASSERT_TRUE(testing::CopyFixture(kChromeFixture, "Local\\Google\\Chrome\\User Data\\Default",
                                         folders_.chromeProfile("Profile 1")));
        cacheFiles_ = FilesLeft(Default() + "\\Cache");
        ASSERT_GE(cacheFiles_.size(), 3u);
        hidden_ = "Cache\\" + cacheFiles_.front();
        ASSERT_TRUE(::SetFileAttributesA((Default() + "\\" + hidden_).c_str(), FILE_ATTRIBUTE_HIDDEN));
        fixtureHistory_ = W(FixtureProfile() + "\\History");
    }
    void TearDown() override {
        folders_.ExpectCanaryIntact();
        const std::string fixture = FixtureProfile();
        EXPECT_EQ(FilesLeft(folders_.chromeProfile("Profile 1")), FilesLeft(fixture));
        for (const std::string& file : FilesLeft(fixture)) {
            EXPECT_EQ(kt::ReadFileOrEmpty(folders_.chromeProfile("Profile 1") + "\\" + file),
                      kt::ReadFileOrEmpty(fixture + "\\" + file))
                << file;
        }
        EXPECT_TRUE(kt::FileExists(Default() + "\\" + hidden_));
    }
    std::string Default() const { return folders_.chromeProfile(); }
    static std::string FixtureProfile() {
        return testing::FixtureFolder(kChromeFixture) + "\\Local\\Google\\Chrome\\User Data\\Default";
    }
    std::wstring History() const { return W(Default() + "\\History"); }

    BrowserFolders folders_;
    std::vector<std::string> cacheFiles_;
    std::string hidden_;
    std::wstring fixtureHistory_;
};

TEST_F(ChromeProfile, BrownHistoryEmptiesTheHistoryDatabaseAndKeepsTheDownloads) {
    ASSERT_GT(CountRows(History(), "urls").value_or(0), 0);
    ASSERT_GT(CountRows(History(), "downloads").value_or(0), 0);
    kt::DebugOutputCapture debug;
    EXPECT_EQ(Google_Delete_History("BrownHistory"), 0u);
    EXPECT_EQ(TraceLines(debug), std::vector<std::string>{});
    ExpectRows(testing::RowsPerTable(fixtureHistory_), History(), kChromeFate);
    EXPECT_EQ(QueryText(History(), "pragma integrity_check"), "ok");
    EXPECT_EQ(AddressesInBytes(Default() + "\\History"), std::vector<std::string>{});
    // The files of the cleaning stay gone, the cache stays.
    std::vector<std::string> left = FilesLeft(Default());
    EXPECT_EQ(std::count(left.begin(), left.end(), "Top Sites"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Network Action Predictor"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "History-journal"), 0);
    EXPECT_EQ(FilesLeft(Default() + "\\Cache"), cacheFiles_);
}

TEST_F(ChromeProfile, TempDirReachesTheFilesBelowCacheData) {
    EXPECT_EQ(Google_Delete_History("TempDir"), 0u);
    EXPECT_EQ(FilesLeft(Default() + "\\Cache"), std::vector<std::string>{cacheFiles_.front()});
    EXPECT_TRUE(kt::FolderExists(Default() + "\\Cache\\Cache_Data\\index-dir"));
    EXPECT_EQ(testing::RowsPerTable(History()), testing::RowsPerTable(fixtureHistory_));
}

TEST_F(ChromeProfile, AHistoryThatChromeHoldsIsLeftAsItIs) {
    {
        const testing::LockedDatabase held(History());
        ASSERT_TRUE(held.ok());
        kt::DebugOutputCapture debug;
        EXPECT_EQ(Google_Delete_History("BrownHistory"), 0u);
        EXPECT_EQ(TraceLines(debug), std::vector<std::string>{});
        EXPECT_FALSE(kt::FileExists(Default() + "\\Top Sites"));
    }
    EXPECT_EQ(testing::RowsPerTable(History()), testing::RowsPerTable(fixtureHistory_));
    EXPECT_EQ(QueryText(History(), "pragma integrity_check"), "ok");
}

TEST_F(ChromeProfile, ACancelDuringTheJumpListsLeavesTheHistoryDatabase) {
    testing::MakeManyFiles(Default() + "\\JumpListIcons", 10, 200);
    Cancel_Delete_History();
    std::thread canceller([] {
        while (CancelRequested()) std::this_thread::yield();
        Cancel_Delete_History();
    });
    EXPECT_EQ(Google_Delete_History("BrownHistory"), 0u);
    canceller.join();
    EXPECT_TRUE(kt::FileExists(Default() + "\\Top Sites"));
    EXPECT_EQ(testing::RowsPerTable(History()), testing::RowsPerTable(fixtureHistory_));
}

TEST_F(ChromeProfile, WithoutSqliteTheFilesStillGoAndNothingIsTraced) {
    kt::HostSandbox sandbox("ChromeWithoutSqlite");
    ASSERT_TRUE(sandbox.AddSelf());
    ASSERT_FALSE(kt::FileExists(sandbox / "sqlite3.dll"));
    kt::DebugOutputCapture debug;
    const kt::ChildResult run = sandbox.Run("kt_self.exe", "ChromeItem", {"BrownHistory"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(TraceLines(debug, run.processId), std::vector<std::string>{});
    EXPECT_FALSE(kt::FileExists(Default() + "\\Top Sites"));
    EXPECT_EQ(testing::RowsPerTable(History()), testing::RowsPerTable(fixtureHistory_));
}

}  // namespace
}  // namespace kestrune::browsers
