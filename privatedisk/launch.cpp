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
// then the wait for that process.
bool StartHiddenAndWait(const std::string& file, const std::string& parameters) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "OPEN";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!::ShellExecuteExA(&info)) return false;
    const UniqueKernelHandle process(info.hProcess);
    if (process) ::WaitForSingleObject(process.get(), INFINITE);
    return true;
}

}  // namespace

std::string LauncherPath(const std::string& folder) {
    return folder + (frame::RunsUnderWow64() ? kLauncher64Name : kLauncherName);
}

bool LaunchNonElevated(const std::string& folder, const std::string& parameter) {
    // Without the host's folder nothing is started: a bare name would be
    // looked for in the current directory.
    if (folder.empty()) return false;
    return StartHiddenAndWait(LauncherPath(folder), parameter);
}

bool RunCommandDirect(const std::string& arguments) {
    return StartHiddenAndWait(CommandInterpreterPath(SystemFolder()), arguments);
}

bool RunCommandThroughLauncher(const std::string& arguments) {
    return LaunchNonElevated(frame::HostProgramFolderText(), CommandLauncherParameter(SystemFolder(), arguments));
}

}  // namespace kestrune::privatedisk
