// The fixed statements of the history databases: each Firefox statement is
// named by a trace line of its own, so a failure says which one it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "browsers/history_statements.h"

namespace kestrune::browsers {
namespace {

TEST(HistoryStatements, EachFirefoxStatementHasATraceLineOfItsOwn) {
    std::set<std::string> lines;
    std::size_t count = 0;
    for (const StatementList list : {FirefoxVisitStatements(), FirefoxPlacesStatements(), FirefoxIconStatements()}) {
        for (const HistoryStatement& statement : list) {
            ASSERT_NE(statement.failure, nullptr) << statement.sql;
            EXPECT_EQ(std::string(statement.failure).rfind("sqlite3_exec failed! ", 0), 0u) << statement.failure;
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

}  // namespace
}  // namespace kestrune::browsers
