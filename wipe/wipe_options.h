// The wipe's pass counts, stored in the host's options file: "Wipe" for the
// file wipes, "Clean" for the free-space wipe, section "SecureDelete".
#pragma once

namespace kestrune::wipe {

inline constexpr wchar_t kWipeCountKey[] = L"Wipe";
inline constexpr wchar_t kFreeSpaceCountKey[] = L"Clean";

// The stored count (7 when none is stored or it cannot be read).
int ReadPassCount(const wchar_t* key) noexcept;
// False when the file could not be written.
[[nodiscard]] bool WritePassCount(const wchar_t* key, int count) noexcept;

}  // namespace kestrune::wipe
