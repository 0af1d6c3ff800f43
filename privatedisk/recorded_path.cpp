#include "privatedisk/recorded_path.h"

#include <cstddef>

namespace kestrune::privatedisk {
namespace {

constexpr std::size_t kMaxPathLength = 259;

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with the superscript digits),
// CONIN$ and CONOUT$ name devices in any folder, with any extension.
bool IsDeviceName(std::wstring_view name) {
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (EqualsIgnoringCase(name, device)) return true;
    }
    if (name.size() != 4) return false;
    const std::wstring_view stem = name.substr(0, 3);
    if (!EqualsIgnoringCase(stem, L"COM") && !EqualsIgnoringCase(stem, L"LPT")) return false;
    const wchar_t digit = name[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

bool IsPlainName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    for (const wchar_t c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        if (std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) return false;
    }
    if (name.back() == L'.' || name.back() == L' ') return false;
    return !IsDeviceName(name);
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

bool IsPlainFolderPath(std::wstring_view path) {
    if (path.empty() || path.size() > kMaxPathLength) return false;
    std::wstring_view names;
    std::size_t rootNames = 0;  // names that belong to the root (server and share)
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && path[2] == L'\\') {
        names = path.substr(3);
    } else if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        names = path.substr(2);
        rootNames = 2;
    } else {
        return false;
    }
    std::size_t count = 0;
    while (true) {
        const std::size_t end = names.find(L'\\');
        if (!IsPlainName(names.substr(0, end))) return false;
        ++count;
        if (end == std::wstring_view::npos) break;
        names.remove_prefix(end + 1);
    }
    // At least one folder below the root.
    return count > rootNames;
}

}  // namespace kestrune::privatedisk
