// Subcommands of the Windows usage traces: list and clean the run, search,
// open/save and program lists, the typed addresses, the cache, the recent
// documents, the temporary folder, the recycle bin and the clipboard.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "host/host_commands.h"
#include "traces/trace_paths.h"

namespace {

using kestrune::host::AnsiOf;
using kestrune::host::Exit;

bool g_quiet = false;
bool g_stopped = false;
unsigned long g_items = 0;

// Prints each item as the library hands it over.
unsigned int KESTRUNE_CALL PrintItem(ScanItem item) {
    ++g_items;
    if (!g_quiet) {
        std::printf("name=\"%.259s\" path=\"%.259s\" size=%llu\n", item.name, item.path, item.size);
        std::fflush(stdout);
    }
    // Ctrl+C stops the cleaners that can be stopped; the others ignore it.
    if (!kestrune::host::StopRequested()) return 0;
    g_stopped = true;
    return 1;
}

void ReportAlwaysZero(const char* exportName, unsigned int result) {
    std::printf("%s: %u\n", exportName, result);
    if (result != 0) kestrune::host::SetExitStatus(Exit::kFailed);
}

// The cleaners that give back the thread's Win32 error.
void ReportWin32(const char* exportName, unsigned int error) {
    if (error == 0) {
        std::printf("%s: 0 (%lu items)\n", exportName, g_items);
        return;
    }
    kestrune::host::ReportWin32Error(exportName, error);
}

std::string Utf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return "";
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.pop_back();
    return out;
}

std::wstring Environment(const wchar_t* name) {
    std::vector<wchar_t> value(32768);
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    return length > 0 && length < value.size() ? std::wstring(value.data(), length) : std::wstring();
}

// The folder DeleteLocalUserTmpFiles empties, found as the library finds
// it: recorded in UserPath.ini beside this program, else TEMP, TMP or the
// system's temporary path (a source longer than 259 characters counts as
// empty).
struct TempFolder {
    std::wstring folder;
    const char* source;
};

TempFolder FindTempFolder() {
    wchar_t program[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring record = length > 0 && length < MAX_PATH ? program : L"";
    record = record.substr(0, record.find_last_of(L'\\') + 1) + L"UserPath.ini";
    std::vector<wchar_t> recorded(32768);
    if (length > 0 && ::GetPrivateProfileStringW(L"Path", L"TEMP", L"", recorded.data(),
                                                 static_cast<DWORD>(recorded.size()), record.c_str()) > 0) {
        return {recorded.data(), "recorded in UserPath.ini beside this program"};
    }
    const auto fitting = [](std::wstring text) { return text.size() <= MAX_PATH - 1 ? text : std::wstring(); };
    if (std::wstring folder = fitting(Environment(L"TEMP")); !folder.empty()) return {folder, "TEMP"};
    if (std::wstring folder = fitting(Environment(L"TMP")); !folder.empty()) return {folder, "TMP"};
    wchar_t system[MAX_PATH + 1] = {};
    const DWORD systemLength = ::GetTempPathW(MAX_PATH + 1, system);
    return {systemLength > 0 && systemLength <= MAX_PATH ? fitting(system) : L"", "the system's temporary path"};
}

// Two names of one folder: the same volume and file index.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty()) return false;
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const std::wstring* names[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const kestrune::UniqueFile folder(::CreateFileW(names[i]->c_str(), 0,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder || !::GetFileInformationByHandle(folder.get(), &info[i])) {
            return kestrune::traces::IsSameFolder(Utf8(a), Utf8(b));
        }
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Why the library leaves this folder alone (its documented guard), or null.
const char* RefusalOf(const std::wstring& folder) {
    const std::string text = Utf8(folder);
    if (!kestrune::traces::IsFullFolderPath(text)) return "it is not a full path";
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ::GetFullPathNameW(folder.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    const std::wstring full = length > 0 && length < buffer.size() ? buffer.data() : L"";
    if (kestrune::traces::IsDriveOrShareRoot(text) || full.empty() ||
        kestrune::traces::IsDriveOrShareRoot(Utf8(full))) {
        return "it is a drive or share root";
    }
    wchar_t volume[MAX_PATH + 1] = {};
    std::wstring withSeparator = full;
    if (withSeparator.back() != L'\\') withSeparator += L'\\';
    if (::GetVolumePathNameW(full.c_str(), volume, MAX_PATH + 1) && SameFolder(volume, withSeparator)) {
        return "it is the root of a volume";
    }
    wchar_t profile[MAX_PATH] = {};
    if (SameFolder(full, Environment(L"USERPROFILE")) ||
        (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile)) &&
         SameFolder(full, profile))) {
        return "it is the user's profile folder";
    }
    wchar_t windows[MAX_PATH] = {};
    const UINT windowsLength = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (windowsLength > 0 && windowsLength < MAX_PATH && SameFolder(full, windows)) return "it is the Windows folder";
    return nullptr;
}

void CleanTemp() {
    const TempFolder temp = FindTempFolder();
    if (temp.folder.empty()) {
        std::printf("no temporary folder: UserPath.ini, TEMP, TMP and the system give none\n");
        std::printf("DeleteLocalUserTmpFiles: not called\n");
        kestrune::host::SetExitStatus(Exit::kFolderRefused);
        return;
    }
    if (const char* reason = RefusalOf(temp.folder)) {
        std::printf("the temporary folder %s (%s) is never emptied: %s\n", AnsiOf(temp.folder).c_str(), temp.source,
                    reason);
        std::printf("DeleteLocalUserTmpFiles: not called\n");
        kestrune::host::SetExitStatus(Exit::kFolderRefused);
        return;
    }
    std::printf("Emptying %s (%s); Ctrl+C stops\n", AnsiOf(temp.folder).c_str(), temp.source);
    std::fflush(stdout);
    g_items = 0;
    g_stopped = false;
    LARGE_INTEGER frequency{}, begin{}, end{};
    ::QueryPerformanceFrequency(&frequency);
    unsigned int result = 0;
    {
        kestrune::host::StopScope stoppable;
        ::QueryPerformanceCounter(&begin);
        result = DeleteLocalUserTmpFiles(&PrintItem);
        ::QueryPerformanceCounter(&end);
    }
    const double seconds = static_cast<double>(end.QuadPart - begin.QuadPart) / frequency.QuadPart;
    std::printf("DeleteLocalUserTmpFiles: %u (%lu files, %.3f s%s)\n", result, g_items, seconds,
                g_stopped ? ", stopped" : "");
    if (result != 0) kestrune::host::SetExitStatus(Exit::kFailed);
    if (g_stopped) {
        std::printf("stopped: the files after the last one listed are still there\n");
        kestrune::host::SetExitStatus(Exit::kStopped);
    }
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
    cache->add_flag("-q,--quiet", g_quiet, "Print only the count, not each file");
    cache->callback([start] {
        g_items = 0;
        ReportWin32("ScanInternetTempFiles", ScanInternetTempFiles(start->empty() ? nullptr : start->c_str(),
                                                                   &PrintItem));
    });

    auto* recent = app.add_subcommand("clean-recent", "Delete the recent documents (files only) and list them");
    recent->add_flag("-q,--quiet", g_quiet, "Print only the count, not each file");
    recent->callback([] {
        g_items = 0;
        ReportWin32("DeleteLocalUserDocument", DeleteLocalUserDocument(&PrintItem));
    });

    auto* temp = app.add_subcommand("clean-temp",
                                    "Empty the temporary folder (from UserPath.ini, TEMP, TMP or the system's); "
                                    "Ctrl+C stops it");
    temp->add_flag("-q,--quiet", g_quiet, "Print only the folder, the count and the time, not each file");
    temp->callback(CleanTemp);

    app.add_subcommand("save-temp-path", "Record the current temporary folder in UserPath.ini beside this program")
        ->callback([] { kestrune::host::ReportResult("SaveUserPathCfg", SaveUserPathCfg()); });

    app.add_subcommand("empty-recycle-bin", "Empty the recycle bins of all drives")->callback([] {
        ReportAlwaysZero("DeleteLocalUserRecyleBin", DeleteLocalUserRecyleBin());
    });
    app.add_subcommand("clear-clipboard", "Empty the clipboard")->callback([] {
        ReportAlwaysZero("DeleteLocalUserClipBoard", DeleteLocalUserClipBoard());
    });
}
