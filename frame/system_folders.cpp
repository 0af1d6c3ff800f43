#include "frame/system_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame/sized_answer.h"

namespace kestrune::frame {

bool SpecialFolder(int csidl, std::wstring* folder, bool create) {
    wchar_t path[MAX_PATH + 1] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, path, csidl, create ? TRUE : FALSE) || path[0] == L'\0') return false;
    *folder = path;
    while (folder->size() > 3 && folder->back() == L'\\') folder->pop_back();
    return true;
}

std::wstring EnvironmentText(const wchar_t* name) {
    return AskWithRoom([&](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name, buffer, size); });
}

std::wstring SystemTempPath() {
    return AskWithRoom([](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); });
}

std::wstring WindowsFolder() {
    return AskWithRoom([](wchar_t* buffer, DWORD size) { return static_cast<DWORD>(::GetWindowsDirectoryW(buffer, size)); });
}

std::wstring SystemFolder() {
    return AskWithRoom([](wchar_t* buffer, DWORD size) { return static_cast<DWORD>(::GetSystemDirectoryW(buffer, size)); });
}

std::wstring CurrentFolder() {
    return AskWithRoom([](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
}

}  // namespace kestrune::frame
