#include "browsers/firefox_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "browsers/history_database.h"
#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/process_state.h"
#include "frame/system_folders.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"

namespace kestrune::browsers {
namespace {

using frame::TraceLog;

constexpr wchar_t kProfilesBelowAppData[] = L"\\Mozilla\\Firefox\\Profiles\\";
constexpr wchar_t kProfilesBelowLocalAppData[] = L"\\Mozilla\\Firefox\\Profiles\\";
constexpr std::uint32_t kSearchDepth = 2;

// The folder below a special folder, in full extended form with a trailing
// backslash; false when the shell cannot give the special folder.
bool ProfilesFolder(int csidl, const wchar_t* below, std::wstring* folder) {
    std::wstring special;
    if (!frame::SpecialFolder(csidl, &special)) return false;
    const std::wstring full = frame::FullPathOf(special + below);
    if (full.empty()) return false;
    *folder = JoinName(WithoutTrailingSeparators(full), L"");
    return true;
}

bool RoamingProfilesFolder(std::wstring* folder) { return ProfilesFolder(CSIDL_APPDATA, kProfilesBelowAppData, folder); }

bool LocalProfilesFolder(std::wstring* folder) {
    return ProfilesFolder(CSIDL_LOCAL_APPDATA, kProfilesBelowLocalAppData, folder);
}

// The first folder named name at most two levels below the local profiles
// folder, or "". The search stops early on a cancel.
std::wstring FindInLocalProfiles(const std::wstring& localProfiles, const wchar_t* name) {
    std::wstring found;
    (void)FindSubfolder(localProfiles, name, &CollectSelectedFile, &found, kSearchDepth, localProfiles);
    return found;
}

void ScanForDeletion(const std::wstring& folder) {
    FolderScanParams params;
    PrepareCleanerScan(params, folder);
    frame::ResultList().clear();
    (void)ScanFolderFiles(params, &CollectSelectedFile, nullptr);
}

}  // namespace

std::wstring FindDefaultProfile(const std::wstring& profilesFolder) {
    frame::FolderListing listing(std::wstring(WithoutTrailingSeparators(profilesFolder)), L"*.*");
    frame::FolderEntry entry;
    while (listing.Next(&entry)) {
        if (entry.kind != frame::EntryKind::kFolder) continue;  // a link is never taken as a profile
        if (entry.name.find(L".default") == std::wstring::npos) continue;
        return JoinName(listing.PathOf(entry), L"");
    }
    return std::wstring();
}

std::uint32_t ClearFirefoxCache() {
    std::wstring localProfiles;
    if (!LocalProfilesFolder(&localProfiles)) return 0;
    TraceLog("Firefox find cache dir start");
    const std::wstring found = FindInLocalProfiles(localProfiles, L"cache2");
    TraceLog("Firefox find cache dir end");
    if (found.empty()) {
        TraceLog("Firefox not find cache dir!");
        return 0;
    }
    if (CancelRequested()) return 0;
    TraceLog("Firefox scan cache dir start");
    ScanForDeletion(found);
    TraceLog("Firefox scan cache dir end");
    if (CancelRequested()) return 0;
    DeleteCollectedFiles();
    return 0;
}

std::uint32_t ClearFirefoxHistory() {
    TraceLog("Firefox find history dir start");
    std::wstring roamingProfiles;
    if (!RoamingProfilesFolder(&roamingProfiles)) return 0;
    const std::wstring profile = FindDefaultProfile(roamingProfiles);
    if (!profile.empty()) ClearHistoryTables(profile + L"places.sqlite");

    std::wstring localProfiles;
    if (!LocalProfilesFolder(&localProfiles)) return 0;
    const std::wstring found = FindInLocalProfiles(localProfiles, L"thumbnails");
    TraceLog("Firefox find history dir end");
    if (found.empty()) {
        TraceLog("Firefox not find history dir");
        return 0;
    }
    if (CancelRequested()) return 0;
    TraceLog("Firefox scan history dir start");
    ScanForDeletion(found);
    TraceLog("Firefox scan history dir end");
    if (CancelRequested()) return 0;
    DeleteCollectedFiles();
    return 0;
}

std::uint32_t DeleteFirefoxProfileFile(const wchar_t* fileName) {
    std::wstring roamingProfiles;
    if (fileName == nullptr || !RoamingProfilesFolder(&roamingProfiles)) return 0;
    const std::wstring profile = FindDefaultProfile(roamingProfiles);
    if (profile.empty()) return 0;
    (void)frame::DeleteFileAt(profile + fileName);
    return 0;
}

}  // namespace kestrune::browsers
