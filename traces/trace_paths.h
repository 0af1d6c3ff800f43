// The fixed places of the current user's traces, and the pure decisions the
// cleaners make about the temporary folder.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestrune::traces {

// Keys below HKEY_CURRENT_USER, written as the cleaners pass them (the
// registry compares them without regard to case).
inline constexpr char kRunMruKey[] = "software\\microsoft\\windows\\currentversion\\explorer\\runmru";
inline constexpr char kContainingTextMruKey[] =
    "software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\"
    "ContainingTextMRU";
inline constexpr char kFilesNamedMruKey[] =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}\\FilesNamedMRU";
inline constexpr char kOpenSaveMruKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
inline constexpr char kPaintRecentKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";
inline constexpr char kWordPadRecentKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\WordPad\\Recent File List";
inline constexpr char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
// The path every typed-address record carries.
inline constexpr char kTypedUrlsRecordPath[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs";

// The values of the run list that go, in the order they are deleted: "a" to
// "z", then "MRUList".
std::array<std::string, 27> RunMruValueNames();

// Entry path of a walk: the folder part of the level's pattern followed by
// the entry's name, in a 260-byte buffer. False when it would not fit (the
// entry is then passed over).
[[nodiscard]] bool BuildEntryPath(std::string_view folderPart, const char* name, char (&out)[260]);
// The pattern that walks a folder entry: its path followed by "\*.*".
// False when it would not fit.
[[nodiscard]] bool BuildSubPattern(const char (&entryPath)[260], char (&out)[260]);

// UserPath.ini beside the host program: section "Path", key "TEMP".
inline constexpr char kUserPathFile[] = "UserPath.ini";
inline constexpr char kUserPathSection[] = "Path";
inline constexpr char kUserPathKey[] = "TEMP";

// The search pattern that cleans a temporary folder: the folder, a backslash
// unless it ends in one, and "*.*". Empty when the folder is empty or the
// pattern would not fit a 260-byte path buffer.
std::string TempFolderPattern(std::string_view folder);

// True when the folder text names the root of a drive ("C:", "C:\", "\"),
// of a share ("\\server\share"), a bare server, or a device path that is no
// plain drive or share path ("\\?\Volume{...}"), after "." and ".." and
// empty components are resolved as the platform resolves them. Forward
// slashes count as backslashes. A relative text ("temp", "C:temp", "..")
// depends on the current directory: callers check its full path too.
[[nodiscard]] bool IsDriveOrShareRoot(std::string_view folder);

// True when the folder text is a full path that does not depend on the
// current directory: "X:\..." (or "X:/..."), or a share or device path
// starting with two backslashes (or slashes). "temp", ".", "C:temp" and
// "\temp" are not.
[[nodiscard]] bool IsFullFolderPath(std::string_view folder);

// True when both texts name the same folder: equal without regard to ASCII
// case, once trailing backslashes (and forward slashes) are set aside.
[[nodiscard]] bool IsSameFolder(std::string_view a, std::string_view b);

}  // namespace kestrune::traces
