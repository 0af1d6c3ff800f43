// Exports of the application traces: the scan of the definition files and
// the erasing of what one of them names.
#include "kestrune.h"

#include <windows.h>

#include <string>

#include "apps/app_erase.h"
#include "apps/app_scan.h"
#include "apps/app_table.h"
#include "apps/apps_codes.h"
#include "frame/fixed_text.h"

extern "C" unsigned int KESTRUNE_CALL ScanAppInfo(AppInfoCallback callback) {
    try {
        return kestrune::apps::ScanDefinitionFolder(kestrune::apps::DefinitionFolder(), callback);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

extern "C" ResultCode KESTRUNE_CALL EraseAppInfo(const char* name) {
    using namespace kestrune;
    try {
        if (name == nullptr || name[0] == '\0') return kEraseAppInfoNoName;
        // No recorded name is longer than a record holds.
        if (BoundedLength(name, kMaxPathLength) > kMaxPathLength) return kEraseAppInfoUnknown;
        const apps::AppRecord* record = apps::FindAppRecord(name);
        if (record == nullptr) return kEraseAppInfoUnknown;
        const std::wstring path = record->definitionPath;  // read anew, entry by entry
        apps::EraseDefinition(path);
        return kSuccess;
    } catch (...) {
        return kEraseAppInfoUnknown;  // not reached: the passes catch their own
    }
}
