// Exports of the application traces: the scan of the definition files and
// the erasing of what one of them names.
#include "kestrune.h"

#include <string>

#include "apps/app_erase.h"
#include "apps/app_scan.h"
#include "apps/app_table.h"
#include "apps/apps_codes.h"
#include "frame/export_boundary.h"
#include "frame/fixed_text.h"

using namespace kestrune;
using frame::Guarded;

extern "C" unsigned int KESTRUNE_CALL ScanAppInfo(AppInfoCallback callback) {
    return Guarded(frame::kOutOfMemoryError,
                   [&] { return apps::ScanDefinitionFolder(apps::DefinitionFolder(), callback); });
}

extern "C" ResultCode KESTRUNE_CALL EraseAppInfo(const char* name) {
    if (name == nullptr || name[0] == '\0') return kEraseAppInfoNoName;
    // No recorded name is longer than a record holds.
    if (BoundedLength(name, kMaxPathLength) > kMaxPathLength) return kEraseAppInfoUnknown;
    // The fallback is not reached: the passes catch their own.
    return Guarded(kEraseAppInfoUnknown, [&] {
        const apps::AppRecord* record = apps::FindAppRecord(name);
        if (record == nullptr) return kEraseAppInfoUnknown;
        const std::wstring path = record->definitionPath;  // read anew, entry by entry
        apps::EraseDefinition(path);
        return kSuccess;
    });
}
