// A ScanCallback that copies every record it is handed, for checking what a
// scanning function reported.
#pragma once

#include <string>
#include <vector>

#include "kestrune.h"

namespace kt {

struct ScanRecord {
    std::string name;
    std::string path;
    unsigned long long size = 0;
    bool existedWhenReported = false;  // the path named something at the call
    bool zeroPadded = false;           // nothing but zeros after each text
};

// What RecordScanItem collected; tests clear it before a call.
std::vector<ScanRecord>& ScanRecords();
// The collected records ordered by path.
std::vector<ScanRecord> ScanRecordsByPath();

// Appends the record and returns 1 (the functions that ignore the result go
// on; the pattern walker would stop, so it is not for those).
unsigned int KESTRUNE_CALL RecordScanItem(ScanItem item);

}  // namespace kt
