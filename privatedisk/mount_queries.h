// The host's questions about the private folders, opening a folder for the
// user without elevation, and the start flag.
#pragma once

#include "frame/result_code.h"

namespace kestrune::privatedisk {

// The recorded drive letter of a mapped folder into *letter.
[[nodiscard]] ResultCode MountedLetter(int index, char* letter);
// The recorded path into out (260 bytes, cleared by the caller).
[[nodiscard]] ResultCode MountedPath(int index, char* out);
// Through the folder opener and the launcher on NT 6 and later, with the
// shell's open on older systems.
[[nodiscard]] ResultCode OpenNonElevated(const char* target);
// The start flag of "config.ini" in the product's application-data folder;
// checking it with the flag set resets every record left mapped.
[[nodiscard]] ResultCode SetStartFlag(int flag);
[[nodiscard]] ResultCode CheckStartFlag();

}  // namespace kestrune::privatedisk
