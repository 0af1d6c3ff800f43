// The five private folders, their records in "mount.ini" and their options
// in "options.ini".
#pragma once

namespace kestrune::privatedisk {

struct PrivateFolder {
    const char* key;          // file name, section of mount.ini, key of both option sections
    const char* displayName;  // the label its drive gets
};

inline constexpr int kPrivateFolderCount = 5;

// The folder of an index from 0 to 4, or null for any other index.
const PrivateFolder* FindPrivateFolder(int index) noexcept;

inline constexpr char kMountFileName[] = "mount.ini";
inline constexpr char kPathKey[] = "path";
inline constexpr char kDriverKey[] = "driver";
inline constexpr char kNotMapped[] = "none";

inline constexpr char kOptionsFileName[] = "options.ini";
inline constexpr char kOptionSection[] = "PrivateDisk";
inline constexpr char kDefaultOptionSection[] = "PrivateDisk_Default";

}  // namespace kestrune::privatedisk
