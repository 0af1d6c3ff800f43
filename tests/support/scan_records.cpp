#include "tests/support/scan_records.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace kt {
namespace {

bool ZeroAfterText(const char* field, std::size_t size) {
    for (std::size_t i = strnlen(field, size); i < size; ++i) {
        if (field[i] != '\0') return false;
    }
    return true;
}

}  // namespace

std::vector<ScanRecord>& ScanRecords() {
    static std::vector<ScanRecord> records;
    return records;
}

std::vector<ScanRecord> ScanRecordsByPath() {
    std::vector<ScanRecord> records = ScanRecords();
    std::stable_sort(records.begin(), records.end(),
                     [](const ScanRecord& a, const ScanRecord& b) { return a.path < b.path; });
    return records;
}

unsigned int KESTRUNE_CALL RecordScanItem(ScanItem item) {
    ScanRecord record;
    record.name.assign(item.name, strnlen(item.name, sizeof item.name));
    record.path.assign(item.path, strnlen(item.path, sizeof item.path));
    record.size = item.size;
    record.existedWhenReported = !record.path.empty() && ::GetFileAttributesA(record.path.c_str()) != INVALID_FILE_ATTRIBUTES;
    record.zeroPadded = ZeroAfterText(item.name, sizeof item.name) && ZeroAfterText(item.path, sizeof item.path);
    ScanRecords().push_back(record);
    return 1;
}

}  // namespace kt
