#include "privatedisk/launch.h"

#include <windows.h>
#include <shellapi.h>

#include "frame/host_folder.h"
#include "frame/win_handle.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/mount_text.h"

namespace kestrune::privatedisk {
namespace {

// ShellExecuteEx with the verb "OPEN", hidden, keeping the process handle;
// then the wait for that process. Without a working folder the started
// program gets the host's current directory.
bool StartHiddenAndWait(const std::string& file, const std::string& parameters, const std::string& directory = "") {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "OPEN";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_HIDE;
    if (!::ShellExecuteExA(&info)) return false;
    const UniqueKernelHandle process(info.hProcess);
    if (process) ::WaitForSingleObject(process.get(), INFINITE);
    return true;
}

// The system folder, when cmd.exe can be named from it and can take it in
// quotes: subst.exe is named by it, and it is the working folder of cmd.exe
// and of the launcher that starts it, so no program of the host's current
// directory runs in place of either.
std::string CommandFolder() {
    std::string folder = SystemFolder();
    if (!IsCommandSafePath(folder)) folder.clear();
    return folder;
}

}  // namespace

std::string LauncherPath(const std::string& folder) {
    return folder + (frame::RunsUnderWow64() ? kLauncher64Name : kLauncherName);
}

bool LaunchNonElevated(const std::string& folder, const std::string& parameter, const std::string& workingFolder) {
    // Without the host's folder nothing is started: a bare name would be
    // looked for in the current directory.
    if (folder.empty()) return false;
    return StartHiddenAndWait(LauncherPath(folder), parameter, workingFolder);
}

bool RunSubstDirect(const SubstArguments& arguments) {
    const std::string system = CommandFolder();
    if (system.empty()) return false;
    return StartHiddenAndWait(CommandInterpreterPath(system), arguments(system), system);
}

bool RunSubstThroughLauncher(const SubstArguments& arguments) {
    const std::string system = CommandFolder();
    if (system.empty()) return false;
    return LaunchNonElevated(frame::HostProgramFolderText(), CommandLauncherParameter(system, arguments(system)), system);
}

}  // namespace kestrune::privatedisk
