// The drive letters in use: asked of the drive helper on NT 6 and later (it
// runs without elevation, where the user's drive mappings are), taken from
// the platform's list on older systems.
#pragma once

#include <string>
#include <vector>

#include "frame/result_code.h"

namespace kestrune::privatedisk {

enum class DriveQuery { kAnswered, kNotStarted, kNoAnswer };

// Full name of "EnumDrives.ini" in the user's temporary folder, in wide
// form (the drive helper finds the same one); "" when there is no temporary
// folder: the file is never made in the current directory.
std::wstring EnumDrivesFile();

// Asks "OmbrelHelp.exe" of the folder (ending in a backslash) through the
// launcher of the same folder. letters: UsedLetters when answered.
DriveQuery QueryUsedDrives(const std::string& folder, std::string* letters);

// The drive roots the platform reports to this process.
std::vector<std::string> ListSystemDrives();

// out: at least 27 bytes. folder: where the sibling programs are looked
// for; null or empty for the host program's folder.
[[nodiscard]] ResultCode GetUsingDriveIn(char* out, const char* folder);
// Always 0; out gets the free letters. When the query failed, the letters
// the system lists for this process count as in use: a drive that exists
// is never offered.
[[nodiscard]] ResultCode GetUnUseDriveIn(char* out, const char* folder);

// GetUnUseDriveIn for the sibling programs of exactly this folder, as
// installation names its current directory: "" (a folder the code page
// cannot spell) starts nothing, and the query counts as failed.
void FreeLettersBeside(char* out, const std::string& folder);

// The same for the sibling programs of the host program's folder, with the
// codes of GetUsingDrive; HostFreeLetters always fills out.
[[nodiscard]] ResultCode HostUsedLetters(char* out);
void HostFreeLetters(char* out);

}  // namespace kestrune::privatedisk
