#include "frame/profile_file.h"

#include <windows.h>

#include <vector>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/wide_path.h"

namespace kestrune::frame {
namespace {

// The name the profile functions are given. They take a path in the
// platform's short form only (Wine reads another file's values for a longer
// one, and drops a trailing dot of a name): a file that cannot be named so
// exactly is not read from or written to at all.
std::wstring ProfileName(const std::wstring& file) {
    if (file.empty()) return std::wstring();
    const std::wstring full = FullPathOf(file);
    const std::wstring shown = DisplayPath(full);
    if (full.empty() || shown.size() >= MAX_PATH || PlatformFullPath(shown) != shown) return std::wstring();
    return shown;
}

}  // namespace

std::wstring ReadProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                             const wchar_t* defaultText, std::size_t capacity) {
    const wchar_t* fallback = defaultText != nullptr ? defaultText : L"";
    // Without a folder the platform would look for the bare name in the
    // Windows folder: nothing is read from there.
    const std::wstring name = ProfileName(file);
    if (name.empty() || capacity == 0) return fallback;
    std::vector<wchar_t> buffer(capacity, L'\0');
    const DWORD read = ::GetPrivateProfileStringW(section, key, fallback, buffer.data(),
                                                  static_cast<DWORD>(capacity), name.c_str());
    return std::wstring(buffer.data(), read);
}

bool WriteProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                      const std::wstring& value) {
    const std::wstring name = ProfileName(file);
    if (name.empty()) return false;
    return ::WritePrivateProfileStringW(section, key, value.c_str(), name.c_str()) != FALSE;
}

bool RemoveProfileKey(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    const std::wstring name = ProfileName(file);
    if (name.empty()) return false;
    return ::WritePrivateProfileStringW(section, key, nullptr, name.c_str()) != FALSE;
}

std::wstring ReadHostOption(const wchar_t* section, const wchar_t* key, const wchar_t* defaultText) {
    // No cache: every call reads what the file holds now.
    return ReadProfileText(HostFile(kHostOptionsFileName), section, key, defaultText, kPathBufferSize);
}

bool WriteHostOption(const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    return WriteProfileText(HostFile(kHostOptionsFileName), section, key, value);
}

}  // namespace kestrune::frame
