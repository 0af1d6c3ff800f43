// The fixed statements of the history databases: each Firefox statement is
// named by a trace line of its own, so a failure says which one it was.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "browsers/history_statements.h"

namespace kestrune::browsers {
namespace {

TEST(HistoryStatements, EachFirefoxStatementHasATraceLineOfItsOwn) {
    std::set<std::string> lines;
    std::size_t count = 0;
    for (const StatementList list : {FirefoxVisitStatements(), FirefoxPlacesStatements(), FirefoxIconStatements()}) {
        const char* step = nullptr;  // the line of the step an older form belongs to
        for (const HistoryStatement& statement : list) {
            ASSERT_NE(statement.failure, nullptr) << statement.sql;
            EXPECT_EQ(std::string(statement.failure).rfind("sqlite3_exec failed! ", 0), 0u) << statement.failure;
            if (statement.orElse) {
                ASSERT_NE(step, nullptr) << statement.sql;
                EXPECT_STREQ(statement.failure, step);
                continue;
            }
            step = statement.failure;
            lines.insert(statement.failure);
            ++count;
        }
    }
    lines.insert(kBeginFirefox.failure);
    lines.insert(kCommitFirefox.failure);
    EXPECT_EQ(lines.size(), count + 2);
}

TEST(HistoryStatements, ChromesStatementsAreNeverTraced) {
    for (const HistoryStatement& statement : ChromeHistoryStatements()) {
        EXPECT_EQ(statement.failure, nullptr) << statement.sql;
        EXPECT_EQ(std::string(statement.sql).find("download"), std::string::npos) << statement.sql;
    }
    EXPECT_EQ(kBeginChrome.failure, nullptr);
    EXPECT_EQ(kCommitChrome.failure, nullptr);
}

// The words after "from" and "update" in a statement: the tables it uses.
std::set<std::string> TablesUsed(const std::string& sql) {
    std::set<std::string> tables;
    std::istringstream words(sql);
    std::string word;
    bool next = false;
    while (words >> word) {
        if (next) tables.insert(word.substr(0, word.find(')')));
        next = word == "from" || word == "update";
    }
    return tables;
}

// Every statement beyond the two of every cleaning says what it needs, and
// its needs name each table it reads or changes.
TEST(HistoryStatements, EveryTableAStatementBeyondThePartsUsesIsInItsNeeds) {
    for (const StatementList list :
         {FirefoxVisitStatements(), FirefoxPlacesStatements(), FirefoxIconStatements(), ChromeHistoryStatements()}) {
        for (const HistoryStatement& statement : list) {
            SCOPED_TRACE(statement.sql);
            const bool thePartsOwn = list.begin() == FirefoxVisitStatements().begin();
            EXPECT_EQ(statement.needs == nullptr, thePartsOwn);
            if (thePartsOwn) continue;
            const std::set<std::string> named = TablesNamed(StatementList{&statement, 1});
            for (const std::string& table : TablesUsed(statement.sql)) EXPECT_EQ(named.count(table), 1u) << table;
        }
    }
}

Schema Today() {
    return {{"moz_places", {"id", "foreign_count", "visit_count", "last_visit_date", "typed", "recalc_frecency",
                            "recalc_alt_frecency", "origin_id"}},
            {"moz_bookmarks", {"id", "fk"}},
            {"moz_keywords", {"id", "place_id"}},
            {"moz_historyvisits", {"id", "place_id"}},
            {"moz_inputhistory", {"place_id"}},
            {"moz_origins", {"id", "recalc_frecency", "recalc_alt_frecency"}}};
}

// Which form of the step that removes the places a schema gets, and what
// else runs on it.
TEST(HistoryStatements, EachSchemaGetsTheFormThatFitsIt) {
    const std::string modern = "delete from moz_places where foreign_count = 0";
    const std::string uncounted = "delete from moz_places where id not in (select fk from moz_bookmarks where fk is "
                                  "not null) and id not in (select place_id from moz_keywords";
    const std::string bookmarksOnly = "delete from moz_places where id not in (select fk from moz_bookmarks where fk "
                                      "is not null)";
    const std::string everyPlace = "delete from moz_places";
    struct Case {
        const char* what;
        Schema schema;
        std::string placesForm;  // the start of the one form chosen, "" for none
        std::size_t statements;  // of the places list, in all
    };
    Schema noCount = Today();
    noCount["moz_places"].erase("foreign_count");
    Schema noKeywordPlace = noCount;
    noKeywordPlace["moz_keywords"] = {"id", "keyword"};
    Schema noKeywords = noCount;
    noKeywords.erase("moz_keywords");
    Schema thePartsOwn = {{"moz_places", {"id", "url", "title", "visit_count"}},
                          {"moz_historyvisits", {"id", "place_id", "visit_date"}},
                          {"moz_favicons", {"id", "url", "data"}}};
    Schema oddBookmarks = thePartsOwn;
    oddBookmarks["moz_bookmarks"] = {"id", "place"};
    const Case cases[] = {
        {"today's", Today(), modern, 6},
        {"no foreign_count", noCount, uncounted, 6},
        {"keywords without a place", noKeywordPlace, bookmarksOnly, 6},
        {"no keywords table", noKeywords, bookmarksOnly, 6},
        {"the three tables every cleaning knows", thePartsOwn, everyPlace, 1},
        {"bookmarks without fk", oddBookmarks, "", 0},
        {"no places at all", {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<const HistoryStatement*> chosen = StatementsForSchema(FirefoxPlacesStatements(), c.schema);
        std::vector<std::string> forms;
        for (const HistoryStatement* statement : chosen) {
            if (std::string(statement->failure) == "sqlite3_exec failed! moz_places") forms.push_back(statement->sql);
        }
        ASSERT_LE(forms.size(), 1u);
        EXPECT_EQ(forms.empty() ? std::string() : forms[0].substr(0, c.placesForm.size()), c.placesForm);
        if (!c.placesForm.empty() && c.placesForm == everyPlace) {
            EXPECT_EQ(forms[0], everyPlace);
        }
        EXPECT_EQ(chosen.size(), c.statements);
    }
}

TEST(HistoryStatements, NeedsAreReadWhateverTheirSpacingAndCase) {
    struct Case {
        const char* needs;
        Schema schema;
        bool fits;
    };
    const Case cases[] = {
        {nullptr, {}, true},
        {"", {}, true},
        {"a", {{"a", {}}}, true},
        {"a", {}, false},
        {"A(X, y)", {{"a", {"x", "y"}}}, true},
        {"a(x  y)  b", {{"a", {"x"}}, {"b", {}}}, false},
        {" a(x)\tb() ", {{"a", {"x"}}, {"b", {}}}, true},
        {"a !b", {{"a", {}}}, true},
        {"a !b", {{"a", {}}, {"b", {}}}, false},
        {"a(x", {{"a", {"x"}}}, true},  // an unclosed list still names its columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needs == nullptr ? "(none)" : c.needs);
        const HistoryStatement statement{"select 1", nullptr, c.needs};
        EXPECT_EQ(FitsSchema(statement, c.schema), c.fits);
    }
    EXPECT_EQ(TablesNamed(StatementList{nullptr, 0}), std::set<std::string>{});
    const HistoryStatement both{"select 1", nullptr, "a(x) !B"};
    EXPECT_EQ(TablesNamed(StatementList{&both, 1}), (std::set<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace kestrune::browsers
