// How the sibling programs (windowless, started hidden) tell a person what
// went wrong: on the standard error handle they were given, else on the
// console of the program that started them, and always to the debugger
// output.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune::privatedisk {

inline void ReportProblem(const std::string& text) {
    ::OutputDebugStringA(text.c_str());
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE console = INVALID_HANDLE_VALUE;
    if ((error == nullptr || error == INVALID_HANDLE_VALUE) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        console = ::CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
        error = console;
    }
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    const std::string line = text + "\r\n";
    DWORD written = 0;
    (void)::WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
}

}  // namespace kestrune::privatedisk
