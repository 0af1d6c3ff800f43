// The scan of the definition folder into AppTable.
#pragma once

#include <string>

#include "frame/result_code.h"
#include "kestrune.h"

namespace kestrune::apps {

// "Plug-Ins" in the host program's folder, without a trailing backslash, in
// full extended form; "" when the host folder is unknown.
std::wstring DefinitionFolder();

// Reads one definition file. When "Name", "Description" and "Version" of
// "Information" all have a value, the application goes to the callback (if
// any) and, while AppTable has room, into AppTable; the result is then 0.
// Otherwise the code of the first missing value, and nothing is done.
[[nodiscard]] ResultCode ReadAppDefinition(const std::wstring& path, AppInfoCallback callback) noexcept;

// Reads every file directly in folder as a definition file, in the order
// the search gives them. 0, or the Win32 error with which the search failed
// to start.
unsigned long ScanDefinitionFolder(const std::wstring& folder, AppInfoCallback callback);

}  // namespace kestrune::apps
