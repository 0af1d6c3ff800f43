// The launcher's parameter, "|program|arguments", and the command lines of
// the sibling programs. Shared by the library and the launchers (32-bit and
// 64-bit builds), so it depends on the standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune::privatedisk {

// "|" program "|" arguments.
std::string LauncherParameter(std::string_view program, std::string_view arguments);

struct LaunchRequest {
    std::string program;
    std::string arguments;  // the program's own command-line text, passed on as it stands
};

// Blanks before the first bar are skipped, and one pair of double quotes
// around the whole parameter (as a command prompt needs it, the bars being
// its pipe signs). The program is everything up to the second bar: a full
// path (IsFullPath: a relative name would be looked for in the launcher's
// current folder) that holds no double quote (it is quoted on the program's
// command line and must not end that quoting); the arguments are the rest,
// bars included. Anything else is not a launcher parameter.
[[nodiscard]] std::optional<LaunchRequest> ParseLauncherParameter(std::string_view parameter);

// What follows the program name on a command line, as a program sees it in
// GetCommandLine: the name (quoted or up to the first blank) and the blanks
// after it are skipped.
std::string_view CommandLineTail(std::string_view commandLine);

// "\"program\"" plus a blank and the arguments when there are any.
std::string ProgramCommandLine(std::string_view program, std::string_view arguments);

// The one path a program is given: its whole command-line tail, without
// trailing blanks and without one pair of double quotes around all of it.
// Empty when there is no path.
std::string SinglePathArgument(std::string_view tail);

}  // namespace kestrune::privatedisk
