#include "privatedisk/mount_text.h"

#include "frame/path_text.h"
#include "privatedisk/launcher_text.h"

namespace kestrune::privatedisk {
namespace {

std::string SubstCommand(std::string_view systemFolder, std::string_view driveText, std::string_view rest) {
    // /d first: no AutoRun command of the user's or the machine's runs before
    // (or, elevated, with) the mapping.
    std::string arguments = "/d /c \"\"";
    arguments += SubstPath(systemFolder);
    arguments += "\" ";
    arguments += driveText;
    arguments += ' ';
    arguments += rest;
    arguments += '"';
    return arguments;
}

}  // namespace

std::string MapArguments(std::string_view systemFolder, std::string_view driveText, std::string_view folder) {
    return SubstCommand(systemFolder, driveText, "\"" + std::string(folder) + '"');
}

std::string UnmapArguments(std::string_view systemFolder, std::string_view driveText) {
    return SubstCommand(systemFolder, driveText, "/d");
}

std::string SubstPath(std::string_view systemFolder) { return std::string(systemFolder) + "\\subst.exe"; }

std::string CommandInterpreterPath(std::string_view systemFolder) {
    return std::string(systemFolder) + "\\cmd.exe";
}

std::string CommandLauncherParameter(std::string_view systemFolder, std::string_view arguments) {
    return LauncherParameter(CommandInterpreterPath(systemFolder), arguments);
}

bool IsCommandSafePath(std::string_view path) {
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '%' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string DriveLabelKey(char letter) {
    std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DriveIcons\\";
    key += letter;
    key += "\\DefaultLabel";
    return key;
}

std::string DriveHelperRunValue(std::string_view folder) {
    return "\"" + JoinPath(folder, kDriveHelperName) + "\" " + kUnmountDiskArgument;
}

}  // namespace kestrune::privatedisk
