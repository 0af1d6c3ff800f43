// The cleaners of the most-recently-used lists in the current user's hive,
// and the listing of the typed Internet Explorer addresses.
#include <windows.h>

#include <cstring>

#include "frame/registry_ops.h"
#include "kestrune.h"
#include "traces/mru_cleaners.h"
#include "traces/trace_paths.h"

namespace kestrune::traces {

void DeleteMruTree(const char* key) noexcept { (void)frame::DeleteRegTree(key, HKEY_CURRENT_USER); }

void DeleteRunList() {
    // Only the one-letter entries and their order go; other values of the
    // key stay.
    for (const std::string& value : RunMruValueNames()) {
        (void)frame::DeleteRegValue(kRunMruKey, value.c_str(), HKEY_CURRENT_USER);
    }
}

void ScanTypedUrls(ScanCallback callback) {
    char name[260] = {};
    for (DWORD index = 0; frame::EnumRegValueName(kTypedUrlsKey, index, name, sizeof name, HKEY_CURRENT_USER) == 1;
         ++index) {
        if (name[0] == '\0') continue;  // the unnamed default value is no address
        char text[260] = {};
        (void)frame::ReadRegString(kTypedUrlsKey, name, text, HKEY_CURRENT_USER);
        ScanItem item;
        std::memset(&item, 0, sizeof item);
        std::memcpy(item.name, text, sizeof text);
        std::memcpy(item.path, kTypedUrlsRecordPath, sizeof kTypedUrlsRecordPath);
        if (callback != nullptr) callback(item);
    }
}

}  // namespace kestrune::traces
