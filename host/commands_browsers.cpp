// Subcommands of the browser cleaning: one browser item at a time, with
// Ctrl+C sending the library's cancel request from the console's control
// thread while the cleaning runs; and the Internet Explorer cleaners on their
// own.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/result_catalog.h"
#include "host/host_commands.h"

namespace {

using kestrune::host::Exit;

std::atomic<bool> g_cancelled{false};

// Runs on the thread the console starts for the event, while the cleaning
// runs on the main thread: the overlapping call the library allows.
void CancelCleaning() {
    Cancel_Delete_History();
    g_cancelled = true;
    std::fputs("\ncancel requested\n", stdout);
    std::fflush(stdout);
}

// Ctrl+C sends the library's cancel request while it lives; a cancelled
// cleaning is a stopped one.
class CancellableCleaning {
public:
    CancellableCleaning() : scope_(&CancelCleaning) { g_cancelled = false; }
    ~CancellableCleaning() {
        if (!g_cancelled) return;
        std::printf("stopped: the cleaning was cancelled; what it had not reached is still there\n");
        kestrune::host::SetExitStatus(Exit::kStopped);
    }

private:
    kestrune::host::StopScope scope_;
};

// The Internet Explorer cleaners return 0 or the thread's last Win32 error.
void ReportWin32Result(const char* exportName, unsigned int code) {
    if (code == 0) {
        std::printf("%s: 0 (done)\n", exportName);
        return;
    }
    kestrune::host::ReportWin32Error(exportName, code, ", ");
}

void CleanBrowser(const std::string& browser, const std::string& item) {
    CancellableCleaning cancellable;
    std::printf("Cleaning %s's \"%s\"; Ctrl+C cancels\n",
                browser == "ie" ? "Internet Explorer" : browser == "firefox" ? "Firefox" : "Chrome", item.c_str());
    std::fflush(stdout);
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
}

unsigned int KESTRUNE_CALL PrintCookie(ScanItem item) {
    std::printf("%s\n", item.path);
    return 0;
}

void RunIeCleaner(const std::string& what) {
    if (what == "tmpfiles") {
        // Stops on a cancel, but only an entry point clears one: this
        // process has none pending.
        CancellableCleaning cancellable;
        ReportWin32Result("DeleteLocalUserInternetTmpFiles", DeleteLocalUserInternetTmpFiles());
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
