// The per-user data protection of the system around the account texts: only
// the same user on the same machine (or the user's roaming profile) can open
// what was protected.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::settings {

// The protection's blob for text, for the current user, without any UI.
// False when the system refuses.
[[nodiscard]] bool ProtectAccountText(std::string_view text, std::string* blob);

// The bytes a blob protects. False when it cannot be opened here (another
// user's, another machine's, damaged, not a blob at all).
[[nodiscard]] bool UnprotectAccountBlob(std::string_view blob, std::string* plain);

// How a value's text is protected; the tests put a failing one in its place.
using ProtectFn = bool (*)(std::string_view text, std::string* blob);

}  // namespace kestrune::settings
