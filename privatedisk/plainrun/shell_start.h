// Starting a program without elevation when the launcher itself is
// elevated: through the desktop shell, so that it runs with the shell's
// rights, or with the user's own token where no shell runs.
#pragma once

#include <windows.h>

#include "frame/win_handle.h"
#include "privatedisk/launcher_text.h"

namespace kestrune::privatedisk {

// True when this process runs with an elevated token.
bool RunsElevated() noexcept;

// True when the elevated token has a not elevated twin (the user's own
// token that the elevation was made from); false when there is no lesser
// form, as with an administrator whose elevation prompts are turned off.
bool HasLimitedTwin() noexcept;

// That twin as a primary token a process can be started with; empty when
// it cannot be had.
UniqueKernelHandle LimitedTwinToken() noexcept;

enum class ShellStart { kNoShell, kStarted, kRefused };

// Asks the desktop's shell window to start the program. kNoShell where no
// desktop shell runs. The program's process is not handed back, so nothing
// can be waited on.
ShellStart StartThroughDesktopShell(const LaunchRequest& request, int show) noexcept;

}  // namespace kestrune::privatedisk
