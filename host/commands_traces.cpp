// Subcommands of the Windows usage traces: list and clean the run, search,
// open/save and program lists, the typed addresses, the cache, the recent
// documents, the temporary folder, the recycle bin and the clipboard.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"

namespace {

bool g_quiet = false;
unsigned long g_items = 0;

// Prints each item as the library hands it over.
unsigned int KESTRUNE_CALL PrintItem(ScanItem item) {
    ++g_items;
    if (!g_quiet) {
        std::printf("name=\"%.259s\" path=\"%.259s\" size=%llu\n", item.name, item.path, item.size);
        std::fflush(stdout);
    }
    // Ctrl+C stops the cleaners that can be stopped; the others ignore it.
    return kestrune::host::StopRequested() ? 1u : 0u;
}

void ReportAlwaysZero(const char* exportName, unsigned int result) {
    std::printf("%s: %u\n", exportName, result);
    if (result != 0) kestrune::host::SetExitStatus(1);
}

// The cleaners that give back the thread's Win32 error.
void ReportWin32(const char* exportName, unsigned int error) {
    if (error == 0) {
        std::printf("%s: 0 (%lu items)\n", exportName, g_items);
        return;
    }
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                     nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    std::printf("%s: Win32 error %u%s%s\n", exportName, error, message.empty() ? "" : " ", message.c_str());
    kestrune::host::SetExitStatus(1);
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddTracesCommands) {
    auto secondName = std::make_shared<bool>(false);
    auto* typed = app.add_subcommand("typed-urls", "List the typed Internet Explorer addresses");
    typed->add_flag("--second-name", *secondName, "Call the function by its second name, ScanInternetTypedUrl");
    typed->callback([secondName] {
        g_items = 0;
        const char* name = *secondName ? "ScanInternetTypedUrl" : "ScanLocalUserInternetTypedUrls";
        const unsigned int result =
            *secondName ? ScanInternetTypedUrl(&PrintItem) : ScanLocalUserInternetTypedUrls(&PrintItem);
        std::printf("%s: %u (%lu items)\n", name, result, g_items);
    });

    app.add_subcommand("clean-run", "Clear the Run dialog's list (RunMRU: a to z and MRUList)")->callback([] {
        ReportAlwaysZero("DeleteLocalUserRun", DeleteLocalUserRun(0));
    });
    app.add_subcommand("clean-find-files", "Clear the search bar's lists of texts and file names")->callback([] {
        ReportAlwaysZero("DeleteLocalUserFindFiles", DeleteLocalUserFindFiles(0));
    });
    app.add_subcommand("clean-open-save", "Clear the open and save dialogs' list (OpenSaveMRU)")->callback([] {
        ReportAlwaysZero("DeleteLocalUserOpenSave", DeleteLocalUserOpenSave(0));
    });
    app.add_subcommand("clean-paint-list", "Clear Paint's recent file list")->callback([] {
        ReportAlwaysZero("DeleteLocalUserAppPaintList", DeleteLocalUserAppPaintList());
    });
    app.add_subcommand("clean-wordpad-list", "Clear WordPad's recent file list")->callback([] {
        ReportAlwaysZero("DeleteLocalUserAppNotePadList", DeleteLocalUserAppNotePadList());
    });

    auto start = std::make_shared<std::string>();
    auto* cache = app.add_subcommand("cache", "List every file of the Internet cache, or below a start pattern");
    cache->add_option("start", *start, "a folder, a backslash and a name pattern, e.g. C:\\data\\*.*");
    cache->callback([start] {
        g_items = 0;
        ReportWin32("ScanInternetTempFiles", ScanInternetTempFiles(start->empty() ? nullptr : start->c_str(),
                                                                   &PrintItem));
    });

    app.add_subcommand("clean-recent", "Delete the recent documents (files only) and list them")->callback([] {
        g_items = 0;
        ReportWin32("DeleteLocalUserDocument", DeleteLocalUserDocument(&PrintItem));
    });

    auto* temp = app.add_subcommand("clean-temp",
                                    "Empty the temporary folder (from UserPath.ini, TEMP, TMP or the system's); "
                                    "Ctrl+C stops it");
    temp->add_flag("--quiet", g_quiet, "Print only the count and the time, not each file");
    temp->callback([] {
        g_items = 0;
        kestrune::host::InstallStopHandler();
        LARGE_INTEGER frequency{}, begin{}, end{};
        ::QueryPerformanceFrequency(&frequency);
        ::QueryPerformanceCounter(&begin);
        const unsigned int result = DeleteLocalUserTmpFiles(&PrintItem);
        ::QueryPerformanceCounter(&end);
        const double seconds = static_cast<double>(end.QuadPart - begin.QuadPart) / frequency.QuadPart;
        std::printf("DeleteLocalUserTmpFiles: %u (%lu files, %.3f s%s)\n", result, g_items, seconds,
                    kestrune::host::StopRequested() ? ", stopped" : "");
        if (result != 0) kestrune::host::SetExitStatus(1);
    });

    app.add_subcommand("save-temp-path", "Record the current temporary folder in UserPath.ini beside this program")
        ->callback([] { kestrune::host::ReportResult("SaveUserPathCfg", SaveUserPathCfg()); });

    app.add_subcommand("empty-recycle-bin", "Empty the recycle bins of all drives")->callback([] {
        ReportAlwaysZero("DeleteLocalUserRecyleBin", DeleteLocalUserRecyleBin());
    });
    app.add_subcommand("clear-clipboard", "Empty the clipboard")->callback([] {
        ReportAlwaysZero("DeleteLocalUserClipBoard", DeleteLocalUserClipBoard());
    });
}
