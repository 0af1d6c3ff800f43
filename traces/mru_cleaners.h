// The cleaners of the most-recently-used lists in the current user's hive,
// and the listing of the typed Internet Explorer addresses.
#pragma once

#include "kestrune.h"

namespace kestrune::traces {

// The key's whole tree below the current user's hive. Failures leave
// nothing to report: a missing key or value is a clean list.
void DeleteMruTree(const char* key) noexcept;
// The one-letter entries of the Run list and their order.
void DeleteRunList();
// One record per typed address (the default value aside).
void ScanTypedUrls(ScanCallback callback);

}  // namespace kestrune::traces
