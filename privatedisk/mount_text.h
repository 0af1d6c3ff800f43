// The texts the private disk hands to the system: the command interpreter's
// "subst" arguments, the launcher parameter that carries them, Explorer's
// drive-label key and the log-on entry of the drive helper.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::privatedisk {

// "/d /c subst H: \"C:\...\PVF_MyDocument\"" and "/d /c subst H: /d", with
// subst named by its full path in the system folder, so that no program of
// the current directory or beside the host runs in its place:
// "/d /c \"\"C:\WINDOWS\system32\subst.exe\" H: /d\"". cmd.exe takes off the
// outer pair of quotes and runs the rest as it stands; /d keeps it from
// running the AutoRun commands of the registry first.
std::string MapArguments(std::string_view systemFolder, std::string_view driveText, std::string_view folder);
std::string UnmapArguments(std::string_view systemFolder, std::string_view driveText);

// "%s\subst.exe" and "%s\cmd.exe" of the system folder, and the launcher
// parameter that runs cmd.exe with the arguments: "|" + its path + "|" +
// arguments.
std::string SubstPath(std::string_view systemFolder);
std::string CommandInterpreterPath(std::string_view systemFolder);
std::string CommandLauncherParameter(std::string_view systemFolder, std::string_view arguments);

// True when cmd.exe takes the path, put in double quotes, as one argument
// and nothing else: no double quote (it would end the quoting), no percent
// sign (expanded even inside quotes), no control character.
[[nodiscard]] bool IsCommandSafePath(std::string_view path);

// Explorer's label of a drive, below HKEY_LOCAL_MACHINE.
std::string DriveLabelKey(char letter);

// The Run value that starts the drive helper at log-on:
// "\"<folder>\OmbrelHelp.exe\" UnmountDisk".
std::string DriveHelperRunValue(std::string_view folder);

inline constexpr char kDriveHelperName[] = "OmbrelHelp.exe";
inline constexpr char kFolderOpenerName[] = "Dirshow.exe";
inline constexpr char kLauncherName[] = "Plainrun.exe";
inline constexpr char kLauncher64Name[] = "Plainrun64.exe";
inline constexpr char kEnumDrivesArgument[] = "EnumDrives";
inline constexpr char kUnmountDiskArgument[] = "UnmountDisk";

}  // namespace kestrune::privatedisk
