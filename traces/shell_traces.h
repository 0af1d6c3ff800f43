// The traces the shell keeps: the Internet cache scan (or a host's start
// pattern), the recent documents, the recycle bin and the clipboard.
#pragma once

#include <windows.h>

#include <cstddef>

#include "kestrune.h"

namespace kestrune::traces {

// The files of the host's start pattern (length characters, at most a path
// buffer's), or of the Internet cache folder when length is 0, one record
// each; read-only ones made writable. 0 or the Win32 error.
[[nodiscard]] DWORD ScanCacheOrPattern(const char* start, std::size_t length, ScanCallback callback);
// The recent-documents folder emptied, one record per file. 0 or the Win32 error.
[[nodiscard]] DWORD DeleteRecentDocuments(ScanCallback callback);
void EmptyRecycleBin();
void EmptyClipboard();

}  // namespace kestrune::traces
