// The host's questions about the private folders, opening a folder for the
// user without elevation, and the start flag that resets records left from
// an earlier session.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/path_text.h"
#include "frame/wide_path.h"
#include "kestrune.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/folder_check.h"
#include "privatedisk/hide_folder.h"
#include "privatedisk/launch.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/mount_queries.h"
#include "privatedisk/mount_text.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/privatedisk_codes.h"

namespace kestrune::privatedisk {
namespace {

constexpr wchar_t kProductFolder[] = L"Quenfold";
constexpr wchar_t kConfigFileName[] = L"config.ini";
constexpr char kFlagSection[] = "Flag";
constexpr char kStartKey[] = "start";

std::string ReadRecord(const PrivateFolder& folder, const char* key) {
    return ReadProfileText(HostMountFile(), folder.key, key, "");
}

// Brings a mapped folder's record and hiding back to the stored state; the
// drive mapping itself is left alone.
ResultCode ResetMountRecord(int index) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kResetMountRecordBadIndex;
    const std::string driver = ReadRecord(*folder, kDriverKey);
    if (driver.empty()) return kResetMountRecordNoRecord;
    if (IsNotMappedValue(driver)) return kSuccess;
    const std::optional<std::string> path = RecordedFolderPath(HostMountFile(), folder->key);
    if (!path) return kResetMountRecordNoPath;
    (void)HideFolder(path->c_str(), 1);
    (void)WriteProfileText(HostMountFile(), folder->key, kDriverKey, kNotMapped);
    return kSuccess;
}

}  // namespace

// The product's folder of the roaming application data; created when asked.
namespace {

std::optional<std::wstring> ProductFolder(bool create) {
    const std::optional<std::wstring> appData = RoamingAppDataFolder();
    if (!appData) return std::nullopt;
    std::wstring folder = JoinName(*appData, kProductFolder);
    if (!FitsPathBuffer(folder.size() + 1 + std::size(kConfigFileName) - 1)) return std::nullopt;
    if (create) (void)::CreateDirectoryW(folder.c_str(), nullptr);  // an existing folder is fine
    return folder;
}

}  // namespace

ResultCode SetStartFlag(int flag) {
    const std::optional<std::wstring> folder = ProductFolder(true);
    if (!folder) return kSetUnmountDiskFlagNoAppData;
    // Never through a link in the file's place, into the file it leads to.
    if (!OwnFileOrNothingAt(*folder, kConfigFileName) ||
        !WriteProfileText(JoinName(*folder, kConfigFileName), kFlagSection, kStartKey, flag != 0 ? "1" : "0")) {
        return kSetUnmountDiskFlagNotWritten;
    }
    return kSuccess;
}

ResultCode CheckStartFlag() {
    const std::optional<std::wstring> folder = ProductFolder(false);
    if (!folder) return kCheckUnmountDiskNoAppData;
    const std::string value = ReadProfileText(JoinName(*folder, kConfigFileName), kFlagSection, kStartKey, "");
    if (value.empty()) return kCheckUnmountDiskNoFlag;
    if (value == "1") {
        for (int index = 0; index < kPrivateFolderCount; ++index) (void)ResetMountRecord(index);
        (void)SetStartFlag(0);
    }
    return kSuccess;
}

ResultCode OpenNonElevated(const char* target) {
    const std::size_t length = BoundedLength(target, kMaxPathLength);
    if (length == 0 || length > kMaxPathLength) return kShellExecuteNonElevatedNoTarget;
    if (frame::IsNt6OrLater()) {
        const std::string folder = frame::HostProgramFolderText();
        // The opener takes its whole command-line tail as the one path, so
        // nothing in the target can become a further argument.
        if (!LaunchNonElevated(folder, LauncherParameter(folder + kFolderOpenerName, target))) {
            return kShellExecuteNonElevatedNotStarted;
        }
        return kSuccess;
    }
    (void)::ShellExecuteA(nullptr, "Open", target, nullptr, nullptr, SW_SHOW);
    return kSuccess;
}

ResultCode MountedLetter(int index, char* letter) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr || letter == nullptr) return kGetMountDiskLetterBadIndex;
    const std::string driver = ReadRecord(*folder, kDriverKey);
    if (driver.empty()) return kGetMountDiskLetterNoRecord;
    // A record that names no drive letter reads as not mapped, as the
    // mapping functions read it.
    const char mapped = IsNotMappedValue(driver) ? 0 : RecordedDriveLetter(driver);
    if (mapped == 0) return kGetMountDiskLetterNotMapped;
    *letter = mapped;
    return kSuccess;
}

ResultCode MountedPath(int index, char* out) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kGetMountDiskPathBadIndex;
    const std::string path = ReadRecord(*folder, kPathKey);
    if (path.empty()) return kGetMountDiskPathNoPath;
    CopyText(out, kPathBufferSize, path);
    return kSuccess;
}

}  // namespace kestrune::privatedisk
