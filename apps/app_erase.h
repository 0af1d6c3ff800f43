// Erasing what one definition file names: every registry entry first, then
// every file and folder entry, each pass in the order of its numbers. The
// file is read again entry by entry, so its current contents count.
#pragma once

#include <string>
#include <vector>

namespace kestrune::apps {

void EraseDefinition(const char* definitionPath) noexcept;

// Section "Registry", Reg0, Reg1, ... up to the first missing number.
void EraseRegistryEntries(const char* definitionPath) noexcept;

// Section "File/Folder", File0, File1, ... up to the first missing number.
void EraseFileEntries(const char* definitionPath) noexcept;

// The folders the six macros stand for, as far as the system has them.
std::vector<std::string> MacroFolders();

// The full search pattern ("...\*.*") with which a "Folder" entry empties
// its location (macro already expanded). False when the location must be
// left alone: empty, a drive or share root, one of the macro folders or a
// folder that holds one (also when reached through ".." or from a relative
// path), a link, or a pattern that does not fit a path buffer.
bool FolderEntryPattern(const std::string& location, std::string* pattern);

// Deletes the files directly in the folder of pattern whose names match it,
// attributes unchanged (a read-only file stays). Folders, and links to
// folders, are not touched.
void DeleteMatchingFiles(const std::string& pattern) noexcept;

}  // namespace kestrune::apps
