// Starting the sibling programs and the command interpreter, and waiting for
// them. Every wait is without a time limit: the launcher bounds its own wait
// for the program it starts.
#pragma once

#include <functional>
#include <string>

namespace kestrune::privatedisk {

// folder + "Plainrun64.exe" under Wow64, else folder + "Plainrun.exe".
std::string LauncherPath(const std::string& folder);

// Starts the launcher of the folder, hidden, with the launcher parameter and
// waits until it has ended. False when it could not be started. Without a
// working folder the launcher gets the host's current directory.
[[nodiscard]] bool LaunchNonElevated(const std::string& folder, const std::string& parameter,
                                     const std::string& workingFolder = "");

// The subst arguments of cmd.exe for a system folder (MapArguments or
// UnmapArguments with the drive and folder bound).
using SubstArguments = std::function<std::string(const std::string& systemFolder)>;

// "cmd.exe" of the system folder with the subst arguments, hidden, with the
// system folder as working folder: directly, or through the launcher beside
// the host program. Both wait until the started process has ended; false
// when it could not be started (also when the system folder cannot be
// obtained or named on a command line).
[[nodiscard]] bool RunSubstDirect(const SubstArguments& arguments);
[[nodiscard]] bool RunSubstThroughLauncher(const SubstArguments& arguments);

}  // namespace kestrune::privatedisk
