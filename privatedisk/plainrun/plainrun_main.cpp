// Plainrun.exe / Plainrun64.exe: the launcher. Its command line after its own
// name is one parameter, "|program|arguments": it starts the program with
// those arguments, shown as the launcher itself was asked to be shown, and
// waits for it within a time bound. Run elevated, it has the desktop shell
// start the program, or where no shell runs starts it with the user's own
// token, so the program runs without elevation; it is never started
// elevated in their place.
//
// Exit status: the program's own; 124 when the program was still running at
// the time bound (it is left running); 125 for a bad parameter; 126 when the
// program cannot be started (or the desktop shell refused it). 0 when the
// shell started it.
#include <windows.h>

#include <string>
#include <vector>

#include "frame/export_boundary.h"
#include "frame/win_handle.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/plainrun/shell_start.h"
#include "privatedisk/sibling_message.h"

namespace kestrune::privatedisk {
namespace {

// A hung program must not keep the host, which waits for the launcher
// without a limit, waiting for ever.
constexpr DWORD kProgramWaitLimitMs = 2 * 60 * 1000;

constexpr int kExitTimedOut = 124;
constexpr int kExitBadParameter = 125;
constexpr int kExitNotStarted = 126;

int OwnShowCommand() {
    STARTUPINFOA own{};
    own.cb = sizeof own;
    ::GetStartupInfoA(&own);
    return (own.dwFlags & STARTF_USESHOWWINDOW) != 0 ? own.wShowWindow : SW_SHOWNORMAL;
}

// Starts the program with this process's rights, or with the token given.
int StartAndWait(const LaunchRequest& request, int show, HANDLE token = nullptr) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    const std::string line = ProgramCommandLine(request.program, request.arguments);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    UniqueProcessInformation process;
    // The program is named exactly: no search, nothing read from the
    // arguments decides which program runs.
    const BOOL started =
        token == nullptr
            ? ::CreateProcessA(request.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, process.put())
            : ::CreateProcessAsUserA(token, request.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                     nullptr, nullptr, &startup, process.put());
    if (!started) {
        const DWORD error = ::GetLastError();
        ReportProblem("Plainrun: cannot start \"" + request.program + "\" (error " + std::to_string(error) + ")");
        return kExitNotStarted;
    }
    if (::WaitForSingleObject(process.process(), kProgramWaitLimitMs) != WAIT_OBJECT_0) {
        ReportProblem("Plainrun: \"" + request.program + "\" is still running; no longer waiting for it");
        return kExitTimedOut;
    }
    DWORD status = 0;
    if (!::GetExitCodeProcess(process.process(), &status)) return 0;
    return static_cast<int>(status);
}

int Run() {
    const std::string_view tail = CommandLineTail(::GetCommandLineA());
    const std::optional<LaunchRequest> request = ParseLauncherParameter(tail);
    if (!request) {
        ReportProblem("Plainrun: expected one parameter |program|arguments (the full path of a program between two "
                      "vertical bars, then its arguments), got: " + std::string(tail));
        return kExitBadParameter;
    }
    const int show = OwnShowCommand();
    if (RunsElevated()) {
        switch (StartThroughDesktopShell(*request, show)) {
            case ShellStart::kStarted: return 0;
            case ShellStart::kRefused:
                // Never elevated in its place: the caller asked for the user's rights.
                ReportProblem("Plainrun: the desktop shell did not start \"" + request->program + "\"");
                return kExitNotStarted;
            case ShellStart::kNoShell: break;
        }
        // No desktop shell to ask: the user's own token, the one this
        // elevation was made from. Where there is none to be had the program
        // is not started; where elevation has no lesser form (prompts turned
        // off) this process's rights are the user's own.
        if (HasLimitedTwin()) {
            const UniqueKernelHandle twin = LimitedTwinToken();
            if (!twin) {
                ReportProblem("Plainrun: no desktop shell and no token without elevation to start \"" +
                              request->program + "\"");
                return kExitNotStarted;
            }
            return StartAndWait(*request, show, twin.get());
        }
    }
    return StartAndWait(*request, show);
}

}  // namespace
}  // namespace kestrune::privatedisk

int main() { return kestrune::frame::Guarded(126, [] { return kestrune::privatedisk::Run(); }); }
