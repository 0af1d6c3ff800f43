// How a running kestrune.exe is asked to stop: the driver writes the line
// kStopLine to the wiper's standard input (a pipe it holds). The wiper looks
// between files, and between the blocks of a file: it ends its work where
// nothing is left half-done (no file under a name of the renames; a file
// stopped in its overwrite keeps its own name) and exits with
// kWiperExitStopped. Its free-space wipe removes its fill files first.
#pragma once

namespace kestrune::wiper {

inline constexpr char kStopLine[] = "stop\n";

// The wiper's exit codes, as a host running it by hand sees them.
inline constexpr int kWiperExitDone = 0;
inline constexpr int kWiperExitFailed = 1;        // something named was not wiped or removed (it says what)
inline constexpr int kWiperExitBadArguments = 2;  // the command line was refused; nothing was touched
inline constexpr int kWiperExitStopped = 3;       // stopped through its standard input before the end

// True once the stop line has arrived on the standard input; it stays true.
// Never waits: where the standard input is no pipe (a console), it is never
// true.
bool StopRequested() noexcept;

}  // namespace kestrune::wiper
