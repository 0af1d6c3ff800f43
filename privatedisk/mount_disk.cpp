// Mapping a private folder to a drive letter with "subst" and removing the
// mapping again. On NT 6 and later a first mapping and every unmapping go
// through the non-elevated launcher, so that the drive exists for the user's
// own (not elevated) programs; a mapping made again for a recorded letter
// starts cmd.exe directly.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/file_actions.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/wide_path.h"
#include "frame/registry_ops.h"
#include "kestrune.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/drive_query.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/folder_check.h"
#include "privatedisk/hide_folder.h"
#include "privatedisk/launch.h"
#include "privatedisk/mount_config.h"
#include "privatedisk/mount_disk.h"
#include "privatedisk/mount_text.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/privatedisk_codes.h"

namespace kestrune::privatedisk {
namespace {

std::string ReadRecord(const PrivateFolder& folder, const char* key, const char* defaultText) {
    return ReadProfileText(HostMountFile(), folder.key, key, defaultText);
}

// The drive letter a record names, or 0 while the folder is not mapped. A
// value that does not start with a letter names no drive either.
char MappedLetter(const std::string& driver) {
    return IsNotMappedValue(driver) ? 0 : RecordedDriveLetter(driver);
}

// The recorded path, when it may be acted on and cmd.exe can take it as one
// quoted argument; "" otherwise (the path counts as missing).
std::string CommandPath(const PrivateFolder& folder) {
    const std::optional<std::string> path = RecordedFolderPath(HostMountFile(), folder.key);
    return path && IsCommandSafePath(*path) ? *path : std::string();
}

SubstArguments MapTo(char letter, const std::string& path) {
    return [letter, path](const std::string& system) { return MapArguments(system, DriveText(letter), path); };
}

// After a first mapping: the record, the volume label and Explorer's label
// of the new drive. None of them changes the result.
void RecordFirstMapping(const PrivateFolder& folder, char letter, const std::string& path) {
    (void)WriteProfileText(HostMountFile(), folder.key, kDriverKey, DriveText(letter).c_str());
    // The drive would otherwise show the label of the volume that holds the
    // folder. An empty label, not a null one: the same on Windows, and Wine
    // crashes on null.
    (void)::SetVolumeLabelA(path.substr(0, 3).c_str(), "");
    const std::string labelKey = DriveLabelKey(letter);
    (void)frame::CreateRegKey(labelKey.c_str(), HKEY_LOCAL_MACHINE);
    (void)frame::WriteRegString(labelKey.c_str(), "", folder.displayName, HKEY_LOCAL_MACHINE);
}

// MountDisk2: a folder that is missing after it was made visible (a file in
// its place is deleted) is created again, empty, and the call ends with its
// "created" code: the host learns that the folder's contents are gone, and
// the next call maps it.
bool RecreatedFolder(const std::string& path) {
    // The file goes as itself: never through a link in its place.
    std::wstring wide;
    std::wstring_view parent;
    std::wstring_view name;
    if (frame::WideFromHost(path, &wide)) {
        const std::wstring full = frame::FullPathOf(wide);
        if (SplitLastName(full, &parent, &name)) (void)frame::DeleteNamedFile(std::wstring(parent), name);
    }
    if (IsExistingFolder(path)) return false;
    (void)::CreateDirectoryA(path.c_str(), nullptr);
    return true;
}

// MountDisk: a missing folder is created before it is mapped, so that subst
// (whose refusal is never seen) maps a folder that exists. False when it
// cannot be created.
bool FolderToMap(const std::string& path) {
    if (IsExistingFolder(path)) return true;
    (void)::CreateDirectoryA(path.c_str(), nullptr);
    return IsExistingFolder(path);
}

struct AgainCodes {
    ResultCode noPath;
    ResultCode revealFailed;
    ResultCode recreated;  // 0: a missing folder is created and mapped in the same call
    ResultCode notStarted;
};

// The record names a drive: map it again under that letter unless the drive
// is there, always with cmd.exe started directly.
ResultCode MapAgain(const PrivateFolder& folder, char letter, const AgainCodes& codes) {
    if (IsDriveInList(RootText(letter), ListSystemDrives())) return kSuccess;
    const std::string path = CommandPath(folder);
    if (path.empty()) return codes.noPath;
    if (HideFolder(path.c_str(), 0) == 0) return codes.revealFailed;
    if (codes.recreated != kSuccess) {
        if (RecreatedFolder(path)) return codes.recreated;
    } else if (!FolderToMap(path)) {
        return codes.revealFailed;
    }
    if (!RunSubstDirect(MapTo(letter, path))) return codes.notStarted;
    return kSuccess;
}

ResultCode FirstMapping(const PrivateFolder& folder) {
    const bool nt6 = frame::IsNt6OrLater() != 0;
    std::vector<std::string> used = ListSystemDrives();
    if (nt6) {
        std::string letters;
        switch (QueryUsedDrives(frame::HostProgramFolderText(), &letters)) {
            case DriveQuery::kNotStarted: return kMountDiskQueryNotStarted;
            case DriveQuery::kNoAnswer: return kMountDiskQueryNoAnswer;
            case DriveQuery::kAnswered: break;
        }
        // The helper's answer, and what the system lists for this process on
        // top: a drive that exists here is never chosen.
        const std::vector<std::string> answered = RootsOfLetters(letters);
        used.insert(used.end(), answered.begin(), answered.end());
    }
    const char letter = FirstFreeDrive(used);
    if (letter == 0) return kMountDiskNoFreeDrive;
    const std::string path = CommandPath(folder);
    if (path.empty()) return kMountDiskNoPath;
    if (HideFolder(path.c_str(), 0) == 0 || !FolderToMap(path)) return kMountDiskRevealFailed;
    const SubstArguments arguments = MapTo(letter, path);
    if (nt6) {
        if (!RunSubstThroughLauncher(arguments)) return kMountDiskLauncherNotStarted;
    } else if (!RunSubstDirect(arguments)) {
        return kMountDiskCommandNotStarted;
    }
    RecordFirstMapping(folder, letter, path);
    return kSuccess;
}

}  // namespace

ResultCode MountDiskAt(int index) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kMountDiskBadIndex;
    std::string driver = ReadRecord(*folder, kDriverKey, "");
    if (driver.empty()) {
        (void)CreateMountPath(index);  // writes the record of the current directory
        driver = ReadRecord(*folder, kDriverKey, "");
        if (driver.empty()) return kMountDiskNoRecord;
    }
    const char recorded = MappedLetter(driver);
    if (recorded == 0) return FirstMapping(*folder);
    return MapAgain(*folder, recorded,
                    {kMountDiskAgainNoPath, kMountDiskAgainRevealFailed, kSuccess, kMountDiskAgainCommandNotStarted});
}

ResultCode MountDiskOn(int index, char letter) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kMountDisk2BadIndex;
    // The letter goes onto a command line: nothing else may stand there.
    if (!IsAsciiLetter(letter)) return kMountDisk2BadLetter;
    std::string driver = ReadRecord(*folder, kDriverKey, kNotMapped);
    if (driver.empty()) {
        (void)CreateMountPath(index);
        driver = ReadRecord(*folder, kDriverKey, kNotMapped);
        if (driver.empty()) return kMountDisk2NoRecord;
    }
    const char recorded = MappedLetter(driver);
    if (recorded != 0) {
        // The host's letter is not used for a drive already recorded.
        return MapAgain(*folder, recorded,
                        {kMountDisk2AgainNoPath, kMountDisk2AgainRevealFailed, kMountDisk2AgainFolderRecreated,
                         kMountDisk2AgainCommandNotStarted});
    }

    const std::string path = CommandPath(*folder);
    if (path.empty()) return kMountDisk2NoPath;
    // A letter the system lists is some other drive: it is neither mapped,
    // recorded nor labelled (and so never unmapped later).
    if (IsDriveInList(RootText(letter), ListSystemDrives())) return kMountDisk2LetterInUse;
    if (HideFolderWithTexts(path.c_str(), 0) == 0) return kMountDisk2RevealFailed;
    if (RecreatedFolder(path)) return kMountDisk2FolderRecreated;
    const SubstArguments arguments = MapTo(letter, path);
    if (frame::IsNt6OrLater()) {
        if (!RunSubstThroughLauncher(arguments)) return kMountDisk2LauncherNotStarted;
    } else if (!RunSubstDirect(arguments)) {
        return kMountDisk2CommandNotStarted;
    }
    RecordFirstMapping(*folder, letter, path);
    return kSuccess;
}

ResultCode UnMountDiskAt(int index) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kUnMountDiskBadIndex;
    const std::string driver = ReadRecord(*folder, kDriverKey, "");
    if (driver.empty()) return kUnMountDiskNoRecord;
    if (IsNotMappedValue(driver)) return kSuccess;  // nothing is mapped

    const bool nt6 = frame::IsNt6OrLater() != 0;
    // A record that names no drive letter has no mapping a command could
    // remove (nor one this library made); the folder still ends hidden and
    // the record reset.
    const char letter = RecordedDriveLetter(driver);
    if (letter != 0) {
        const SubstArguments arguments = [letter](const std::string& system) {
            return UnmapArguments(system, DriveText(letter));
        };
        if (nt6) {
            if (!RunSubstThroughLauncher(arguments)) return kUnMountDiskLauncherNotStarted;
        } else if (!RunSubstDirect(arguments)) {
            return kUnMountDiskCommandNotStarted;
        }
    }
    // The mapping is gone from here on; a path that is missing, or one that
    // may not be acted on, hides nothing and leaves the letter recorded.
    const std::optional<std::string> path = RecordedFolderPath(HostMountFile(), folder->key);
    if (!path) return nt6 ? kUnMountDiskNoPathAfterLauncher : kUnMountDiskNoPathAfterCommand;
    (void)HideFolder(path->c_str(), 1);
    (void)WriteProfileText(HostMountFile(), folder->key, kDriverKey, kNotMapped);
    return kSuccess;
}

}  // namespace kestrune::privatedisk
