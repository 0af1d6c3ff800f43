// The log-on start entry of the product's program: the text of the Run
// value. Pure code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune::settings {

inline constexpr char kStartupProgramName[] = "QDM.exe";

// The program started at log-on: the host's folder (ending in a backslash)
// and "QDM.exe".
std::string StartupProgramPath(std::string_view hostFolder);

// The Run value's data: the path in double quotes, then " StartUp". nullopt
// (nothing is to be written) for an empty path, a path longer than 259
// characters, a path holding a control character (a NUL or a line break
// among them), a path holding a double quote, which would end the quoted
// path early and turn the rest into arguments of the program, and a path
// that is not full (IsFullPath: "QDM.exe" would be looked for wherever the
// log-on starts it).
[[nodiscard]] std::optional<std::string> RunValueText(std::string_view programPath);

}  // namespace kestrune::settings
