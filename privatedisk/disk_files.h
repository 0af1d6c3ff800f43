// The files and folders the private disk reads and writes, through the
// platform's profile functions and the shell's special folders. Files are
// found in wide form, so a host, temporary or application-data folder of any
// name holds them; only what is handed on as ANSI text (to the hiding
// library and on command lines) must be spelled exactly in the code page.
// No value is cached: every call reads the current state.
#pragma once

#include <optional>
#include <string>

namespace kestrune::privatedisk {

// One of the library's own ASCII names (a file, section or key) in wide form.
std::wstring WideName(const char* name);

// Only a full path names a profile file here: a bare or relative name would
// be taken from the Windows folder or the current directory.
[[nodiscard]] bool IsFullFile(const std::wstring& file);

// GetPrivateProfileString into a buffer of capacity characters (so at most
// capacity - 1 survive), wide.
std::wstring ReadProfileValue(const std::wstring& file, const char* section, const char* key,
                              const char* defaultText, unsigned capacity = 260);
// The same in the host's code page (for display: a character it lacks reads
// as "?"), at most capacity - 1 bytes.
std::string ReadProfileText(const std::wstring& file, const char* section, const char* key, const char* defaultText,
                            unsigned capacity = 260);

// WritePrivateProfileString of a text in the host's code page; a null value
// removes the key. False when it could not be written, also for a file that
// is not named by a full path (it would land in the Windows or the current
// folder).
[[nodiscard]] bool WriteProfileText(const std::wstring& file, const char* section, const char* key,
                                    const char* value) noexcept;

// "mount.ini" and "options.ini" beside the host program; "" when the host's
// folder is unknown.
std::wstring HostMountFile();
std::wstring HostOptionsFile();

// A file of the current directory; "" when there is none.
std::wstring CurrentDirectoryFile(const char* name);

// The user's documents folder: asked without creating it, then once more
// with creation allowed. Spelled exactly in the code page (the private
// folders are handed on as ANSI text), else none.
[[nodiscard]] std::optional<std::string> DocumentsFolder();
// The roaming application-data folder, creation allowed.
[[nodiscard]] std::optional<std::wstring> RoamingAppDataFolder();
// The process's current directory (capacity 260) spelled exactly in the
// code page; empty when it does not fit or cannot be spelled.
std::string CurrentDirectory();
// GetSystemDirectory (capacity 256), spelled exactly; "" otherwise.
std::string SystemFolder();

[[nodiscard]] bool IsExistingFolder(const std::string& path) noexcept;

// Makes the name in the folder (a place other programs of the user write to)
// ready to be written as the folder's own file: a link or any other entry
// than the folder's own file is removed as itself, never followed. False
// when something other than the folder's own file is still there.
[[nodiscard]] bool OwnFileOrNothingAt(const std::wstring& folder, const std::wstring& name) noexcept;

}  // namespace kestrune::privatedisk
