#include <windows.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "tools/result_catalog.h"
#include "host/host_commands.h"

namespace kestrune::host {
namespace {

std::vector<AddCommandsFn>& Registry() {
    static std::vector<AddCommandsFn> registry;
    return registry;
}

int g_exitStatus = 0;
std::atomic<bool> g_stop{false};

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
        g_stop = true;
        return TRUE;  // the running call ends through its callback
    }
    return FALSE;
}

}  // namespace

CommandRegistrar::CommandRegistrar(AddCommandsFn add) { Registry().push_back(add); }

void AddRegisteredCommands(CLI::App& app) {
    for (AddCommandsFn add : Registry()) add(app);
}

void SetExitStatus(int status) { g_exitStatus = status; }
int ExitStatus() { return g_exitStatus; }

void ReportResult(const char* exportName, ResultCode code) {
    std::printf("%s: %s\n", exportName, DescribeResult(code).c_str());
    if (code != kSuccess) SetExitStatus(1);
}

void ProgressBar::Update(int percent, const std::string& label) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    constexpr int kWidth = 30;
    const int filled = percent * kWidth / 100;
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kWidth - filled), '.');
    char figure[8];
    std::snprintf(figure, sizeof figure, "] %3d%% ", percent);
    line += figure;
    // Keep the line short enough for a console of 80 columns.
    std::string shown = label;
    if (shown.size() > 40) shown = "..." + shown.substr(shown.size() - 37);
    line += shown;
    const std::size_t width = line.size();
    if (width < lastWidth_) line.append(lastWidth_ - width, ' ');
    lastWidth_ = width;
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (drawn_) std::fputs("\n", stdout);
    drawn_ = false;
    lastWidth_ = 0;
}

void InstallStopHandler() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
bool StopRequested() { return g_stop; }

}  // namespace kestrune::host
