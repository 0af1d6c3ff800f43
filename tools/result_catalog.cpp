#include "tools/result_catalog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kestrune {
namespace {

#define KESTRUNE_RESULT(name, value, exportName, meaning) {value, #name, exportName, meaning},
const ResultInfo kCatalog[] = {
#include "tools/all_codes.inc"
    {0, "kSuccess", "", "success"},
};
#undef KESTRUNE_RESULT

}  // namespace

const ResultInfo* ResultCatalog(std::size_t* count) noexcept {
    if (count != nullptr) *count = sizeof(kCatalog) / sizeof(kCatalog[0]);
    return kCatalog;
}

const ResultInfo* FindResult(ResultCode code) noexcept {
    for (const ResultInfo& info : kCatalog) {
        if (info.code == code) return &info;
    }
    return nullptr;
}

std::string DescribeResult(ResultCode code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    std::string text = hex;
    if (code == kSuccess) return text + " (success)";
    const char* kind = KindOf(code) == kKindRefused ? "refused"
                       : KindOf(code) == kKindFailed ? "failed"
                                                     : nullptr;
    if (const ResultInfo* info = FindResult(code)) {
        text += " (";
        if (kind != nullptr) text += std::string(kind) + ": ";
        text += info->meaning;
        text += ")";
    } else if (kind != nullptr) {
        text += std::string(" (") + kind + ")";
    }
    return text;
}

std::string ResultCodeTableMarkdown() {
    std::vector<const ResultInfo*> rows;
    for (const ResultInfo& info : kCatalog) {
        if (info.code != kSuccess) rows.push_back(&info);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ResultInfo* a, const ResultInfo* b) {
        return SiteOf(a->code) != SiteOf(b->code) ? SiteOf(a->code) < SiteOf(b->code) : a->code < b->code;
    });
    std::string table = "| Code | Kind | Export | Meaning |\n|---|---|---|---|\n";
    for (const ResultInfo* info : rows) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(info->code));
        table += std::string("| ") + code + " | " + (KindOf(info->code) == kKindRefused ? "refused" : "failed") +
                 " | `" + info->exportName + "` | " + info->meaning + " |\n";
    }
    return table;
}

}  // namespace kestrune
