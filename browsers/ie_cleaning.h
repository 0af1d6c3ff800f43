// The Internet Explorer cleaners behind IE_Delete_History and the exports of
// the same names. Failures are the thread's last Win32 error.
#pragma once

#include <cstdint>
#include <string>

#include "kestrune.h"

namespace kestrune::browsers {

// The worker of the temporary internet files cleaner: every entry of the
// folder (its full path, extended-length form); empty: the user's temporary
// internet files folder, which is never cleaned at a drive or share root.
// Stops at the next entry once a cancel is requested. 0, or the last error
// when the folder cannot be found or listed.
[[nodiscard]] std::uint32_t DeleteTempInternetTree(const std::wstring& folder);

[[nodiscard]] std::uint32_t DeleteInternetTmpFiles();
[[nodiscard]] std::uint32_t DeleteInternetHistory();
[[nodiscard]] std::uint32_t ScanInternetCookies(ScanCallback callback);
[[nodiscard]] std::uint32_t DeleteInternetCookies();
// The result of the recursive key deletion, 0 or a Win32 error.
[[nodiscard]] std::uint32_t DeleteInternetTypedUrls();

}  // namespace kestrune::browsers
