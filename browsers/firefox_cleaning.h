// The Firefox cleaners behind Firefox_Delete_History. The roaming profiles
// folder holds the databases and the download list, the local one the cache
// and the page thumbnails. Failures show only as trace lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrune::browsers {

// The first folder, in listing order, directly inside profilesFolder whose
// name holds ".default"; its path ends with a backslash. Empty when there is
// none. (A link is never taken as a profile.)
std::wstring FindDefaultProfile(const std::wstring& profilesFolder);
// Every such folder, in listing order. Firefox makes two on its first start
// (an empty "….default" and the "….default-esr" or "….default-release" it
// uses), and the history goes from each.
std::vector<std::wstring> FindDefaultProfiles(const std::wstring& profilesFolder);

[[nodiscard]] std::uint32_t ClearFirefoxCache();
[[nodiscard]] std::uint32_t ClearFirefoxHistory();
// Deletes one file of every default profile, in listing order; a database
// (".sqlite") with its "-wal" and "-shm".
[[nodiscard]] std::uint32_t DeleteFirefoxProfileFile(const wchar_t* fileName);

}  // namespace kestrune::browsers
