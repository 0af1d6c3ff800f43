// The driver of the wiper program kestrune.exe beside the host: starts it
// hidden with its output in a pipe, turns the output into progress reports
// for the host's callback and ends it when the callback asks to stop.
#pragma once

#include "frame/result_code.h"
#include "kestrune.h"
#include "wipe/wiper_command.h"

namespace kestrune::wipe {

// Runs the wiper on path with passes rounds and blocks until it has ended or
// has been ended at the callback's request (both give 0). The wiper's own
// exit code is not looked at. Each job has its own result codes (the
// exports Kestrune and SafeFree).
[[nodiscard]] ResultCode DriveWiper(WiperJob job, const char* path, int passes, WipeProgressCallback callback) noexcept;

}  // namespace kestrune::wipe
