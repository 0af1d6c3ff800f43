// The user's temporary folder: emptied, and recorded beside the host
// ("UserPath.ini") so that a later cleaning finds the same folder.
#pragma once

#include "frame/result_code.h"
#include "kestrune.h"

namespace kestrune::traces {

// The recorded folder, else the one TEMP, TMP or the system gives; never a
// root, the profile or Windows folder, or a relative folder.
void CleanTempFolder(ScanCallback callback);
[[nodiscard]] ResultCode SaveTempFolderRecord();

}  // namespace kestrune::traces
