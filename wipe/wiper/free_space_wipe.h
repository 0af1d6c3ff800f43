// kestrune.exe -z: the free space of the volume that holds a drive or
// folder, overwritten with the engine's rounds by files that fill it, then
// the free directory entries used up by small files, then everything
// removed. Every file is opened delete-on-close in a folder that removes
// itself the same way: when the program is ended or crashes, the system
// deletes what it made and the disk is never left full.
#pragma once

#include <string>

#include "wipe/wiper/progress_writer.h"

namespace kestrune::wiper {

// True when the free space was filled to the end (a full disk is the
// expected end of the fill) and everything made was removed again.
[[nodiscard]] bool WipeFreeSpaceAt(const std::wstring& path, unsigned rounds, ProgressWriter& progress);

}  // namespace kestrune::wiper
