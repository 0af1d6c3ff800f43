// The Chrome cleaners behind Google_Delete_History, on the "Default" profile
// of the user's local application data. Nothing is traced.
#pragma once

#include <cstdint>

namespace kestrune::browsers {

std::uint32_t ClearChromeCache();
std::uint32_t ClearChromeHistory();

}  // namespace kestrune::browsers
