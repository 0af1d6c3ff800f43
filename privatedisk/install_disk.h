// Setting the private disk up at installation, in the process's current
// directory (the installer's).
#pragma once

#include "frame/result_code.h"

namespace kestrune::privatedisk {

// Every folder set up, the options written, the drive helper's log-on entry.
[[nodiscard]] ResultCode Install();

}  // namespace kestrune::privatedisk
