#include "tests/support/child_process.h"

#include "frame/win_handle.h"

#include <tlhelp32.h>

#include <cstdlib>
#include <functional>

#include "tests/support/files.h"
#include "tests/support/wide_files.h"

namespace kt {

std::string QuoteArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote.
        if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& cwd,
                       DWORD timeoutMs) {
    std::string commandLine = QuoteArgument(program);
    for (const std::string& argument : arguments) commandLine += " " + QuoteArgument(argument);
    return RunCommandLine("", commandLine, cwd, timeoutMs);
}

ChildResult RunCommandLine(const std::string& program, const std::string& commandLine, const std::string& cwd,
                           DWORD timeoutMs) {
    // What CreateProcessA would do with the texts.
    return RunCommandLine(Wide(program), Wide(commandLine), Wide(cwd), timeoutMs);
}

ChildResult RunCommandLine(const std::wstring& program, const std::wstring& commandLine, const std::wstring& cwd,
                           DWORD timeoutMs) {
    ChildResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!::CreatePipe(&read, &write, &inherit, 0)) return result;
    const kestrune::UniqueKernelHandle readEnd(read);
    kestrune::UniqueKernelHandle writeEnd(write);
    ::SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    const kestrune::UniqueFile nul(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                 OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.get();
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    kestrune::UniqueProcessInformation process;
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    result.started = ::CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, cwd.empty() ? nullptr : cwd.c_str(), &startup, process.put()) != 0;
    writeEnd.reset();  // the child's copy is the only writer left
    if (!result.started) return result;
    result.processId = ::GetProcessId(process.process());

    // Read while the child runs, so that a full pipe never holds it up.
    const auto drain = [&] {
        DWORD available = 0;
        bool read = false;
        while (::PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr) && available != 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!::ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) break;
            result.output.append(buffer, got);
            read = true;
        }
        return read;
    };
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (drain()) continue;
        const DWORD wait = ::WaitForSingleObject(process.process(), 20);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_FAILED) break;
        if (::GetTickCount() - start > timeoutMs) {
            result.timedOut = true;
            ::TerminateProcess(process.process(), 999);
            ::WaitForSingleObject(process.process(), 5000);
            break;
        }
    }
    (void)drain();  // what is still in the pipe once the child ended
    ::GetExitCodeProcess(process.process(), &result.exitCode);
    return result;
}

std::wstring UnixCommandLine(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::wstring();
    // Wine starts a Linux executable given by its Z: path.
    std::string commandLine = "Z:" + argv[0];
    for (char& c : commandLine) {
        if (c == '/') c = '\\';
    }
    for (std::size_t i = 1; i < argv.size(); ++i) commandLine += " " + QuoteArgument(argv[i]);
    // Linux arguments are bytes, its paths UTF-8: decoded as such, they
    // reach the program as they were.
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()),
                                            nullptr, 0);
    std::wstring line(static_cast<std::size_t>(units), L'\0');
    if (units > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, commandLine.data(), static_cast<int>(commandLine.size()), &line[0], units);
    }
    return line;
}

bool StartUnix(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // The handle Wine gives back cannot be waited on, so callers look for
    // the effect instead.
    std::wstring commandLine = UnixCommandLine(argv);
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    kestrune::UniqueProcessInformation process;
    return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            process.put()) != FALSE;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

int RunUnixShell(const std::string& script, DWORD timeoutMs, const std::string& statusFolder) {
    static int runs = 0;
    std::string folder = statusFolder;
    if (folder.empty()) {
        char temp[MAX_PATH] = {};
        if (::GetTempPathA(MAX_PATH, temp) == 0) return -1;
        folder = temp;
    }
    if (folder.back() != '\\') folder += '\\';
    const std::string name = "kt-shell-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++runs);
    const std::string status = folder + name;
    const std::string unixFolder = UnixPath(folder);
    if (unixFolder.empty()) return -1;
    const std::string unixStatus = unixFolder + (unixFolder.back() == '/' ? "" : "/") + name;
    // The status goes in under its final name whole, by a rename.
    const std::string line = "( " + script + " ) >/dev/null 2>&1; echo $? > " + ShellQuote(unixStatus + ".part") +
                             " && mv " + ShellQuote(unixStatus + ".part") + " " + ShellQuote(unixStatus);
    if (!StartUnix({"/bin/sh", "-c", line})) return -1;
    if (!WaitUntil([&] { return FileExists(status); }, timeoutMs)) return -1;
    const std::string text = ReadFileOrEmpty(status);
    ::DeleteFileA(status.c_str());
    return text.empty() ? -1 : std::atoi(text.c_str());
}

bool SetFirstReportScript(const std::string& script, const std::string& doneFile) {
    if (script.empty()) {
        ::SetEnvironmentVariableW(L"KT_AT_FIRST_REPORT", nullptr);
        ::SetEnvironmentVariableW(L"KT_AT_FIRST_REPORT_DONE", nullptr);
        return true;
    }
    const std::size_t slash = doneFile.find_last_of('\\');
    if (slash == std::string::npos) return false;
    const std::string unixFolder = UnixPath(doneFile.substr(0, slash));
    if (unixFolder.empty()) return false;
    const std::string unixDone = unixFolder + "/" + doneFile.substr(slash + 1);
    const std::wstring line = UnixCommandLine(
        {"/bin/sh", "-c", "( " + script + " ) >/dev/null 2>&1; touch " + ShellQuote(unixDone)});
    ::DeleteFileA(doneFile.c_str());
    return ::SetEnvironmentVariableW(L"KT_AT_FIRST_REPORT", line.c_str()) &&
           ::SetEnvironmentVariableW(L"KT_AT_FIRST_REPORT_DONE", Wide(doneFile).c_str());
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        ::Sleep(10);
    }
    return true;
}

bool MakeDirectoryLink(const std::string& link, const std::string& target) {
    const std::string unixLink = UnixPath(link);
    const std::string unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return false;
    if (!StartUnix({"/bin/ln", "-s", unixTarget, unixLink})) return false;
    return WaitUntil([&] { return Attributes(link) != INVALID_FILE_ATTRIBUTES; });
}

bool ProcessRunning(const std::string& imageName) {
    const kestrune::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more && !found;
         more = ::Process32Next(snapshot.get(), &entry)) {
        found = ::lstrcmpiA(entry.szExeFile, imageName.c_str()) == 0;
    }
    return found;
}

}  // namespace kt
