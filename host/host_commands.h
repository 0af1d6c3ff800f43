// kestrune-host: the console host that drives Kestrune.dll from the command
// line. Each subsystem adds its subcommands from a commands_*.cpp file of
// its own through KESTRUNE_HOST_COMMANDS.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

#include "kestrune.h"

namespace kestrune::host {

using AddCommandsFn = void (*)(CLI::App& app);

struct CommandRegistrar {
    explicit CommandRegistrar(AddCommandsFn add);
};

void AddRegisteredCommands(CLI::App& app);

// The program's exit status, the same in every command (--help and the
// README list them). When several apply, the larger one is kept.
enum class Exit : int {
    kDone = 0,           // every call succeeded
    kFailed = 1,         // a call reported a failure, or what was asked is not done
    kUsage = 2,          // the command line (or a stored pass count) cannot be used
    kStopped = 3,        // Ctrl+C or Ctrl+Break stopped the work before its end
    kFolderRefused = 4,  // clean-temp: the temporary folder is one that is never emptied
    kMissingFile = 5,    // Kestrune.dll, Cloakra.dll or kestrune.exe is missing
};
void SetExitStatus(Exit status);
int ExitStatus();

// Prints "Export: 0x... (meaning)"; any nonzero code is a failure.
void ReportResult(const char* exportName, ResultCode code);
// Prints "Export: Win32 error N message" and makes it a failure.
void ReportWin32Error(const char* exportName, unsigned int error, const char* separator = " ");

// This program's folder (with its trailing backslash) and a file in it,
// as ANSI text for messages and the library's narrow arguments.
std::string HostFolder();
// A wide text in the ANSI code page, as the console shows it.
std::string AnsiOf(const std::wstring& text);
std::string HostFile(const char* name);
bool PathExists(const std::string& path);

// After a wiper call that could not start its program: when kestrune.exe
// is missing beside this program, says so and makes it the exit status.
void ExplainWiperStart(ResultCode code, ResultCode startCode);

// The rounds of a wipe. given: the text of -p/--passes ("" when absent),
// else stored (the option read from options.ini, named by storedKey and
// its set command). Both are checked the same way: a whole decimal number
// from low to high; 0 is 0 rounds, never "the default". False, with the
// reason printed and the usage status set, when the count cannot be used.
bool ChoosePasses(const std::string& given, int stored, const char* storedKey, const char* setCommand, int low,
                  int high, int* passes);

// Progress of a long command. On a console a one-line bar redrawn in place
// ([#####.....]  45% path); into a pipe or file one plain line for each
// change; nothing when quiet.
class ProgressBar {
public:
    explicit ProgressBar(bool quiet = false);
    void Update(int percent, const std::string& label);
    void Finish();  // ends the line if a bar was drawn
private:
    enum class Mode { kBar, kLines, kNone };
    Mode mode_;
    bool drawn_ = false;
    std::size_t lastWidth_ = 0;
    std::string lastLine_;
};

// Ctrl+C and Ctrl+Break: while a StopScope lives, they set the stop request
// (and run its action, from the console's thread) and the running call ends
// through its callback; at any other time they end the program with
// Exit::kStopped.
void InstallStopHandler();
bool StopRequested();
class StopScope {
public:
    using Action = void (*)();
    explicit StopScope(Action onStop = nullptr);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;
};

}  // namespace kestrune::host

#define KESTRUNE_HOST_COMMANDS(fn)                                                   \
    static void fn(CLI::App& app);                                                   \
    static const ::kestrune::host::CommandRegistrar fn##Registrar{&fn};              \
    static void fn(CLI::App& app)
