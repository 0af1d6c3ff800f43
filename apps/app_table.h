// AppTable: the applications that ScanAppInfo recorded, kept for the
// lifetime of the library. Only the scan appends; nothing removes a record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrune::apps {

struct AppRecord {
    char name[260];
    char reservedText[260];  // always empty
    std::int32_t version;
    char description[260];
    std::uint32_t reserved;  // always 0
    char definitionPath[260];
};
static_assert(sizeof(AppRecord) == 1048, "AppRecord is 1048 bytes");
static_assert(offsetof(AppRecord, version) == 520, "AppRecord.version at offset 520");
static_assert(offsetof(AppRecord, definitionPath) == 788, "AppRecord.definitionPath at offset 788");

inline constexpr std::size_t kAppTableCapacity = 500;

// Appends a copy when there is room; false when the table is full.
bool AppendAppRecord(const AppRecord& record) noexcept;

std::size_t AppRecordCount() noexcept;

// The record at index (< AppRecordCount()), or null.
const AppRecord* AppRecordAt(std::size_t index) noexcept;

// The first record whose name equals name without regard to case, or null.
const AppRecord* FindAppRecord(const char* name) noexcept;

}  // namespace kestrune::apps
