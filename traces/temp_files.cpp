// The user's temporary folder: recorded in UserPath.ini beside the host by
// SaveUserPathCfg, emptied by DeleteLocalUserTmpFiles.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/profile_file.h"
#include "frame/system_folders.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"
#include "kestrune.h"
#include "traces/deletion_walkers.h"
#include "traces/temp_files.h"
#include "traces/trace_paths.h"
#include "traces/traces_codes.h"

namespace kestrune::traces {
namespace {

using frame::TraceLog;

constexpr wchar_t kUserPathFileW[] = L"UserPath.ini";
constexpr wchar_t kUserPathSectionW[] = L"Path";
constexpr wchar_t kUserPathKeyW[] = L"TEMP";
// The recorded folder is read whole: a folder cut short would name another.
constexpr std::size_t kRecordedCapacity = 32768;

std::wstring UserPathFile() { return frame::HostFile(kUserPathFileW); }

std::wstring RecordedTempFolder() {
    return frame::ReadProfileText(UserPathFile(), kUserPathSectionW, kUserPathKeyW, L"", kRecordedCapacity);
}

// Each source is read into a 260-byte buffer: one that does not fit it
// gives an empty text, as the buffer then stays cleared.
std::wstring Fitting(std::wstring text) { return text.size() <= kMaxPathLength ? text : std::wstring(); }

// A source's text in a trace line as it stands: the display form of a path
// would drop an extended prefix the host wrote ("\\?\C:\" shown as "C:\").
void TraceText(const std::string& prefix, const std::wstring& text) { TraceLog(prefix + frame::HostTextOf(text)); }

// TEMP, then TMP, then the system's temporary path; each source is traced
// as "<caller> <source>:<text>" when it is asked.
std::wstring LookUpTempFolder(const std::string& caller) {
    std::wstring folder = Fitting(frame::EnvironmentText(L"TEMP"));
    TraceText(caller + " TEMP:", folder);
    if (!folder.empty()) return folder;
    folder = Fitting(frame::EnvironmentText(L"TMP"));
    TraceText(caller + " TMP:", folder);
    if (!folder.empty()) return folder;
    folder = Fitting(frame::SystemTempPath());
    TraceText(caller + " GetTempPath:", folder);
    return folder;
}

// A folder written relative to the current directory is never cleaned: it
// would be cleaned below whatever the current directory is, the host's own
// folder among them.
bool IsRelativeText(const std::wstring& folder) { return !IsFullFolderPath(frame::Utf8Of(folder)); }

}  // namespace

void CleanTempFolder(ScanCallback callback) {
    // The recorded folder wins over this process's environment.
    std::wstring folder = RecordedTempFolder();
    if (folder.empty()) folder = LookUpTempFolder("DeleteLocalUserTmpFiles");
    if (folder.empty()) return;  // no folder: no pattern is ever built from nothing
    std::wstring pattern = folder;
    if (pattern.back() != L'\\') pattern += L'\\';
    pattern += L"*.*";
    // What the folder is decides, not how it is written: a temporary folder
    // moved with a junction is cleaned where it now lies, and one that turns
    // out to be a drive's root, the profile or the Windows folder (where the
    // system's temporary path falls back to) is left alone.
    frame::HeldFolder held;
    if (IsRelativeText(folder) || frame::OpenCleanerFolder(folder, &held) == frame::CleanerFolder::kProtected) {
        TraceText("DeleteLocalUserTmpFiles not a temporary folder, left alone:", folder);
        return;
    }
    TraceText("DeleteLocalUserTmpFiles2:", pattern);
    if (!held) return;  // missing: nothing to clean
    (void)DeleteByPattern(held, L"*.*", callback);
}

ResultCode SaveTempFolderRecord() {
    const std::wstring folder = LookUpTempFolder("SaveUserPathCfg");
    if (!frame::WriteProfileText(UserPathFile(), kUserPathSectionW, kUserPathKeyW, folder)) {
        return kSaveUserPathCfgNotWritten;
    }
    return kSuccess;
}

}  // namespace kestrune::traces
