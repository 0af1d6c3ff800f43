#include "frame/profile_file.h"

#include <windows.h>

#include <vector>

namespace kestrune::frame {

std::wstring ReadProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                             const wchar_t* defaultText, std::size_t capacity) {
    const wchar_t* fallback = defaultText != nullptr ? defaultText : L"";
    // Without a folder the platform would look for the bare name in the
    // Windows folder: nothing is read from there.
    if (file.empty() || capacity == 0) return fallback;
    std::vector<wchar_t> buffer(capacity, L'\0');
    const DWORD read = ::GetPrivateProfileStringW(section, key, fallback, buffer.data(),
                                                  static_cast<DWORD>(capacity), file.c_str());
    return std::wstring(buffer.data(), read);
}

bool WriteProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                      const std::wstring& value) {
    if (file.empty()) return false;
    return ::WritePrivateProfileStringW(section, key, value.c_str(), file.c_str()) != FALSE;
}

bool RemoveProfileKey(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    if (file.empty()) return false;
    return ::WritePrivateProfileStringW(section, key, nullptr, file.c_str()) != FALSE;
}

}  // namespace kestrune::frame
