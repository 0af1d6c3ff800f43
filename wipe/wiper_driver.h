// The driver of the wiper program kestrune.exe beside the host: starts it
// hidden with its output in a pipe, turns the output into progress reports
// for the host's callback, asks it to stop when the callback does and reads
// its exit code.
#pragma once

#include "frame/result_code.h"
#include "kestrune.h"
#include "wipe/wiper_command.h"

namespace kestrune::wipe {

// Runs the wiper on path with passes rounds and blocks until it has ended.
// 0 when it ended with its exit code of success, or when the callback asked
// it to stop (it is asked through its standard input and ended by force only
// when it has not ended a few seconds later); a wiper that ended otherwise
// (a failure, or ended from outside) gives the job's "wiper failed" code.
// Each job has its own result codes (the exports Kestrune and SafeFree).
[[nodiscard]] ResultCode DriveWiper(WiperJob job, const char* path, int passes, WipeProgressCallback callback) noexcept;

}  // namespace kestrune::wipe
