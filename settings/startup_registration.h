// The log-on start entry: the value "QF Schedule" in the current user's Run
// key, which starts the product's program with the argument StartUp.
#pragma once

#include <string_view>

namespace kestrune::settings {

inline constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";  // under HKEY_CURRENT_USER
inline constexpr char kStartupValue[] = "QF Schedule";

// Writes the entry for programPath into the Run key, which is opened, never
// created. False when the path cannot make an entry (RunValueText refuses
// it); nothing is written then. A failed write is not reported.
[[nodiscard]] bool WriteStartupEntry(std::string_view programPath);

}  // namespace kestrune::settings
