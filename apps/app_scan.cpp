#include "apps/app_scan.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "apps/app_table.h"
#include "apps/apps_codes.h"
#include "apps/definition_entry.h"
#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/folder_walk.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/profile_file.h"

namespace kestrune::apps {
namespace {

constexpr wchar_t kInformation[] = L"Information";

// A missing value and an empty one are the same: no characters read.
std::wstring ReadInformation(const wchar_t* key, const std::wstring& path) {
    return frame::ReadProfileText(path, kInformation, key, L"", kPathBufferSize);
}

}  // namespace

std::wstring DefinitionFolder() {
    const std::wstring file = frame::HostFile(L"Plug-Ins");
    return file.empty() ? std::wstring() : frame::FullPathOf(file);
}

ResultCode ReadAppDefinition(const std::wstring& path, AppInfoCallback callback) noexcept {
    try {
        if (path.empty()) return kScanAppInfoNoName;
        const std::wstring name = ReadInformation(L"Name", path);
        if (name.empty()) return kScanAppInfoNoName;
        const std::wstring description = ReadInformation(L"Description", path);
        if (description.empty()) return kScanAppInfoNoDescription;
        const std::wstring version = ReadInformation(L"Version", path);
        if (version.empty()) return kScanAppInfoNoVersion;

        AppRecord record;
        frame::CopyToHost(record.name, name);
        record.version = ParseVersion(frame::Utf8Of(version));
        frame::CopyToHost(record.description, description);
        record.definitionPath = path;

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
        (void)AppendAppRecord(record);
        return kSuccess;
    } catch (...) {
        return kScanAppInfoNoName;  // out of memory: not recorded
    }
}

unsigned long ScanDefinitionFolder(const std::wstring& folder, AppInfoCallback callback) {
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;  // no host folder: nothing is read from elsewhere
    frame::HeldFolder held;
    if (const DWORD error = frame::FolderOpenError(frame::HeldFolder::Open(folder, &held))) return error;
    std::vector<frame::FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    if (!held.List(&entries, &error)) return error != ERROR_SUCCESS ? error : static_cast<unsigned long>(ERROR_FILE_NOT_FOUND);
    for (const frame::FolderEntry& entry : entries) {
        if (entry.kind != frame::EntryKind::kFile) continue;
        (void)ReadAppDefinition(held.PathOf(entry), callback);  // an incomplete file is skipped
    }
    return ERROR_SUCCESS;
}

}  // namespace kestrune::apps
