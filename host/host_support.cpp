#include <windows.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "host/host_commands.h"
#include "host/host_text.h"
#include "tools/result_catalog.h"

namespace kestrune::host {
namespace {

std::vector<AddCommandsFn>& Registry() {
    static std::vector<AddCommandsFn> registry;
    return registry;
}

int g_exitStatus = 0;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_stoppable{false};
std::atomic<StopScope::Action> g_onStop{nullptr};

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    if (!g_stoppable) {
        // Nothing here can stop cleanly: end as the system would, with our code.
        std::fflush(stdout);
        ::ExitProcess(static_cast<UINT>(Exit::kStopped));
    }
    g_stop = true;
    if (const StopScope::Action action = g_onStop) action();
    return TRUE;  // the running call ends through its callback
}

// A console redraws a bar in place; a pipe or file gets lines.
bool OutputIsConsole() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace

CommandRegistrar::CommandRegistrar(AddCommandsFn add) { Registry().push_back(add); }

void AddRegisteredCommands(CLI::App& app) {
    for (AddCommandsFn add : Registry()) add(app);
}

void SetExitStatus(Exit status) {
    if (static_cast<int>(status) > g_exitStatus) g_exitStatus = static_cast<int>(status);
}
int ExitStatus() { return g_exitStatus; }

void ReportResult(const char* exportName, ResultCode code) {
    std::printf("%s: %s\n", exportName, DescribeResult(code).c_str());
    if (code != kSuccess) SetExitStatus(Exit::kFailed);
}

void ReportWin32Error(const char* exportName, unsigned int error, const char* separator) {
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                     nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    std::printf("%s: Win32 error %u%s%s\n", exportName, error, message.empty() ? "" : separator, message.c_str());
    SetExitStatus(Exit::kFailed);
}

std::string HostFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return "";
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string AnsiOf(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return "";
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.pop_back();
    return out;
}

std::string HostFile(const char* name) { return HostFolder() + name; }

bool PathExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void ExplainWiperStart(ResultCode code, ResultCode startCode) {
    if (code != startCode) return;
    const std::string wiper = HostFile("kestrune.exe");
    if (PathExists(wiper)) return;
    std::printf("kestrune.exe is missing beside this program (%s)\n", wiper.c_str());
    SetExitStatus(Exit::kMissingFile);
}

bool ChoosePasses(const std::string& given, int stored, const char* storedKey, const char* setCommand, int low,
                  int high, int* passes) {
    if (given.empty()) {
        if (stored >= low && stored <= high) {
            *passes = stored;
            return true;
        }
        std::printf("the stored pass count (\"%s\" in options.ini beside this program) is %d, out of range: give "
                    "--passes %d to %d, or store another with \"options %s N\"\n",
                    storedKey, stored, low, high, setCommand);
    } else if (const auto number = ParseWholeNumber(given); !number) {
        std::printf("--passes \"%s\" is not a number of rounds: give a whole number from %d to %d\n", given.c_str(),
                    low, high);
    } else if (*number < low || *number > high) {
        std::printf("--passes %s is out of range: give %d to %d rounds\n", given.c_str(), low, high);
    } else {
        *passes = static_cast<int>(*number);
        return true;
    }
    SetExitStatus(Exit::kUsage);
    return false;
}

ProgressBar::ProgressBar(bool quiet) : mode_(quiet ? Mode::kNone : OutputIsConsole() ? Mode::kBar : Mode::kLines) {}

void ProgressBar::Update(int percent, const std::string& label) {
    if (mode_ == Mode::kNone) return;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    constexpr int kWidth = 30;
    const int filled = percent * kWidth / 100;
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kWidth - filled), '.');
    char figure[8];
    std::snprintf(figure, sizeof figure, "] %3d%% ", percent);
    line += figure;
    // Keep the line short enough for a console of 80 columns.
    std::string shown = label;
    if (shown.size() > 40) shown = "..." + shown.substr(shown.size() - 37);
    line += shown;
    if (mode_ == Mode::kLines) {
        if (line == lastLine_) return;  // one line per change, not per report
        lastLine_ = line;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        return;
    }
    const std::size_t width = line.size();
    if (width < lastWidth_) line.append(lastWidth_ - width, ' ');
    lastWidth_ = width;
    std::fputs(("\r" + line).c_str(), stdout);
    std::fflush(stdout);
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (drawn_) std::fputs("\n", stdout);
    drawn_ = false;
    lastWidth_ = 0;
    lastLine_.clear();
}

void InstallStopHandler() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
bool StopRequested() { return g_stop; }

StopScope::StopScope(Action onStop) {
    g_onStop = onStop;
    g_stoppable = true;
}

StopScope::~StopScope() {
    g_stoppable = false;
    g_onStop = nullptr;
}

}  // namespace kestrune::host
