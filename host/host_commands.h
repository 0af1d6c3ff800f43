// kestrune-host: the console host that drives Kestrune.dll from the command
// line. Each subsystem adds its subcommands from a commands_*.cpp file of
// its own through KESTRUNE_HOST_COMMANDS.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "kestrune.h"

namespace kestrune::host {

using AddCommandsFn = void (*)(CLI::App& app);

struct CommandRegistrar {
    explicit CommandRegistrar(AddCommandsFn add);
};

void AddRegisteredCommands(CLI::App& app);

// The process's exit status: 0 when every call succeeded.
void SetExitStatus(int status);
int ExitStatus();

// Prints "Export: 0x... (meaning)" and makes a failure the exit status.
void ReportResult(const char* exportName, ResultCode code);

// A one-line progress bar redrawn in place: [#####.....]  45% path
class ProgressBar {
public:
    void Update(int percent, const std::string& label);
    void Finish();  // ends the line if a bar was drawn
private:
    bool drawn_ = false;
    std::size_t lastWidth_ = 0;
};

// Set by Ctrl+C (or Ctrl+Break) once InstallStopHandler has run.
void InstallStopHandler();
bool StopRequested();

}  // namespace kestrune::host

#define KESTRUNE_HOST_COMMANDS(fn)                                                   \
    static void fn(CLI::App& app);                                                   \
    static const ::kestrune::host::CommandRegistrar fn##Registrar{&fn};              \
    static void fn(CLI::App& app)
