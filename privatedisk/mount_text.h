// The texts the private disk hands to the system: the command interpreter's
// "subst" arguments, the launcher parameter that carries them, Explorer's
// drive-label key and the log-on entry of the drive helper.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::privatedisk {

// "/c subst H: \"C:\...\PVF_MyDocument\"" and "/c subst H: /d".
std::string MapArguments(std::string_view driveText, std::string_view folder);
std::string UnmapArguments(std::string_view driveText);

// "%s\cmd.exe" of the system folder, and the launcher parameter that runs
// it with the arguments: "|" + that path + "|" + arguments.
std::string CommandInterpreterPath(std::string_view systemFolder);
std::string CommandLauncherParameter(std::string_view systemFolder, std::string_view arguments);

// True when cmd.exe takes the path, put in double quotes, as one argument
// and nothing else: no double quote (it would end the quoting), no percent
// sign (expanded even inside quotes), no control character.
bool IsCommandSafePath(std::string_view path);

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
