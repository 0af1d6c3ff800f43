// AppTable: the applications that ScanAppInfo recorded, kept for the
// lifetime of the library. Only the scan appends; nothing removes a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrune::apps {

// The texts the host sees are ANSI as the record keeps them; the definition
// path is the library's own, wide, so that a host folder of any name works.
struct AppRecord {
    char name[260] = {};
    char reservedText[260] = {};  // always empty
    std::int32_t version = 0;
    char description[260] = {};
    std::uint32_t reserved = 0;  // always 0
    std::wstring definitionPath;
};

inline constexpr std::size_t kAppTableCapacity = 500;

// Appends a copy when there is room; false when the table is full.
[[nodiscard]] bool AppendAppRecord(const AppRecord& record) noexcept;

std::size_t AppRecordCount() noexcept;

// The record at index (< AppRecordCount()), or null.
const AppRecord* AppRecordAt(std::size_t index) noexcept;

// The first record whose name equals name without regard to case, or null.
const AppRecord* FindAppRecord(const char* name) noexcept;

}  // namespace kestrune::apps
