#include "browsers/history_statements.h"

namespace kestrune::browsers {
namespace {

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
// then what referred to the places that went. A statement that an older
// schema lacks a table or column for fails alone.
constexpr HistoryStatement kFirefoxPlaces[] = {
    {"delete from moz_inputhistory", "sqlite3_exec failed! moz_inputhistory"},
    {"delete from moz_historyvisits_extra", "sqlite3_exec failed! moz_historyvisits_extra"},
    {"delete from moz_places_metadata", "sqlite3_exec failed! moz_places_metadata"},
    {"delete from moz_places_metadata_search_queries", "sqlite3_exec failed! moz_places_metadata_search_queries"},
    {"delete from moz_places where foreign_count = 0"
     " and id not in (select fk from moz_bookmarks where fk is not null)"
     " and id not in (select place_id from moz_keywords where place_id is not null)",
     "sqlite3_exec failed! moz_places"},
    {"update moz_places set visit_count = 0, last_visit_date = null, typed = 0",
     "sqlite3_exec failed! moz_places visit_count"},
    // The browser works out the ranks of what is left anew, without visits.
    {"update moz_places set recalc_frecency = 1, recalc_alt_frecency = 1", "sqlite3_exec failed! moz_places frecency"},
    {"delete from moz_annos where place_id not in (select id from moz_places)", "sqlite3_exec failed! moz_annos"},
    {"delete from moz_places_extra where place_id not in (select id from moz_places)",
     "sqlite3_exec failed! moz_places_extra"},
    {"delete from moz_newtab_shortcuts_interaction where place_id not in (select id from moz_places)",
     "sqlite3_exec failed! moz_newtab_shortcuts_interaction"},
    {"delete from moz_origins where id not in (select origin_id from moz_places where origin_id is not null)",
     "sqlite3_exec failed! moz_origins"},
    {"update moz_origins set recalc_frecency = 1, recalc_alt_frecency = 1",
     "sqlite3_exec failed! moz_origins frecency"},
};

constexpr HistoryStatement kFirefoxIcons[] = {
    {"delete from moz_icons_to_pages", "sqlite3_exec failed! moz_icons_to_pages"},
    {"delete from moz_pages_w_icons", "sqlite3_exec failed! moz_pages_w_icons"},
    {"delete from moz_icons", "sqlite3_exec failed! moz_icons"},
};

// Chrome's cleaner writes no trace lines.
constexpr HistoryStatement kChromeHistory[] = {
    {"delete from visits", nullptr},
    {"delete from visit_source", nullptr},
    {"delete from visited_links", nullptr},
    {"delete from urls", nullptr},
    {"delete from keyword_search_terms", nullptr},
    {"delete from segment_usage", nullptr},
    {"delete from segments", nullptr},
    {"delete from content_annotations", nullptr},
    {"delete from context_annotations", nullptr},
    {"delete from clusters_and_visits", nullptr},
    {"delete from cluster_keywords", nullptr},
    {"delete from cluster_visit_duplicates", nullptr},
    {"delete from clusters", nullptr},
    {"delete from journey_history_entries", nullptr},
    {"delete from journey_continuation_queries", nullptr},
    {"delete from journey_sync_metadata", nullptr},
    {"delete from journeys", nullptr},
    {"delete from history_sync_metadata", nullptr},
    {"delete from typed_url_sync_metadata", nullptr},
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

}  // namespace kestrune::browsers
