// The fixed SQL texts of the browsers' history databases, each with the
// trace line written when it fails. No text from outside (a path, a profile
// or host name) ever becomes part of a statement.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrune::browsers {

struct HistoryStatement {
    const char* sql;
    const char* failure;  // trace line when it fails (the Firefox cleaner only)
    // What the schema must hold for the statement to run: tables, each with
    // the columns it uses, "moz_places(id foreign_count) moz_bookmarks(fk)";
    // "!table" where the table must not be there. nullptr: it always runs
    // (the statements every cleaning has run).
    const char* needs = nullptr;
    // Another form of the statement before it, for an older schema: it runs
    // only where no earlier form of the same step fitted.
    bool orElse = false;
};

// The tables of a database with their columns, all in lower case.
using Schema = std::map<std::string, std::set<std::string>>;

struct StatementList {
    const HistoryStatement* items;
    std::size_t count;
    const HistoryStatement* begin() const { return items; }
    const HistoryStatement* end() const { return items + count; }
};

// Run first on every connection: deleted rows are overwritten, not only
// unlinked, so no visited address stays readable in the file's free pages.
extern const HistoryStatement kSecureDelete;

// The transaction that holds the statements of one database. It is begun
// with a write lock, so a database that its browser holds open (locked) is
// never changed: the begin fails and the list is skipped.
extern const HistoryStatement kBeginFirefox;
extern const HistoryStatement kCommitFirefox;
extern const HistoryStatement kBeginChrome;
extern const HistoryStatement kCommitChrome;

// "places.sqlite": the two statements every cleaning starts with, each on
// its own, and then, in one transaction, the places no bookmark or keyword
// refers to with everything that describes a visit.
StatementList FirefoxVisitStatements();
StatementList FirefoxPlacesStatements();
// "favicons.sqlite" beside it: every icon and every page that had one.
StatementList FirefoxIconStatements();
// Chrome's "History": every row of the tables of visited addresses, visits,
// searches and what is derived from them; downloads stay.
StatementList ChromeHistoryStatements();

// The tables that the statements' needs name (lower case), present or absent.
std::set<std::string> TablesNamed(StatementList statements);
// True when the schema holds what the statement needs.
bool FitsSchema(const HistoryStatement& statement, const Schema& schema);
// The statements to run on a database of this schema, in order: those that
// need nothing or whose needs it holds, of each step only its first form
// that fits.
std::vector<const HistoryStatement*> StatementsForSchema(StatementList statements, const Schema& schema);

}  // namespace kestrune::browsers
