// OmbrelHelp.exe: the drive helper, run without elevation.
//   EnumDrives   writes the letters of the drives in use, upper case, into
//                "driver" of section "EnumDrives" of "EnumDrives.ini" in the
//                temporary folder;
//   UnmountDisk  (at log-on) brings every private folder recorded in the
//                "mount.ini" beside it back to its stored state: the drive
//                it is still mapped to is unmapped, the folder hidden, the
//                record set to "none".
// Exit status: 0 done; 1 a file could not be written; 2 bad arguments.
#include <windows.h>

#include <string>
#include <vector>

#include "cloakra/cloakra.h"
#include "frame/export_boundary.h"
#include "frame/path_text.h"
#include "frame/win_handle.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/mount_text.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/sibling_message.h"

namespace kestrune::privatedisk {
namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr DWORD kSubstWaitMs = 60 * 1000;

std::string ReadText(const std::string& file, const char* section, const char* key) {
    char buffer[260] = {};
    const DWORD n = ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file.c_str());
    return std::string(buffer, n);
}

std::string OwnFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::string();
    return FolderOfModulePath(std::string_view(path, n), "");
}

int EnumDrives() {
    char temp[MAX_PATH + 1] = {};
    const DWORD n = ::GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp) {
        ReportProblem("OmbrelHelp: the temporary folder cannot be found");
        return kExitWriteFailed;
    }
    const std::string file = JoinPath(temp, kEnumDrivesFileName);
    const std::string letters = LettersOfDriveMask(::GetLogicalDrives());
    if (!::WritePrivateProfileStringA(kEnumDrivesSection, kEnumDrivesKey, letters.c_str(), file.c_str())) {
        ReportProblem("OmbrelHelp: cannot write " + file);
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
    const std::string folder = OwnFolder();
    if (folder.empty()) {
        ReportProblem("OmbrelHelp: its own folder cannot be found");
        return kExitWriteFailed;
    }
    const std::string mountFile = folder + kMountFileName;
    int status = 0;
    for (int index = 0; index < kPrivateFolderCount; ++index) {
        const PrivateFolder* privateFolder = FindPrivateFolder(index);
        const std::string path = ReadText(mountFile, privateFolder->key, kPathKey);
        if (path.empty()) continue;  // not set up
        const std::string driver = ReadText(mountFile, privateFolder->key, kDriverKey);
        const char letter = IsNotMappedValue(driver) ? 0 : RecordedDriveLetter(driver);
        if (letter != 0 && MappedToFolder(letter, path)) Unmap(letter);
        (void)Cloakra_HideIt(path.c_str(), nullptr, nullptr, 1);
        if (!IsNotMappedValue(driver) &&
            !::WritePrivateProfileStringA(privateFolder->key, kDriverKey, kNotMapped, mountFile.c_str())) {
            ReportProblem("OmbrelHelp: cannot write " + mountFile);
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
