// The Chrome cleaners behind Google_Delete_History, on the "Default" profile
// of the user's local application data. Nothing is traced. The history
// cleaner also clears the browsing rows of the profile's "History" database
// (through the SQLite library beside the host, when it is there).
#pragma once

#include <cstdint>

namespace kestrune::browsers {

[[nodiscard]] std::uint32_t ClearChromeCache();
[[nodiscard]] std::uint32_t ClearChromeHistory();

}  // namespace kestrune::browsers
