#include "apps/app_table.h"

#include <windows.h>

namespace kestrune::apps {
namespace {

// Zero when the library is loaded; records are appended at the count.
AppRecord g_records[kAppTableCapacity];
std::uint32_t g_count = 0;

}  // namespace

bool AppendAppRecord(const AppRecord& record) noexcept {
    if (g_count >= kAppTableCapacity) return false;
    g_records[g_count] = record;
    ++g_count;
    return true;
}

std::size_t AppRecordCount() noexcept { return g_count; }

const AppRecord* AppRecordAt(std::size_t index) noexcept { return index < g_count ? &g_records[index] : nullptr; }

const AppRecord* FindAppRecord(const char* name) noexcept {
    if (name == nullptr) return nullptr;
    for (std::uint32_t i = 0; i < g_count; ++i) {
        // The system's comparison, so that letters beyond ASCII match in
        // either case too.
        if (::lstrcmpiA(g_records[i].name, name) == 0) return &g_records[i];
    }
    return nullptr;
}

}  // namespace kestrune::apps
