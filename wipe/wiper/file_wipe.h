// kestrune.exe -s: a file, or a folder with everything below it, wiped by
// the overwrite engine and removed.
#pragma once

#include <string>

#include "wipe/wiper/progress_writer.h"

namespace kestrune::wiper {

// True when everything the path named is gone. Links met are removed as
// links, never followed.
[[nodiscard]] bool WipeFilesAt(const std::wstring& path, unsigned rounds, ProgressWriter& progress);

}  // namespace kestrune::wiper
