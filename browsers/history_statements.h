// The fixed SQL texts of the browsers' history databases, each with the
// trace line written when it fails. No text from outside (a path, a profile
// or host name) ever becomes part of a statement.
#pragma once

#include <cstddef>

namespace kestrune::browsers {

struct HistoryStatement {
    const char* sql;
    const char* failure;  // trace line when it fails (the Firefox cleaner only)
};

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

}  // namespace kestrune::browsers
