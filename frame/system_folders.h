// The folders the library finds through the system: the user's special
// folders, the temporary, Windows, system and current folders, and the
// environment. Every answer is wide; a folder is created by asking for it
// only where the caller says so. Subsystems ask here, never the platform
// themselves.
#pragma once

#include <string>

namespace kestrune::frame {

// The special folder (a CSIDL) as the shell gives it, without a trailing
// backslash; false when the shell cannot give it (create: the shell makes
// it when it is missing).
[[nodiscard]] bool SpecialFolder(int csidl, std::wstring* folder, bool create = false);

// The environment variable's text; "" when it is unset or empty.
std::wstring EnvironmentText(const wchar_t* name);

// The system's temporary path (it ends in a backslash), or "".
std::wstring SystemTempPath();

// The Windows folder and the system folder ("C:\windows\system32" for this
// 32-bit library, also on 64-bit Windows), or "".
std::wstring WindowsFolder();
std::wstring SystemFolder();

// The current folder, or "".
std::wstring CurrentFolder();

}  // namespace kestrune::frame
