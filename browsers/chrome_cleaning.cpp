#include "browsers/chrome_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "browsers/history_database.h"
#include "browsers/profile_files.h"
#include "frame/file_actions.h"
#include "frame/process_state.h"
#include "frame/system_folders.h"

namespace kestrune::browsers {
namespace {

constexpr wchar_t kCacheBelowLocalAppData[] = L"\\Google\\Chrome\\User Data\\Default\\Cache\\";
constexpr wchar_t kProfileBelowLocalAppData[] = L"\\Google\\Chrome\\User Data\\Default\\";
constexpr const wchar_t* kJumpListFolders[] = {L"JumpListIcons\\", L"JumpListIconsOld\\"};
constexpr const wchar_t* kHistoryFiles[] = {L"Visited Links", L"Current Tabs", L"Top Sites",
                                            L"Network Action Predictor", L"History Provider Cache"};

bool LocalAppData(std::wstring* folder) { return frame::SpecialFolder(CSIDL_LOCAL_APPDATA, folder); }

// The profile folder is a cleaner's folder too: one that is, for what it
// is, a root, the user's profile or the Windows folder holds no browser's
// files or folders of these names.
bool IsProtectedProfile(const std::wstring& profile) {
    frame::HeldFolder held;
    return frame::OpenCleanerFolder(profile, &held) == frame::CleanerFolder::kProtected;
}

// Empties ResultList and collects the selected files below the folder.
void CollectFolder(const std::wstring& folder) {
    frame::ResultList().clear();
    FolderScanParams params;
    PrepareCleanerScan(params, folder);
    (void)ScanFolderFiles(params, &CollectSelectedFile, nullptr);
}

}  // namespace

std::uint32_t ClearChromeCache() {
    std::wstring localAppData;
    if (!LocalAppData(&localAppData) || IsProtectedProfile(localAppData + kProfileBelowLocalAppData)) return 0;
    CollectFolder(localAppData + kCacheBelowLocalAppData);
    // The flag is looked at only after each deletion: a cancel during the
    // scan still lets the first collected file go.
    DeleteCollectedFiles();
    return 0;
}

std::uint32_t ClearChromeHistory() {
    std::wstring localAppData;
    if (!LocalAppData(&localAppData)) return 0;
    const std::wstring profile = frame::FullPathOf(localAppData + kProfileBelowLocalAppData);
    if (profile.empty()) return 0;
    if (IsProtectedProfile(profile)) return 0;
    for (const wchar_t* jumpList : kJumpListFolders) {
        CollectFolder(profile + jumpList);
        if (CancelRequested()) return 0;
        DeleteCollectedFiles();
        if (CancelRequested()) return 0;
    }
    for (const wchar_t* name : kHistoryFiles) (void)DeleteProfileFile(profile, name);
    // Today's Chrome keeps the visited pages in this database, not in the
    // files above.
    ClearChromeHistoryDatabase(profile + L"History");
    return 0;
}

}  // namespace kestrune::browsers
