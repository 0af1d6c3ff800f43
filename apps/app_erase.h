// Erasing what one definition file names: every registry entry first, then
// every file and folder entry, each pass in the order of its numbers. The
// file is read again entry by entry, so its current contents count.
#pragma once

#include <string>
#include <vector>

#include "frame/folder_walk.h"

namespace kestrune::apps {

void EraseDefinition(const std::wstring& definitionPath) noexcept;

// Section "Registry", Reg0, Reg1, ... up to the first missing number.
void EraseRegistryEntries(const std::wstring& definitionPath) noexcept;

// Section "File/Folder", File0, File1, ... up to the first missing number.
void EraseFileEntries(const std::wstring& definitionPath) noexcept;

// The folders the six macros stand for, as far as the system has them
// (full, long, extended-length form).
std::vector<std::wstring> MacroFolders();

// The folder a "Folder" entry empties (macro already expanded), held. False
// when the location must be left alone: empty, not written as a full path,
// a drive, share or volume root, one of the macro folders or a folder that
// holds one, a link or a folder reached through one below a macro folder
// (a macro folder itself is taken as the system gives it, a link or not).
// Folders are compared by what they are, never by how they are spelled:
// short names, "..", slashes, case and trailing dots do not pass.
[[nodiscard]] bool HoldFolderEntryFolder(const std::wstring& location, frame::HeldFolder* folder);

// The folder an "EraseMatch" entry deletes in, held: false for a root, one
// of the macro folders themselves, or a folder reached through a link.
[[nodiscard]] bool HoldMatchFolder(const std::wstring& location, frame::HeldFolder* folder);

// The same, giving the held folder's full path (extended-length form).
[[nodiscard]] bool FolderEntryFolder(const std::wstring& location, std::wstring* folder);
[[nodiscard]] bool MatchEntryFolder(const std::wstring& location, std::wstring* folder);

// Deletes the files directly in the folder whose long names match the
// pattern ("*" its one wildcard), attributes unchanged (a read-only file
// stays). Folders, and links to folders, are not touched; a file link goes
// as a link.
void DeleteMatchingFiles(const frame::HeldFolder& folder, const std::wstring& pattern) noexcept;

}  // namespace kestrune::apps
