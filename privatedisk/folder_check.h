// Whether a recorded private-folder path may be acted on: hidden, revealed,
// created or mapped to a drive.
#pragma once

#include <optional>
#include <string>

namespace kestrune::privatedisk {

// The path in the code page's exact spelling (as the hiding library and the
// command lines take it) when it is a plain full path (IsPlainFolderPath)
// of at most 259 bytes in that spelling, and neither a volume root nor one
// of the folders the system and the user keep (the profile, the Windows and
// system folders, the temporary folder, the user's and the common special
// folders such as Desktop and Documents) nor a folder that holds one of
// them, nor a folder inside the Windows folder or a program files folder (as
// written, or where a link on the way leads); compared by what they are,
// not by their spelling. nullopt otherwise:
// the private disk then acts on nothing.
[[nodiscard]] std::optional<std::string> UsableFolderPath(const std::wstring& recorded);

// "path" of the section of a mount file, read with room to see a value
// longer than 259 characters (which is never cut to another folder), when
// UsableFolderPath takes it.
[[nodiscard]] std::optional<std::string> RecordedFolderPath(const std::wstring& mountFile, const char* section);

}  // namespace kestrune::privatedisk
