// Running programs for tests: a child with its output captured.
#pragma once

#include <windows.h>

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

// A Linux program through Wine's start of native executables ("/bin/ln").
ChildResult RunUnix(const std::vector<std::string>& argv);

// A Linux directory symlink link -> target (both Windows paths); Wine lists it
// as a folder with the reparse-point attribute.
bool MakeDirectoryLink(const std::string& link, const std::string& target);

// True while a process with this image name runs.
bool ProcessRunning(const std::string& imageName);

}  // namespace kt
