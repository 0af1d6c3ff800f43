// One entry of an application definition file, taken apart: its fields, the
// values behind their colons, the folder macro of a location, and the checks
// that keep an entry from reaching what it does not name. No platform call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::apps {

// Splits while the separator occurs at a position greater than 0; the rest
// (also when it starts with the separator) is the last field. "a;;b" gives
// "a" and ";b"; "" gives one empty field.
std::vector<std::string> SplitFields(std::string_view separator, std::string_view text);

// True when the field has a colon, and then value holds the text that begins
// skip characters after its last colon (empty when the field ends first).
[[nodiscard]] bool FieldValue(std::string_view field, std::size_t skip, std::string* value);

// Optional leading blanks and sign, then the leading decimal digits; 0 when
// there are none, the nearest 32-bit value when there are too many.
std::int32_t ParseVersion(std::string_view text);

// Comparison without regard to (ASCII) letter case.
[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b);

enum class RegistryRoot { kCurrentUser, kLocalMachine, kOther };

struct RegistryEntry {
    bool valid = false;  // five fields or more, each of the first five with a colon
    std::vector<std::string> fields;
    RegistryRoot root = RegistryRoot::kOther;
    std::string rootName;  // field 1
    std::string keyPath;   // field 2 (three characters after its colon)
    std::string subkey;    // field 5
    std::string deletePath;  // keyPath, backslash, subkey
    // Both parts name a key. Otherwise the path would be the root key, or the
    // field-2 key itself instead of a subkey of it ("Software" + "\" + "").
    bool namesSubkey = false;
};

RegistryEntry ParseRegistryEntry(std::string_view entry);

struct FolderMacro {
    const char* text;  // "%AppData%"
    int csidl;         // the special folder it stands for
};

// The six macros in the order they are looked for.
inline constexpr FolderMacro kFolderMacros[] = {
    {"%AppData%", 26},       {"%Personal%", 5},       {"%ProgramFiles%", 38},
    {"%Windows%", 36},       {"%CommonAppData%", 35}, {"%LocalAppData%", 28},
};
inline constexpr std::size_t kFolderMacroCount = sizeof kFolderMacros / sizeof kFolderMacros[0];

// The first macro of the table that occurs in the location (letter case
// counts), or null.
const FolderMacro* FindFolderMacro(std::string_view location);

// Every occurrence of the macro replaced by the folder; other macros stay.
std::string ExpandFolderMacro(std::string_view location, const FolderMacro& macro, std::string_view folder);

enum class FileEntryType { kFile, kFolder, kOther };
enum class FileEntryAction { kDelete, kEraseMatch, kOther };

struct FileEntry {
    bool valid = false;  // four fields or more, each of the first four with a colon
    std::vector<std::string> fields;
    std::string location;  // field 1
    std::string typeName;  // field 2
    std::string actionName;  // field 3
    std::string fileName;  // field 4
    FileEntryType type = FileEntryType::kOther;
    FileEntryAction action = FileEntryAction::kOther;
    bool needsMacro = false;  // the location begins with "%"
    const FolderMacro* macro = nullptr;  // the one to expand, when needsMacro
};

FileEntry ParseFileEntry(std::string_view entry);

// A file name of a "delete" entry that stays inside its location: not empty,
// not rooted, and no path step that climbs ("..", also with trailing dots
// or blanks, which the platform strips).
[[nodiscard]] bool NameStaysInFolder(std::string_view name);

// A name pattern of an "EraseMatch" entry: one name, no folder part, that
// does not climb.
[[nodiscard]] bool IsPlainNamePattern(std::string_view pattern);

// A drive or share root ("C:\", "C:", "\\server\share", "\\?\C:\") or an
// empty path.
[[nodiscard]] bool IsRootFolder(std::string_view path);

// folder is the same as one of the given folders or holds one of them
// (letter case and trailing backslashes do not count).
[[nodiscard]] bool HoldsOrIsOneOf(std::string_view folder, const std::vector<std::string>& folders);

// A "Folder" entry's location (full path) that must not be emptied: empty,
// a root, one of the special folders or a folder that holds one.
[[nodiscard]] bool IsProtectedFolderLocation(std::string_view fullLocation, const std::vector<std::string>& specialFolders);

}  // namespace kestrune::apps
