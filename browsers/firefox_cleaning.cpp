#include "browsers/firefox_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "browsers/history_database.h"
#include "browsers/profile_files.h"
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

// The profile's SQLite databases keep their latest rows beside them.
bool IsDatabaseName(std::wstring_view name) {
    constexpr std::wstring_view kDatabaseEnd = L".sqlite";
    return name.size() > kDatabaseEnd.size() && name.substr(name.size() - kDatabaseEnd.size()) == kDatabaseEnd;
}

// The folder below a special folder, in full extended form with a trailing
// backslash; false when the shell cannot give the special folder, or when
// the folder is, for what it is, a root, the profile or the Windows folder:
// every folder there would be taken for a browser profile.
bool ProfilesFolder(int csidl, const wchar_t* below, std::wstring* folder) {
    std::wstring special;
    if (!frame::SpecialFolder(csidl, &special)) return false;
    const std::wstring full = frame::FullPathOf(special + below);
    if (full.empty()) return false;
    frame::HeldFolder held;
    if (frame::OpenCleanerFolder(full, &held) == frame::CleanerFolder::kProtected) return false;
    *folder = JoinName(WithoutTrailingSeparators(full), L"");
    return true;
}

bool RoamingProfilesFolder(std::wstring* folder) { return ProfilesFolder(CSIDL_APPDATA, kProfilesBelowAppData, folder); }

bool LocalProfilesFolder(std::wstring* folder) {
    return ProfilesFolder(CSIDL_LOCAL_APPDATA, kProfilesBelowLocalAppData, folder);
}

using HeldFolderRef = std::shared_ptr<const frame::HeldFolder>;

// The first folder named name at most two levels below the local profiles
// folder, held as it was found, or none. The search stops early on a
// cancel.
HeldFolderRef FindInLocalProfiles(const std::wstring& localProfiles, const wchar_t* name) {
    std::wstring found;
    HeldFolderRef folder;
    (void)FindSubfolder(localProfiles, name, &CollectSelectedFile, &found, kSearchDepth, localProfiles, &folder);
    return found.empty() ? HeldFolderRef() : folder;
}

void ScanForDeletion(const HeldFolderRef& folder) {
    FolderScanParams params;
    PrepareCleanerScan(params, folder);
    frame::ResultList().clear();
    (void)ScanFolderFiles(params, &CollectSelectedFile, nullptr);
}

// Every folder directly inside profilesFolder whose name holds ".default"
// (with this case), in listing order, with a backslash; at most the first.
std::vector<std::wstring> ListDefaultProfiles(const std::wstring& profilesFolder, bool firstOnly) {
    std::vector<std::wstring> profiles;
    frame::HeldFolder folder;
    std::vector<frame::FolderEntry> entries;
    if (frame::HeldFolder::Open(std::wstring(WithoutTrailingSeparators(profilesFolder)), &folder) !=
            frame::OpenOutcome::kOpened ||
        !folder.List(&entries)) {
        return profiles;
    }
    for (const frame::FolderEntry& entry : entries) {
        if (entry.kind != frame::EntryKind::kFolder) continue;  // a link is never taken as a profile
        if (entry.name.find(L".default") == std::wstring::npos) continue;
        profiles.push_back(JoinName(folder.PathOf(entry), L""));
        if (firstOnly) break;
    }
    return profiles;
}

// The folder found by the search, then the folder of that name directly in
// each other default profile of the local profiles folder: with two default
// profiles the search may well meet the one Firefox does not use first.
// Each is held from its profile's listing on.
std::vector<HeldFolderRef> FoldersToClear(const std::wstring& localProfiles, const HeldFolderRef& found,
                                          const wchar_t* name) {
    std::vector<HeldFolderRef> folders = {found};
    for (const std::wstring& profile : FindDefaultProfiles(localProfiles)) {
        frame::HeldFolder held;
        std::vector<frame::FolderEntry> entries;
        if (frame::HeldFolder::Open(std::wstring(WithoutTrailingSeparators(profile)), &held) !=
                frame::OpenOutcome::kOpened ||
            !held.List(&entries)) {
            continue;
        }
        for (const frame::FolderEntry& entry : entries) {
            if (entry.kind != frame::EntryKind::kFolder || !EqualsAsciiNoCase(entry.name, name)) continue;
            auto folder = std::make_shared<frame::HeldFolder>();
            if (held.OpenFolder(entry, folder.get()) != frame::OpenOutcome::kOpened) break;
            if (!frame::IsSameFolder(*folder, *found)) folders.push_back(std::move(folder));
            break;
        }
    }
    return folders;
}

// Scans and deletes each folder in turn, with the scan's two trace lines,
// stopping at a cancel before a scan, before the deletions and after any
// deletion.
void ClearFolders(const std::vector<HeldFolderRef>& folders, const char* scanStart, const char* scanEnd) {
    for (const HeldFolderRef& folder : folders) {
        if (CancelRequested()) return;
        TraceLog(scanStart);
        ScanForDeletion(folder);
        TraceLog(scanEnd);
        if (CancelRequested()) return;
        DeleteCollectedFiles();
    }
}

}  // namespace

std::vector<std::wstring> FindDefaultProfiles(const std::wstring& profilesFolder) {
    return ListDefaultProfiles(profilesFolder, false);
}

std::wstring FindDefaultProfile(const std::wstring& profilesFolder) {
    const std::vector<std::wstring> first = ListDefaultProfiles(profilesFolder, true);
    return first.empty() ? std::wstring() : first.front();
}

std::uint32_t ClearFirefoxCache() {
    std::wstring localProfiles;
    if (!LocalProfilesFolder(&localProfiles)) return 0;
    TraceLog("Firefox find cache dir start");
    const HeldFolderRef found = FindInLocalProfiles(localProfiles, L"cache2");
    TraceLog("Firefox find cache dir end");
    if (found == nullptr) {
        TraceLog("Firefox not find cache dir!");
        return 0;
    }
    ClearFolders(FoldersToClear(localProfiles, found, L"cache2"), "Firefox scan cache dir start",
                 "Firefox scan cache dir end");
    return 0;
}

std::uint32_t ClearFirefoxHistory() {
    TraceLog("Firefox find history dir start");
    std::wstring roamingProfiles;
    if (!RoamingProfilesFolder(&roamingProfiles)) return 0;
    ClearFirefoxHistoryDatabases(FindDefaultProfiles(roamingProfiles));

    std::wstring localProfiles;
    if (!LocalProfilesFolder(&localProfiles)) return 0;
    const HeldFolderRef found = FindInLocalProfiles(localProfiles, L"thumbnails");
    TraceLog("Firefox find history dir end");
    if (found == nullptr) {
        TraceLog("Firefox not find history dir");
        return 0;
    }
    ClearFolders(FoldersToClear(localProfiles, found, L"thumbnails"), "Firefox scan history dir start",
                 "Firefox scan history dir end");
    return 0;
}

std::uint32_t DeleteFirefoxProfileFile(const wchar_t* fileName) {
    std::wstring roamingProfiles;
    if (fileName == nullptr || !RoamingProfilesFolder(&roamingProfiles)) return 0;
    // The profile Firefox uses need not be the first one listed: each goes.
    for (const std::wstring& profile : FindDefaultProfiles(roamingProfiles)) {
        if (IsDatabaseName(fileName)) {
            DeleteProfileDatabase(profile, fileName);
        } else {
            (void)DeleteProfileFile(profile, fileName);
        }
    }
    return 0;
}

}  // namespace kestrune::browsers
