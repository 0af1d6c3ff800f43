// OmbrelHelp.exe: the drive helper, run without elevation.
//   EnumDrives   writes the letters of the drives in use, upper case, into
//                "driver" of section "EnumDrives" of "EnumDrives.ini" in the
//                user's temporary folder (found in wide form, as the library
//                finds it; never the current directory);
//   UnmountDisk  (at log-on) brings every private folder recorded in the
//                "mount.ini" beside it back to its stored state: the drive
//                it is still mapped to is unmapped, the folder hidden, the
//                record set to "none". A recorded path the library would not
//                act on is left alone, and so is its record.
// Exit status: 0 done; 1 a file could not be written; 2 bad arguments.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "cloakra/cloakra.h"
#include "frame/export_boundary.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/path_text.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/folder_check.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/mount_text.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/sibling_message.h"

namespace kestrune::privatedisk {
namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr DWORD kSubstWaitMs = 60 * 1000;

int EnumDrives() {
    const std::wstring temp = frame::SystemTempPath();
    if (!IsFullFile(temp)) {
        ReportProblem("OmbrelHelp: the temporary folder cannot be found");
        return kExitWriteFailed;
    }
    const std::wstring file = JoinName(temp, WideName(kEnumDrivesFileName));
    const std::string letters = LettersOfDriveMask(::GetLogicalDrives());
    // Never through a link in the answer's place, into the file it leads to.
    if (!OwnFileOrNothingAt(temp, WideName(kEnumDrivesFileName)) ||
        !WriteProfileText(file, kEnumDrivesSection, kEnumDrivesKey, letters.c_str())) {
        ReportProblem("OmbrelHelp: cannot write " + frame::HostTextOf(file));
        return kExitWriteFailed;
    }
    return 0;
}

// True while the letter is a subst drive of exactly this folder: a letter
// that now names some other drive is left alone.
bool MappedToFolder(char letter, const std::string& folder) {
    char target[1024] = {};
    if (::QueryDosDeviceA(DriveText(letter).c_str(), target, sizeof target) == 0) return false;
    const std::string expected = "\\??\\" + folder;
    return ::lstrcmpiA(target, expected.c_str()) == 0;
}

void Unmap(char letter) {
    char system[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryA(system, sizeof system);
    if (n == 0 || n >= sizeof system) return;
    const std::string program = JoinPath(system, "subst.exe");
    const std::string line = ProgramCommandLine(program, DriveText(letter) + " /d");
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    UniqueProcessInformation process;
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, process.put())) {
        ReportProblem("OmbrelHelp: cannot start " + program);
        return;
    }
    ::WaitForSingleObject(process.process(), kSubstWaitMs);
}

int UnmountDisk() {
    // Its own folder in wide form: a folder of any name holds mount.ini.
    const std::wstring mountFile = frame::HostFile(WideName(kMountFileName).c_str());
    if (mountFile.empty()) {
        ReportProblem("OmbrelHelp: its own folder cannot be found");
        return kExitWriteFailed;
    }
    int status = 0;
    for (int index = 0; index < kPrivateFolderCount; ++index) {
        const PrivateFolder* privateFolder = FindPrivateFolder(index);
        if (ReadProfileValue(mountFile, privateFolder->key, kPathKey, "").empty()) continue;  // not set up
        const std::optional<std::string> path = RecordedFolderPath(mountFile, privateFolder->key);
        if (!path) {
            ReportProblem(std::string("OmbrelHelp: the recorded path of ") + privateFolder->key + " is not used");
            continue;
        }
        const std::string driver = ReadProfileText(mountFile, privateFolder->key, kDriverKey, "");
        const char letter = IsNotMappedValue(driver) ? 0 : RecordedDriveLetter(driver);
        if (letter != 0 && MappedToFolder(letter, *path)) Unmap(letter);
        (void)Cloakra_HideIt(path->c_str(), nullptr, nullptr, 1);
        if (!IsNotMappedValue(driver) && !WriteProfileText(mountFile, privateFolder->key, kDriverKey, kNotMapped)) {
            ReportProblem("OmbrelHelp: cannot write " + frame::HostTextOf(mountFile));
            status = kExitWriteFailed;
        }
    }
    return status;
}

int Run() {
    const std::string argument = SinglePathArgument(CommandLineTail(::GetCommandLineA()));
    if (::lstrcmpiA(argument.c_str(), kEnumDrivesArgument) == 0) return EnumDrives();
    if (::lstrcmpiA(argument.c_str(), kUnmountDiskArgument) == 0) return UnmountDisk();
    ReportProblem("usage: OmbrelHelp EnumDrives | UnmountDisk (got: " + argument + ")");
    return kExitBadArguments;
}

}  // namespace
}  // namespace kestrune::privatedisk

int main() { return kestrune::frame::Guarded(1, [] { return kestrune::privatedisk::Run(); }); }
