#include "apps/app_scan.h"

#include <windows.h>

#include <cstring>

#include "apps/app_table.h"
#include "apps/apps_codes.h"
#include "apps/definition_entry.h"
#include "frame/fixed_text.h"
#include "frame/folder_entry.h"
#include "frame/host_folder.h"
#include "frame/path_text.h"
#include "frame/win_handle.h"

namespace kestrune::apps {
namespace {

constexpr char kInformation[] = "Information";

// A missing value and an empty one are the same: no characters read.
DWORD ReadInformation(const char* key, char (&out)[260], const char* path) {
    return ::GetPrivateProfileStringA(kInformation, key, "", out, sizeof out, path);
}

}  // namespace

std::string DefinitionFolder() { return frame::HostFile("Plug-Ins"); }

ResultCode ReadAppDefinition(const char* path, AppInfoCallback callback) noexcept {
    if (path == nullptr || !FitsPathBuffer(std::strlen(path))) return kScanAppInfoNoName;
    char name[260] = {};
    if (ReadInformation("Name", name, path) == 0) return kScanAppInfoNoName;
    char description[260] = {};
    if (ReadInformation("Description", description, path) == 0) return kScanAppInfoNoDescription;
    char version[260] = {};
    if (ReadInformation("Version", version, path) == 0) return kScanAppInfoNoVersion;

    AppRecord record;
    std::memset(&record, 0, sizeof record);
    CopyText(record.name, name);
    record.version = ParseVersion(version);
    CopyText(record.description, description);
    CopyText(record.definitionPath, path);

    if (callback != nullptr) {
        AppInfo info;
        info.name = record.name;
        info.reserved = 0;
        info.version = record.version;
        info.description = record.description;
        callback(info);
    }
    // Beyond the table's capacity an application is still reported, never
    // written past the table.
    AppendAppRecord(record);
    return kSuccess;
}

unsigned long ScanDefinitionFolder(const std::string& folder, AppInfoCallback callback) {
    const std::string pattern = folder + "\\*.*";
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(pattern.c_str(), &entry));
    if (!search) return ::GetLastError();
    do {
        if (IsDotEntry(entry.cFileName) || frame::IsFolderEntry(entry.dwFileAttributes)) continue;
        const std::string path = folder + "\\" + entry.cFileName;
        if (!FitsPathBuffer(path.size())) continue;  // its path would not fit the record
        (void)ReadAppDefinition(path.c_str(), callback);  // an incomplete file is skipped
    } while (::FindNextFileA(search.get(), &entry));
    return ERROR_SUCCESS;
}

}  // namespace kestrune::apps
