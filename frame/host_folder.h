// The folder of the host program and the checks of the running system.
#pragma once

#include <string>

namespace kestrune::frame {

// Folder of the host process's main executable (never this library's own
// folder), ending in a backslash. When the module name cannot be obtained or
// has no backslash: the current directory with a backslash.
std::string HostProgramFolder();

// HostProgramFolder() + name.
std::string HostFile(const char* name);

// 1 on the NT family with major version 6 or more (Vista and later), else 0.
int IsNt6OrLater() noexcept;

// 1 when this 32-bit code runs on 64-bit Windows, else 0.
int RunsUnderWow64() noexcept;

}  // namespace kestrune::frame
