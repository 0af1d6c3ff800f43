// Profile (ini) files, read and written with the platform's profile
// functions in wide form, so that a file below a folder of any name is
// found. No value is cached: each call reads what the file holds now.
#pragma once

#include <cstddef>
#include <string>

namespace kestrune::frame {

// The value of key in section, at most capacity - 1 characters as the
// platform's read gives them (a longer value is cut there); defaultText when
// it is missing. An empty file path, and one the platform's profile
// functions cannot name exactly (260 characters or more, a name with a
// trailing dot), reads nothing and gives the default.
std::wstring ReadProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                             const wchar_t* defaultText, std::size_t capacity);

// Writes (creating the file when it does not exist). False when it could not
// be written, also for a file path the profile functions cannot name.
[[nodiscard]] bool WriteProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                                    const std::wstring& value);

// Removes the key from its section. False when the file could not be
// written.
[[nodiscard]] bool RemoveProfileKey(const std::wstring& file, const wchar_t* section, const wchar_t* key);

// "options.ini" beside the host program: the wipe's pass counts and the
// private disk's letters. A value is read into a host-sized buffer (259
// characters at most).
inline constexpr wchar_t kHostOptionsFileName[] = L"options.ini";
std::wstring ReadHostOption(const wchar_t* section, const wchar_t* key, const wchar_t* defaultText);
[[nodiscard]] bool WriteHostOption(const wchar_t* section, const wchar_t* key, const std::wstring& value);

}  // namespace kestrune::frame
