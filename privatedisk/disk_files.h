// The files and folders the private disk reads and writes, through the
// platform's profile functions and the shell's special folders. No value is
// cached: every call reads the current state.
#pragma once

#include <optional>
#include <string>

namespace kestrune::privatedisk {

// GetPrivateProfileString into a buffer of capacity bytes (so at most
// capacity - 1 characters survive).
std::string ReadProfileText(const std::string& file, const char* section, const char* key, const char* defaultText,
                            unsigned capacity = 260);

// WritePrivateProfileString; a null value removes the key.
[[nodiscard]] bool WriteProfileText(const std::string& file, const char* section, const char* key, const char* value) noexcept;

// "mount.ini" and "options.ini" beside the host program.
std::string HostMountFile();
std::string HostOptionsFile();

// The user's documents folder: asked without creating it, then once more
// with creation allowed.
[[nodiscard]] std::optional<std::string> DocumentsFolder();
// The roaming application-data folder, creation allowed.
[[nodiscard]] std::optional<std::string> RoamingAppDataFolder();
// The process's current directory (capacity 260); empty when it does not fit.
std::string CurrentDirectory();
// GetSystemDirectory (capacity 256).
std::string SystemFolder();
// GetTempPath (capacity 260), ending in a backslash.
std::string TemporaryFolder();

[[nodiscard]] bool IsExistingFolder(const std::string& path) noexcept;

}  // namespace kestrune::privatedisk
