#include "browsers/history_statements.h"

#include <cctype>
#include <string_view>

namespace kestrune::browsers {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// One table of a statement's needs.
struct TableNeed {
    std::string table;
    std::vector<std::string> columns;
    bool absent = false;  // the table must not be there
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == ','; }

// "a(x y) !b c" as its tables; names in lower case.
std::vector<TableNeed> ParseNeeds(const char* needs) {
    std::vector<TableNeed> parsed;
    if (needs == nullptr) return parsed;
    const std::string_view text(needs);
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        TableNeed need;
        if (text[at] == '!') {
            need.absent = true;
            ++at;
        }
        const std::size_t nameEnd = text.find_first_of(" \t,(", at);
        need.table = Lower(text.substr(at, nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - at));
        at = nameEnd == std::string_view::npos ? text.size() : nameEnd;
        if (at < text.size() && text[at] == '(') {
            const std::size_t close = text.find(')', at);
            const std::string_view inside = text.substr(at + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                                 : close - at - 1);
            at = close == std::string_view::npos ? text.size() : close + 1;
            std::size_t word = 0;
            while (word < inside.size()) {
                if (IsBlank(inside[word])) {
                    ++word;
                    continue;
                }
                std::size_t end = word;
                while (end < inside.size() && !IsBlank(inside[end])) ++end;
                need.columns.push_back(Lower(inside.substr(word, end - word)));
                word = end;
            }
        }
        if (!need.table.empty()) parsed.push_back(std::move(need));
    }
    return parsed;
}

template <std::size_t N>
constexpr StatementList ListOf(const HistoryStatement (&items)[N]) {
    return StatementList{items, N};
}

constexpr HistoryStatement kFirefoxVisits[] = {
    {"delete from moz_favicons", "sqlite3_exec failed! moz_favicons"},
    {"delete from moz_historyvisits", "sqlite3_exec failed! moz_historyvisits"},
};

// In this order: what describes visits first, then the places nothing keeps
// (a bookmark or a keyword holds its place, also when its count is off),
// then what referred to the places that went. Each runs only where the
// schema has what it works on; an older schema gets the form of a step that
// fits it.
constexpr HistoryStatement kFirefoxPlaces[] = {
    {"delete from moz_inputhistory", "sqlite3_exec failed! moz_inputhistory", "moz_inputhistory"},
    {"delete from moz_historyvisits_extra", "sqlite3_exec failed! moz_historyvisits_extra", "moz_historyvisits_extra"},
    {"delete from moz_places_metadata", "sqlite3_exec failed! moz_places_metadata", "moz_places_metadata"},
    {"delete from moz_places_metadata_search_queries", "sqlite3_exec failed! moz_places_metadata_search_queries",
     "moz_places_metadata_search_queries"},
    {"delete from moz_places where foreign_count = 0"
     " and id not in (select fk from moz_bookmarks where fk is not null)"
     " and id not in (select place_id from moz_keywords where place_id is not null)",
     "sqlite3_exec failed! moz_places", "moz_places(id foreign_count) moz_bookmarks(fk) moz_keywords(place_id)"},
    // Before places counted what refers to them.
    {"delete from moz_places where id not in (select fk from moz_bookmarks where fk is not null)"
     " and id not in (select place_id from moz_keywords where place_id is not null)",
     "sqlite3_exec failed! moz_places", "moz_places(id) moz_bookmarks(fk) moz_keywords(place_id)", true},
    // Keywords that belong to a bookmark, not to a place.
    {"delete from moz_places where id not in (select fk from moz_bookmarks where fk is not null)",
     "sqlite3_exec failed! moz_places", "moz_places(id) moz_bookmarks(fk)", true},
    // No bookmarks at all: no place is kept by one.
    {"delete from moz_places", "sqlite3_exec failed! moz_places", "moz_places !moz_bookmarks", true},
    {"update moz_places set visit_count = 0, last_visit_date = null, typed = 0",
     "sqlite3_exec failed! moz_places visit_count", "moz_places(visit_count last_visit_date typed)"},
    // The browser works out the ranks of what is left anew, without visits.
    {"update moz_places set recalc_frecency = 1, recalc_alt_frecency = 1", "sqlite3_exec failed! moz_places frecency",
     "moz_places(recalc_frecency recalc_alt_frecency)"},
    {"delete from moz_annos where place_id not in (select id from moz_places)", "sqlite3_exec failed! moz_annos",
     "moz_annos(place_id) moz_places(id)"},
    {"delete from moz_places_extra where place_id not in (select id from moz_places)",
     "sqlite3_exec failed! moz_places_extra", "moz_places_extra(place_id) moz_places(id)"},
    {"delete from moz_newtab_shortcuts_interaction where place_id not in (select id from moz_places)",
     "sqlite3_exec failed! moz_newtab_shortcuts_interaction",
     "moz_newtab_shortcuts_interaction(place_id) moz_places(id)"},
    {"delete from moz_origins where id not in (select origin_id from moz_places where origin_id is not null)",
     "sqlite3_exec failed! moz_origins", "moz_origins(id) moz_places(origin_id)"},
    {"update moz_origins set recalc_frecency = 1, recalc_alt_frecency = 1",
     "sqlite3_exec failed! moz_origins frecency", "moz_origins(recalc_frecency recalc_alt_frecency)"},
};

constexpr HistoryStatement kFirefoxIcons[] = {
    {"delete from moz_icons_to_pages", "sqlite3_exec failed! moz_icons_to_pages", "moz_icons_to_pages"},
    {"delete from moz_pages_w_icons", "sqlite3_exec failed! moz_pages_w_icons", "moz_pages_w_icons"},
    {"delete from moz_icons", "sqlite3_exec failed! moz_icons", "moz_icons"},
};

// Chrome's cleaner writes no trace lines.
constexpr HistoryStatement kChromeHistory[] = {
    {"delete from visits", nullptr, "visits"},
    {"delete from visit_source", nullptr, "visit_source"},
    {"delete from visited_links", nullptr, "visited_links"},
    {"delete from urls", nullptr, "urls"},
    {"delete from keyword_search_terms", nullptr, "keyword_search_terms"},
    {"delete from segment_usage", nullptr, "segment_usage"},
    {"delete from segments", nullptr, "segments"},
    {"delete from content_annotations", nullptr, "content_annotations"},
    {"delete from context_annotations", nullptr, "context_annotations"},
    {"delete from clusters_and_visits", nullptr, "clusters_and_visits"},
    {"delete from cluster_keywords", nullptr, "cluster_keywords"},
    {"delete from cluster_visit_duplicates", nullptr, "cluster_visit_duplicates"},
    {"delete from clusters", nullptr, "clusters"},
    {"delete from journey_history_entries", nullptr, "journey_history_entries"},
    {"delete from journey_continuation_queries", nullptr, "journey_continuation_queries"},
    {"delete from journey_sync_metadata", nullptr, "journey_sync_metadata"},
    {"delete from journeys", nullptr, "journeys"},
    {"delete from history_sync_metadata", nullptr, "history_sync_metadata"},
    {"delete from typed_url_sync_metadata", nullptr, "typed_url_sync_metadata"},
};

}  // namespace

const HistoryStatement kSecureDelete = {"pragma secure_delete = on", nullptr};
const HistoryStatement kBeginFirefox = {"begin immediate", "sqlite3_exec failed! begin"};
const HistoryStatement kCommitFirefox = {"commit", "sqlite3_exec failed! commit"};
const HistoryStatement kBeginChrome = {"begin immediate", nullptr};
const HistoryStatement kCommitChrome = {"commit", nullptr};

StatementList FirefoxVisitStatements() { return ListOf(kFirefoxVisits); }
StatementList FirefoxPlacesStatements() { return ListOf(kFirefoxPlaces); }
StatementList FirefoxIconStatements() { return ListOf(kFirefoxIcons); }
StatementList ChromeHistoryStatements() { return ListOf(kChromeHistory); }

std::set<std::string> TablesNamed(StatementList statements) {
    std::set<std::string> tables;
    for (const HistoryStatement& statement : statements) {
        for (const TableNeed& need : ParseNeeds(statement.needs)) tables.insert(need.table);
    }
    return tables;
}

bool FitsSchema(const HistoryStatement& statement, const Schema& schema) {
    for (const TableNeed& need : ParseNeeds(statement.needs)) {
        const auto table = schema.find(need.table);
        if (need.absent) {
            if (table != schema.end()) return false;
            continue;
        }
        if (table == schema.end()) return false;
        for (const std::string& column : need.columns) {
            if (table->second.count(column) == 0) return false;
        }
    }
    return true;
}

std::vector<const HistoryStatement*> StatementsForSchema(StatementList statements, const Schema& schema) {
    std::vector<const HistoryStatement*> chosen;
    bool stepDone = false;  // a form of the current step has been chosen
    for (const HistoryStatement& statement : statements) {
        if (!statement.orElse) stepDone = false;
        if (stepDone) continue;
        if (FitsSchema(statement, schema)) {
            chosen.push_back(&statement);
            stepDone = true;
        }
    }
    return chosen;
}

}  // namespace kestrune::browsers
