// Running programs for tests: a child with its output captured.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kt {

struct ChildResult {
    bool started = false;
    DWORD exitCode = 0;
    bool timedOut = false;
    DWORD processId = 0;
    std::string output;  // standard output and standard error together
};

// One argument as the C runtime of the child splits it again.
std::string QuoteArgument(const std::string& argument);

// program and arguments are quoted; cwd empty: the caller's directory.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& cwd = "", DWORD timeoutMs = 120000);

// The command line exactly as given; program empty: the first word of the
// line names it. The output is read while the child runs.
ChildResult RunCommandLine(const std::string& program, const std::string& commandLine, const std::string& cwd = "",
                           DWORD timeoutMs = 120000);
// The same in wide form, for programs, lines and folders of any name.
ChildResult RunCommandLine(const std::wstring& program, const std::wstring& commandLine, const std::wstring& cwd = L"",
                           DWORD timeoutMs = 120000);

// Starts a Linux program through Wine's start of native executables
// ({"/bin/ln", "-s", ...}). It cannot be waited on: look for its effect.
bool StartUnix(const std::vector<std::string>& argv);
// The command line StartUnix starts argv with.
std::wstring UnixCommandLine(const std::vector<std::string>& argv);

// A text in single quotes for the Linux shell.
std::string ShellQuote(const std::string& text);

// Runs script with the Linux shell (/bin/sh -c) and waits for its end,
// which it marks by writing its status to a file of its own last (in
// statusFolder, by default the temporary folder): the script's exit status,
// or -1 when it did not start or end in time.
int RunUnixShell(const std::string& script, DWORD timeoutMs = 30000, const std::string& statusFolder = "");

// For kt_host's "@first" callback, through this process's environment (a
// host started later inherits it): the Linux shell script it runs at its
// first call, and the file (a Windows path in an existing folder) that the
// script makes once it has ended, whatever its outcome. An empty script
// takes both away again.
bool SetFirstReportScript(const std::string& script, const std::string& doneFile);

// Polls done() every 10 ms until it is true (true) or the time is up (false).
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// A Linux directory symlink link -> target (both Windows paths); Wine lists it
// as a folder with the reparse-point attribute.
bool MakeDirectoryLink(const std::string& link, const std::string& target);

// True while a process with this image name runs.
bool ProcessRunning(const std::string& imageName);

}  // namespace kt
