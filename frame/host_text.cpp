#include "frame/host_text.h"

#include <windows.h>

#include <cstring>

#include "frame/wide_path.h"

namespace kestrune::frame {
namespace {

std::string Narrow(UINT codePage, DWORD flags, std::wstring_view text, bool noBestFit) {
    if (text.empty()) return std::string();
    const int length = static_cast<int>(text.size());
    const char* defaultChar = noBestFit ? "?" : nullptr;
    const int bytes = ::WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, defaultChar, nullptr);
    if (bytes <= 0) return std::string();
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(codePage, flags, text.data(), length, &narrow[0], bytes, defaultChar, nullptr);
    return narrow;
}

}  // namespace

bool WideFromHost(std::string_view text, std::wstring* wide) {
    wide->clear();
    if (text.empty()) return true;
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (units <= 0) return false;
    wide->resize(static_cast<std::size_t>(units));
    return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, &(*wide)[0], units) == units;
}

std::string HostTextOf(std::wstring_view text) { return Narrow(CP_ACP, WC_NO_BEST_FIT_CHARS, text, true); }

bool ExactHostText(std::wstring_view text, std::string* narrow) {
    *narrow = HostTextOf(text);
    std::wstring back;
    return WideFromHost(*narrow, &back) && back == text;
}

bool CopyToHost(char* dest, std::size_t size, std::wstring_view text) noexcept {
    if (dest == nullptr || size == 0) return false;
    try {
        const std::string narrow = HostTextOf(text);
        std::size_t n = narrow.size() < size ? narrow.size() : size - 1;
        if (n < narrow.size()) {
            // Cut before a character, never inside a double-byte one.
            std::size_t boundary = 0;
            for (std::size_t i = 0; i < n;) {
                const std::size_t step = ::IsDBCSLeadByte(static_cast<BYTE>(narrow[i])) ? 2 : 1;
                if (i + step > n) break;
                i += step;
                boundary = i;
            }
            n = boundary;
        }
        if (n != 0) std::memcpy(dest, narrow.data(), n);
        dest[n] = '\0';
        return n == narrow.size();
    } catch (...) {
        dest[0] = '\0';
        return false;
    }
}

std::string HostPathText(std::wstring_view path) { return HostTextOf(DisplayPath(path)); }

std::string Utf8Of(std::wstring_view text) { return Narrow(CP_UTF8, 0, text, false); }

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, &wide[0], units);
    return wide;
}

}  // namespace kestrune::frame
