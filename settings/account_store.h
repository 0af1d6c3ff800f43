// The account values of the product in the current user's registry: the
// user name, password and e-mail address, stored protected and read in both
// stored forms.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "frame/result_code.h"
#include "settings/account_protection.h"

namespace kestrune::settings {

inline constexpr char kAccountKey[] = "software\\Quenfold\\configure";  // under HKEY_CURRENT_USER
inline constexpr char kUserValue[] = "datU";
inline constexpr char kPasswordValue[] = "datP";
inline constexpr char kEmailValue[] = "datE";
inline constexpr char kStatusValue[] = "Status";  // not used here, deleted with the others

// What one read takes in: enough for the protected form of any text that
// fits a host buffer (a 259-byte text gives about 430 bytes under Wine and
// about 520 on Windows). A longer value is unreadable.
inline constexpr DWORD kAccountReadCapacity = 2048;

// The text of a value, in whichever form it is stored; nullopt when it is
// missing or cannot be read (too long, damaged, protected for someone else).
// A value read in the complemented form is stored again protected.
[[nodiscard]] std::optional<std::string> ReadAccountValue(const char* valueName);

enum class WriteResult { kWritten, kNoKey, kNotWritten };

// Creates the account key if needed and stores text protected, as REG_BINARY.
// text: at most 259 bytes; it is cut before its first 0xFF.
WriteResult WriteAccountValue(const char* valueName, const char* text, ProtectFn protect);

// The exports' work, with the protection to use.
[[nodiscard]] ResultCode SetUserPwWith(const char* userName, const char* password, ProtectFn protect);
[[nodiscard]] ResultCode SetUserEmailWith(const char* address, ProtectFn protect);

}  // namespace kestrune::settings
