// Starting the sibling programs and the command interpreter, and waiting for
// them. Every wait is without a time limit: the launcher bounds its own wait
// for the program it starts.
#pragma once

#include <string>

namespace kestrune::privatedisk {

// folder + "Plainrun64.exe" under Wow64, else folder + "Plainrun.exe".
std::string LauncherPath(const std::string& folder);

// Starts the launcher of the folder, hidden, with the launcher parameter and
// waits until it has ended. False when it could not be started.
[[nodiscard]] bool LaunchNonElevated(const std::string& folder, const std::string& parameter);

// "cmd.exe" of the system folder with the arguments, hidden: directly, or
// through the launcher beside the host program. Both wait until the started
// process has ended; false when it could not be started.
[[nodiscard]] bool RunCommandDirect(const std::string& arguments);
[[nodiscard]] bool RunCommandThroughLauncher(const std::string& arguments);

}  // namespace kestrune::privatedisk
