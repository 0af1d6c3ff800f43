#include "wipe/engine_text.h"

namespace kestrune::wipe {

std::size_t NamePartStart(std::wstring_view path) noexcept {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring_view::npos) return separator + 1;
    // "C:name" lies in the current folder of drive C.
    if (path.size() >= 2 && path[1] == L':') return 2;
    return 0;
}

void ObscureName(std::wstring* path, wchar_t letter) noexcept {
    std::wstring& working = *path;
    for (std::size_t i = NamePartStart(working); i < working.size(); ++i) {
        if (working[i] != L'.') working[i] = letter;
    }
}

std::wstring ObscuredName(std::wstring_view path, wchar_t letter) {
    std::wstring working(path);
    ObscureName(&working, letter);
    return working;
}

bool IsLetterRun(std::wstring_view name) noexcept {
    wchar_t letter = 0;
    for (wchar_t c : name) {
        if (c == L'.') continue;
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c < L'A' || c > L'Z' || (letter != 0 && c != letter)) return false;
        letter = c;
    }
    return letter != 0;
}

bool SortsAfterLetterRuns(std::wstring_view name) noexcept {
    for (wchar_t c : name) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c != L'Z') return c > L'Z';
    }
    return false;
}

int ProgressPercent(std::uint64_t done, std::uint64_t last) noexcept {
    if (last == 0) return 100;
    return static_cast<int>(done * 100 / last);
}

}  // namespace kestrune::wipe
