#include "frame/system_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace kestrune::frame {
namespace {

// A function that gives its answer's length, or the size it needs.
template <typename Fn>
std::wstring Ask(Fn fn) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = fn(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(static_cast<std::size_t>(length) + 1);
    }
    return std::wstring();
}

}  // namespace

bool SpecialFolder(int csidl, std::wstring* folder, bool create) {
    wchar_t path[MAX_PATH + 1] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, path, csidl, create ? TRUE : FALSE) || path[0] == L'\0') return false;
    *folder = path;
    while (folder->size() > 3 && folder->back() == L'\\') folder->pop_back();
    return true;
}

std::wstring EnvironmentText(const wchar_t* name) {
    return Ask([&](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name, buffer, size); });
}

std::wstring SystemTempPath() {
    return Ask([](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); });
}

std::wstring WindowsFolder() {
    return Ask([](wchar_t* buffer, DWORD size) { return static_cast<DWORD>(::GetWindowsDirectoryW(buffer, size)); });
}

std::wstring SystemFolder() {
    return Ask([](wchar_t* buffer, DWORD size) { return static_cast<DWORD>(::GetSystemDirectoryW(buffer, size)); });
}

std::wstring CurrentFolder() {
    return Ask([](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
}

}  // namespace kestrune::frame
