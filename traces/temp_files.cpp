// The user's temporary folder: recorded in UserPath.ini beside the host by
// SaveUserPathCfg, emptied by DeleteLocalUserTmpFiles.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "frame/host_folder.h"
#include "frame/trace_log.h"
#include "kestrune.h"
#include "traces/deletion_walkers.h"
#include "traces/trace_paths.h"
#include "traces/traces_codes.h"

namespace kestrune::traces {
namespace {

using frame::TraceLog;

constexpr DWORD kTextBufferSize = 260;

// A variable that is unset, empty or too long for the 260-byte buffer gives
// an empty text, as the buffer then stays cleared.
std::string EnvironmentText(const char* name) {
    char buffer[kTextBufferSize] = {};
    const DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

std::string SystemTempPath() {
    char buffer[kTextBufferSize] = {};
    const DWORD length = ::GetTempPathA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

std::string UserPathFile() { return frame::HostFile(kUserPathFile); }

std::string RecordedTempFolder() {
    char buffer[kTextBufferSize] = {};
    ::GetPrivateProfileStringA(kUserPathSection, kUserPathKey, "", buffer, sizeof buffer, UserPathFile().c_str());
    return buffer;
}

// TEMP, then TMP, then the system's temporary path; each source is traced
// as "<caller> <source>:<text>" when it is asked.
std::string LookUpTempFolder(const std::string& caller) {
    std::string folder = EnvironmentText("TEMP");
    TraceLog(caller + " TEMP:" + folder);
    if (!folder.empty()) return folder;
    folder = EnvironmentText("TMP");
    TraceLog(caller + " TMP:" + folder);
    if (!folder.empty()) return folder;
    folder = SystemTempPath();
    TraceLog(caller + " GetTempPath:" + folder);
    return folder;
}

std::string FullPathOf(const std::string& path) {
    char buffer[kTextBufferSize] = {};
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

std::string ProfileFolder() {
    char buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_PROFILE, FALSE)) return std::string();
    return buffer;
}

std::string WindowsFolder() {
    char buffer[kTextBufferSize] = {};
    const UINT length = ::GetWindowsDirectoryA(buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return std::string(buffer, length);
}

// A drive or share root is never emptied, however it was written. Nor are
// the user's profile folder and the Windows folder: the system's temporary
// path falls back to them when TEMP and TMP are unset, and they are no
// temporary folders. A folder whose full path cannot be formed is left too.
bool MustNotBeCleaned(const std::string& folder) {
    // A relative folder would be cleaned below whatever the current
    // directory is, the host's own folder among them.
    if (!IsFullFolderPath(folder)) return true;
    if (IsDriveOrShareRoot(folder)) return true;
    const std::string full = FullPathOf(folder);
    if (full.empty() || IsDriveOrShareRoot(full)) return true;
    for (const std::string& other : {EnvironmentText("USERPROFILE"), ProfileFolder(), WindowsFolder()}) {
        if (other.empty()) continue;
        const std::string otherFull = FullPathOf(other);
        if (IsSameFolder(full, otherFull.empty() ? other : otherFull)) return true;
    }
    return false;
}

void CleanTempFolder(ScanCallback callback) {
    // The recorded folder wins over this process's environment.
    std::string folder = RecordedTempFolder();
    if (folder.empty()) folder = LookUpTempFolder("DeleteLocalUserTmpFiles");
    const std::string pattern = TempFolderPattern(folder);
    if (pattern.empty()) return;  // no folder, or one too long to walk
    if (MustNotBeCleaned(folder)) {
        TraceLog("DeleteLocalUserTmpFiles not a temporary folder, left alone:" + folder);
        return;
    }
    TraceLog("DeleteLocalUserTmpFiles2:" + pattern);
    (void)DeleteByPattern(pattern.c_str(), callback);
}

}  // namespace
}  // namespace kestrune::traces

using namespace kestrune::traces;

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserTmpFiles(ScanCallback callback) {
    try {
        CleanTempFolder(callback);
    } catch (...) {
    }
    return 0;
}

extern "C" ResultCode KESTRUNE_CALL SaveUserPathCfg(void) {
    try {
        const std::string folder = LookUpTempFolder("SaveUserPathCfg");
        if (!::WritePrivateProfileStringA(kUserPathSection, kUserPathKey, folder.c_str(), UserPathFile().c_str())) {
            return kestrune::kSaveUserPathCfgNotWritten;
        }
        return kestrune::kSuccess;
    } catch (...) {
        return kestrune::kSaveUserPathCfgNotWritten;
    }
}
