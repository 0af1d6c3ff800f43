// kt_host.exe scenario "Call": calls exports by name, one after the other,
// as a product host would, and prints what they report and return:
//   Call EXPORT ARG... [; EXPORT ARG...]...
// Arguments: "@null" is an absent text, "@cb" a callback that prints what it
// gets, "@nocb" no callback, "@first" one that prints too and, at its first
// call, runs the command line in KT_AT_FIRST_REPORT and waits until the file
// KT_AT_FIRST_REPORT_DONE exists (a program of the Linux side cannot be
// waited on) before it returns; anything else a text or (where the export
// takes a number) a decimal number. Prints "item ..." per reported entry and
// "EXPORT -> 0x%08X" per call.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "tests/support/scenario.h"

namespace {

using Args = std::vector<std::string>;

const char* Text(const Args& args, std::size_t i) {
    if (i >= args.size() || args[i] == "@null") return nullptr;
    return args[i].c_str();
}

int Number(const Args& args, std::size_t i) {
    return i < args.size() ? static_cast<int>(std::strtoll(args[i].c_str(), nullptr, 10)) : 0;
}

bool WantsCallback(const Args& args, std::size_t i) { return i < args.size() && args[i] == "@cb"; }

std::wstring Environment(const wchar_t* name) {
    wchar_t value[32768];
    const DWORD length = ::GetEnvironmentVariableW(name, value, 32768);
    return length != 0 && length < 32768 ? std::wstring(value, length) : std::wstring();
}

// The command of "@first", run once; true when it marked itself done.
bool RunFirstCommand() {
    static bool ran = false;
    if (ran) return false;
    ran = true;
    const std::wstring command = Environment(L"KT_AT_FIRST_REPORT");
    const std::wstring done = Environment(L"KT_AT_FIRST_REPORT_DONE");
    if (command.empty() || done.empty()) return false;
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    kestrune::UniqueProcessInformation process;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          process.put())) {
        return false;
    }
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 30000; ::Sleep(10)) {
        if (::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    }
    return false;
}

void AtFirst() {
    const bool done = RunFirstCommand();
    std::printf("at the first report: %s\n", done ? "done" : "not done");
    std::fflush(stdout);
}

// A text of a record that has no terminator within its buffer would run past it.
bool Bounded(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

unsigned int KESTRUNE_CALL PrintItem(ScanItem item) {
    const bool bounded = Bounded(item.name, sizeof item.name) && Bounded(item.path, sizeof item.path);
    std::printf("item %.259s|%.259s|%llu%s\n", item.name, item.path, item.size, bounded ? "" : "|unbounded");
    return 0;
}

int KESTRUNE_CALL PrintApp(AppInfo info) {
    std::printf("app %s|%d|%s\n", info.name, info.version, info.description);
    return 0;
}

unsigned int KESTRUNE_CALL PrintItemRunningFirst(ScanItem item) {
    static bool first = true;
    if (first) AtFirst();
    first = false;
    return PrintItem(item);
}

ScanCallback ScanCb(const Args& args, std::size_t i) {
    if (i < args.size() && args[i] == "@first") return &PrintItemRunningFirst;
    return WantsCallback(args, i) ? &PrintItem : nullptr;
}

// The wiper programs this host started.
int StopOwnWipers() {
    int stopped = 0;
    const kestrune::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more; more = ::Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID != ::GetCurrentProcessId() || ::lstrcmpiA(entry.szExeFile, "kestrune.exe") != 0) {
            continue;
        }
        const kestrune::UniqueKernelHandle process(
            ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (process) {
            if (::TerminateProcess(process.get(), 9)) ++stopped;
            ::WaitForSingleObject(process.get(), 10000);
        }
    }
    return stopped;
}

bool OwnWiperRunning() {
    bool running = false;
    const kestrune::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more && !running; more = ::Process32Next(snapshot.get(), &entry)) {
        running = entry.th32ParentProcessID == ::GetCurrentProcessId() &&
                  ::lstrcmpiA(entry.szExeFile, "kestrune.exe") == 0;
    }
    return running;
}

int g_progressCalls = 0;

// "@cb" prints each report; "@stop" asks to stop at the first; "@kill" ends
// the wiper from outside the driver at the first report and goes on.
unsigned char KESTRUNE_CALL PrintProgress(WipeProgress* progress) {
    ++g_progressCalls;
    const bool bounded = Bounded(progress->path, sizeof progress->path);
    std::printf("progress %d %.259s%s\n", progress->percent, progress->path, bounded ? "" : "|unbounded");
    return 0;
}

unsigned char KESTRUNE_CALL StopAtFirst(WipeProgress* progress) {
    PrintProgress(progress);
    return 1;
}

unsigned char KESTRUNE_CALL KillAtFirst(WipeProgress* progress) {
    PrintProgress(progress);
    if (g_progressCalls == 1) std::printf("killed %d\n", StopOwnWipers());
    std::fflush(stdout);
    return 0;
}

unsigned char KESTRUNE_CALL RunAtFirst(WipeProgress* progress) {
    PrintProgress(progress);
    if (g_progressCalls == 1) AtFirst();
    return 0;
}

WipeProgressCallback WipeCb(const Args& args, std::size_t i) {
    if (i >= args.size()) return nullptr;
    if (args[i] == "@cb") return &PrintProgress;
    if (args[i] == "@stop") return &StopAtFirst;
    if (args[i] == "@kill") return &KillAtFirst;
    if (args[i] == "@first") return &RunAtFirst;
    return nullptr;
}

using Call = std::function<unsigned int(const Args&)>;

// Every export that takes arguments a test passes, by name.
const std::map<std::string, Call>& Calls() {
    static const std::map<std::string, Call> calls = {
        {"IsVistaOrLater", [](const Args&) { return static_cast<unsigned>(IsVistaOrLater()); }},
        // Secure deletion
        {"Kestrune2", [](const Args& a) { return Kestrune2(Text(a, 0), Number(a, 1), WipeCb(a, 2)); }},
        {"Kestrune",
         [](const Args& a) {
             const unsigned int result = Kestrune(Text(a, 0), Number(a, 1), WipeCb(a, 2));
             std::printf("wiper %s\n", OwnWiperRunning() ? "still running" : "gone");
             return result;
         }},
        {"SafeFree",
         [](const Args& a) {
             const unsigned int result = SafeFree(Text(a, 0), Number(a, 1), WipeCb(a, 2));
             std::printf("wiper %s\n", OwnWiperRunning() ? "still running" : "gone");
             return result;
         }},
        {"SetOptionWipeNum", [](const Args& a) { return SetOptionWipeNum(Number(a, 0)); }},
        {"GetOptionWipeNum", [](const Args&) { return static_cast<unsigned>(GetOptionWipeNum()); }},
        {"SetOptionFreeNum", [](const Args& a) { return SetOptionFreeNum(Number(a, 0)); }},
        {"GetOptionFreeNum", [](const Args&) { return static_cast<unsigned>(GetOptionFreeNum()); }},
        // Windows usage traces
        {"ScanLocalUserInternetTypedUrls", [](const Args& a) { return ScanLocalUserInternetTypedUrls(ScanCb(a, 0)); }},
        {"ScanInternetTypedUrl", [](const Args& a) { return ScanInternetTypedUrl(ScanCb(a, 0)); }},
        {"DeleteLocalUserRun", [](const Args& a) { return DeleteLocalUserRun(Number(a, 0)); }},
        {"DeleteLocalUserFindFiles", [](const Args& a) { return DeleteLocalUserFindFiles(Number(a, 0)); }},
        {"DeleteLocalUserOpenSave", [](const Args& a) { return DeleteLocalUserOpenSave(Number(a, 0)); }},
        {"DeleteLocalUserAppPaintList", [](const Args&) { return DeleteLocalUserAppPaintList(); }},
        {"DeleteLocalUserAppNotePadList", [](const Args&) { return DeleteLocalUserAppNotePadList(); }},
        {"ScanInternetTempFiles", [](const Args& a) { return ScanInternetTempFiles(Text(a, 0), ScanCb(a, 1)); }},
        {"DeleteLocalUserDocument", [](const Args& a) { return DeleteLocalUserDocument(ScanCb(a, 0)); }},
        {"DeleteLocalUserTmpFiles", [](const Args& a) { return DeleteLocalUserTmpFiles(ScanCb(a, 0)); }},
        {"SaveUserPathCfg", [](const Args&) { return SaveUserPathCfg(); }},
        {"DeleteLocalUserRecyleBin", [](const Args&) { return DeleteLocalUserRecyleBin(); }},
        {"DeleteLocalUserClipBoard", [](const Args&) { return DeleteLocalUserClipBoard(); }},
        // Browser traces
        {"Cancel_Delete_History", [](const Args&) { return static_cast<unsigned>(Cancel_Delete_History()); }},
        {"IE_Delete_History", [](const Args& a) { return IE_Delete_History(Text(a, 0)); }},
        {"Firefox_Delete_History", [](const Args& a) { return Firefox_Delete_History(Text(a, 0)); }},
        {"Google_Delete_History", [](const Args& a) { return Google_Delete_History(Text(a, 0)); }},
        {"DeleteLocalUserInternetTmpFiles", [](const Args&) { return DeleteLocalUserInternetTmpFiles(); }},
        {"DeleteLocalUserInternetBroHistory", [](const Args&) { return DeleteLocalUserInternetBroHistory(); }},
        {"ScanLocalUserInternetCookies", [](const Args& a) { return ScanLocalUserInternetCookies(ScanCb(a, 0)); }},
        {"DeleteLocalUserInternetCookies", [](const Args&) { return DeleteLocalUserInternetCookies(); }},
        {"DeleteLocalUserInternetTypedUrls", [](const Args&) { return DeleteLocalUserInternetTypedUrls(); }},
        {"DeleteLocalUserInternetIndexFiles", [](const Args&) { return DeleteLocalUserInternetIndexFiles(); }},
        {"DeleteLocalUserAppMediaPlayList", [](const Args&) { return DeleteLocalUserAppMediaPlayList(); }},
        // Application traces
        {"ScanAppInfo", [](const Args& a) { return ScanAppInfo(WantsCallback(a, 0) ? &PrintApp : nullptr); }},
        {"EraseAppInfo", [](const Args& a) { return EraseAppInfo(Text(a, 0)); }},
        // Account and start-up settings
        {"SetUserPw", [](const Args& a) { return SetUserPw(Text(a, 0), Text(a, 1)); }},
        {"DeleteUserPw", [](const Args&) { return DeleteUserPw(); }},
        {"SetUserEmail", [](const Args& a) { return SetUserEmail(Text(a, 0)); }},
        {"InstallScheduleStartup", [](const Args&) { return static_cast<unsigned>(InstallScheduleStartup()); }},
        {"InstallScheduleStartup2",
         [](const Args& a) { return static_cast<unsigned>(InstallScheduleStartup2(Text(a, 0))); }},
    };
    return calls;
}

}  // namespace

KT_SCENARIO(Call) {
    int unknown = 0;
    std::size_t at = 0;
    while (at < args.size()) {
        std::size_t end = at;
        while (end < args.size() && args[end] != ";") ++end;
        const std::string name = args[at];
        const Args callArgs(args.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                            args.begin() + static_cast<std::ptrdiff_t>(end));
        const auto found = Calls().find(name);
        if (found == Calls().end()) {
            std::printf("unknown export %s\n", name.c_str());
            ++unknown;
        } else {
            std::fflush(stdout);
            const unsigned int result = found->second(callArgs);
            std::printf("%s -> 0x%08X\n", name.c_str(), result);
        }
        std::fflush(stdout);
        at = end + 1;
    }
    return unknown;
}
