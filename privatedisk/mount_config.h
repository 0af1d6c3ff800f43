// Setting up one private folder and the per-folder drive-letter options.
#pragma once

#include <string>

#include "frame/result_code.h"

namespace kestrune::privatedisk {

// Creates the folder in the documents folder, hides it and writes its
// record ("path", "driver" = "none") into "mount.ini" of the current
// directory. An existing folder is kept as it is; its record is reset.
[[nodiscard]] ResultCode CreateMountPath(int index);

// Writes the letter text into "PrivateDisk" and "PrivateDisk_Default" of
// the options file (full path).
[[nodiscard]] ResultCode InitOptionPrivateDrive(int index, const char* text, const std::wstring& file);

// The first character of the folder's option in the section of the host's
// "options.ini" into *letter (a space when there is none); refused for a bad
// index or an absent letter.
[[nodiscard]] ResultCode ReadOption(int index, char* letter, const char* section, ResultCode refused);
// The first character of the text (all that is ever read back) as the
// folder's "PrivateDisk" option; "" stores an empty entry, null removes it.
// A text holding a control character is refused and nothing is written: a
// line break would start keys and sections of its own in options.ini.
[[nodiscard]] ResultCode WriteOption(int index, const char* text);

}  // namespace kestrune::privatedisk
