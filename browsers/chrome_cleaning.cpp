#include "browsers/chrome_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "browsers/browser_folders.h"
#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "frame/path_text.h"
#include "frame/process_state.h"

namespace kestrune::browsers {
namespace {

constexpr char kCacheFolder[] = "%LOCALAPPDATA%\\Google\\Chrome\\User Data\\Default\\Cache\\";
constexpr char kProfileFolder[] = "%LOCALAPPDATA%\\Google\\Chrome\\User Data\\Default\\";
constexpr const char* kJumpListFolders[] = {"JumpListIcons\\", "JumpListIconsOld\\"};
constexpr const char* kHistoryFiles[] = {"Visited Links", "Current Tabs", "Top Sites", "Network Action Predictor",
                                         "History Provider Cache"};

bool LocalAppData(std::string* folder) { return LookUpSpecialFolder(CSIDL_LOCAL_APPDATA, folder); }

// Empties ResultList and collects the selected files below the folder. A
// folder whose path does not fit is not scanned.
void CollectFolder(const std::string& folder) {
    frame::ResultList().clear();
    if (!FitsPathBuffer(folder.size())) return;
    FolderScanParams params;
    PrepareCleanerScan(params, folder.c_str());
    (void)ScanFolderFiles(params, &CollectSelectedFile, nullptr);
}

}  // namespace

std::uint32_t ClearChromeCache() {
    std::string localAppData;
    if (!LocalAppData(&localAppData)) return 0;
    CollectFolder(ExpandLocalAppData(kCacheFolder, localAppData));
    // The flag is looked at only after each deletion: a cancel during the
    // scan still lets the first collected file go.
    DeleteCollectedFiles();
    return 0;
}

std::uint32_t ClearChromeHistory() {
    std::string localAppData;
    if (!LocalAppData(&localAppData)) return 0;
    const std::string profile = ExpandLocalAppData(kProfileFolder, localAppData);
    for (const char* jumpList : kJumpListFolders) {
        CollectFolder(profile + jumpList);
        if (CancelRequested()) return 0;
        DeleteCollectedFiles();
        if (CancelRequested()) return 0;
    }
    for (const char* name : kHistoryFiles) {
        const std::string path = profile + name;
        if (FitsPathBuffer(path.size())) ::DeleteFileA(path.c_str());
    }
    return 0;
}

}  // namespace kestrune::browsers
