// Subcommands of the browser cleaning: one browser item at a time, with
// Ctrl+C sending the library's cancel request from the console's control
// thread while the cleaning runs; and the Internet Explorer cleaners on their
// own.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tools/result_catalog.h"
#include "host/host_commands.h"

namespace {

// Runs on the thread the console starts for the event, while the cleaning
// runs on the main thread: the overlapping call the library allows.
BOOL WINAPI CancelOnControl(DWORD type) {
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
        Cancel_Delete_History();
        std::fputs("\ncancel requested\n", stdout);
        std::fflush(stdout);
        return TRUE;
    }
    return FALSE;
}

// The Internet Explorer cleaners return 0 or the thread's last Win32 error.
void ReportWin32Result(const char* exportName, unsigned int code) {
    if (code == 0) {
        std::printf("%s: 0 (done)\n", exportName);
        return;
    }
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                     nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    std::printf("%s: Win32 error %u%s%s\n", exportName, code, message.empty() ? "" : ", ", message.c_str());
    kestrune::host::SetExitStatus(1);
}

void CleanBrowser(const std::string& browser, const std::string& item) {
    ::SetConsoleCtrlHandler(CancelOnControl, TRUE);
    if (browser == "ie") {
        const ResultCode code = IE_Delete_History(item.c_str());
        // A refused name is one of the library's codes; anything else is a
        // cleaner's Win32 error.
        if (code != 0 && kestrune::FindResult(code) != nullptr) {
            kestrune::host::ReportResult("IE_Delete_History", code);
        } else {
            ReportWin32Result("IE_Delete_History", code);
        }
    } else if (browser == "firefox") {
        kestrune::host::ReportResult("Firefox_Delete_History", Firefox_Delete_History(item.c_str()));
    } else {
        kestrune::host::ReportResult("Google_Delete_History", Google_Delete_History(item.c_str()));
    }
    ::SetConsoleCtrlHandler(CancelOnControl, FALSE);
}

unsigned int KESTRUNE_CALL PrintCookie(ScanItem item) {
    std::printf("%s\n", item.path);
    return 0;
}

void RunIeCleaner(const std::string& what) {
    if (what == "tmpfiles") {
        // Stops on a cancel, but only an entry point clears one: this
        // process has none pending.
        ::SetConsoleCtrlHandler(CancelOnControl, TRUE);
        ReportWin32Result("DeleteLocalUserInternetTmpFiles", DeleteLocalUserInternetTmpFiles());
        ::SetConsoleCtrlHandler(CancelOnControl, FALSE);
    } else if (what == "history") {
        ReportWin32Result("DeleteLocalUserInternetBroHistory", DeleteLocalUserInternetBroHistory());
    } else if (what == "cookies") {
        ReportWin32Result("DeleteLocalUserInternetCookies", DeleteLocalUserInternetCookies());
    } else if (what == "scan-cookies") {
        ReportWin32Result("ScanLocalUserInternetCookies", ScanLocalUserInternetCookies(&PrintCookie));
    } else if (what == "typedurls") {
        ReportWin32Result("DeleteLocalUserInternetTypedUrls", DeleteLocalUserInternetTypedUrls());
    } else if (what == "indexfiles") {
        ReportWin32Result("DeleteLocalUserInternetIndexFiles", DeleteLocalUserInternetIndexFiles());
    } else {
        ReportWin32Result("DeleteLocalUserAppMediaPlayList", DeleteLocalUserAppMediaPlayList());
    }
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddBrowserCommands) {
    auto browser = std::make_shared<std::string>();
    auto item = std::make_shared<std::string>();
    auto* clean = app.add_subcommand(
        "clean", "Clean one browser item: TempDir, BrownHistory, Cookies, IndexDat, FormData, TypedUrl or DownHistory "
                 "(Ctrl+C cancels)");
    clean->add_option("browser", *browser, "ie, firefox or chrome")
        ->required()
        ->check(CLI::IsMember({"ie", "firefox", "chrome"}));
    clean->add_option("item", *item, "the item name (any letter case)")->required();
    clean->callback([browser, item] { CleanBrowser(*browser, *item); });

    auto what = std::make_shared<std::string>();
    auto* ie = app.add_subcommand("ie", "Run one Internet Explorer cleaner directly");
    ie->add_option("cleaner", *what,
                   "tmpfiles, history, cookies, scan-cookies (list them), typedurls, indexfiles or mediaplaylist")
        ->required()
        ->check(CLI::IsMember(
            {"tmpfiles", "history", "cookies", "scan-cookies", "typedurls", "indexfiles", "mediaplaylist"}));
    ie->callback([what] { RunIeCleaner(*what); });
}
