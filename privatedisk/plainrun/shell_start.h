// Starting a program through the desktop shell, so that it runs with the
// shell's (not elevated) rights even when the launcher itself is elevated.
#pragma once

#include <windows.h>

#include "privatedisk/launcher_text.h"

namespace kestrune::privatedisk {

// True when this process runs with an elevated token.
bool RunsElevated() noexcept;

enum class ShellStart { kNoShell, kStarted, kRefused };

// Asks the desktop's shell window to start the program. kNoShell where no
// desktop shell runs. The program's process is not handed back, so nothing
// can be waited on.
ShellStart StartThroughDesktopShell(const LaunchRequest& request, int show) noexcept;

}  // namespace kestrune::privatedisk
