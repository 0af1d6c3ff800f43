// The stored forms of the account values. Two forms share the values:
//  - protected: the tag below, then the blob of the system's per-user data
//    protection that holds the text (what this library writes);
//  - complemented: the text's bytes complemented (InvertText) and one 0x00
//    (what earlier versions wrote; still read).
// Pure code: the protection itself is done by the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune::settings {

// Every account text fits a 260-byte host buffer with its terminator.
inline constexpr std::size_t kAccountTextMax = 259;

// A read of a complemented value asks for at most this many bytes; a longer
// value is unreadable and counts as missing.
inline constexpr std::size_t kComplementedReadLimit = 260;

// Starts every protected value. The leading 0x00 cannot begin a complemented
// value of more than one byte (the complement of a text holds no 0x00 before
// its end), so the forms never mix up; and an earlier version reading a
// protected value sees an empty text, never garbage.
inline constexpr std::string_view kProtectedTag{"\0KA1", 4};

enum class StoredForm { kComplemented, kProtected };

// The encoding of earlier versions, its own inverse: the text (at most 259
// bytes of it, up to its first NUL) with every byte b replaced by 255 - b. A
// byte 0xFF becomes 0x00 and so ends the text there.
std::string InvertText(std::string_view text);

// The bytes of a complemented value: InvertText(text) and one 0x00.
std::string ComplementedValue(std::string_view text);

// The text a host gets back after storing text, whatever the form: cut
// before its first 0xFF (or NUL), as the complemented form always cut it.
std::string_view StoredText(std::string_view text);

// False for a text that does not fit a host buffer (longer than 259 bytes).
[[nodiscard]] bool FitsAccountText(const char* text);

StoredForm FormOfStoredValue(std::string_view bytes);

// A protected value: the tag and the protection's blob.
std::string ProtectedValue(std::string_view blob);
// The blob of a protected value (what follows the tag).
std::string_view ProtectedBlob(std::string_view bytes);

// The text of a complemented value as read from the registry: decoded up to
// its first 0x00 (at most 259 bytes); nullopt when the value is longer than
// a read of 260 bytes allows.
[[nodiscard]] std::optional<std::string> DecodeComplementedValue(std::string_view bytes);

// The text that a protected blob gave back, up to its first NUL; nullopt when
// it would not fit a host buffer.
[[nodiscard]] std::optional<std::string> AcceptProtectedText(std::string_view plain);

}  // namespace kestrune::settings
