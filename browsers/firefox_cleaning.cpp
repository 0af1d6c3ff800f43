#include "browsers/firefox_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "browsers/browser_folders.h"
#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "browsers/folder_walkers.h"
#include "browsers/history_database.h"
#include "frame/fixed_text.h"
#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/process_state.h"
#include "frame/trace_log.h"
#include "frame/win_handle.h"

namespace kestrune::browsers {
namespace {

using frame::TraceLog;

constexpr char kProfilesBelowAppData[] = "\\Mozilla\\Firefox\\Profiles\\";
constexpr char kLocalProfiles[] = "%LOCALAPPDATA%\\Mozilla\\Firefox\\Profiles\\";
constexpr std::uint32_t kSearchDepth = 2;

// A folder text that does not fit a path buffer counts as not found.
bool RoamingProfilesFolder(std::string* folder) {
    std::string appData;
    if (!LookUpSpecialFolder(CSIDL_APPDATA, &appData)) return false;
    *folder = appData + kProfilesBelowAppData;
    return FitsPathBuffer(folder->size());
}

bool LocalProfilesFolder(std::string* folder) {
    std::string localAppData;
    if (!LookUpSpecialFolder(CSIDL_LOCAL_APPDATA, &localAppData)) return false;
    *folder = ExpandLocalAppData(kLocalProfiles, localAppData);
    return FitsPathBuffer(folder->size());
}

// The first folder named name at most two levels below the local profiles
// folder, or "". The search stops early on a cancel.
std::string FindInLocalProfiles(const std::string& localProfiles, const char* name) {
    char found[kPathBufferSize] = {};
    (void)FindSubfolder(localProfiles.c_str(), name, &CollectSelectedFile, found, kSearchDepth,
                        localProfiles.c_str());
    return found;
}

void ScanForDeletion(const std::string& folder) {
    FolderScanParams params;
    PrepareCleanerScan(params, folder.c_str());
    frame::ResultList().clear();
    (void)ScanFolderFiles(params, &CollectSelectedFile, nullptr);
}

}  // namespace

std::string FindDefaultProfile(const std::string& profilesFolder) {
    const std::string folder = WithTrailingBackslash(profilesFolder);
    WIN32_FIND_DATAA entry;
    UniqueFind listing(
        ::FindFirstFileExA((folder + "*.*").c_str(), FindExInfoStandard, &entry, FindExSearchNameMatch, nullptr, 0));
    if (!listing) return std::string();
    do {
        if (!frame::IsFolderEntry(entry.dwFileAttributes) || frame::IsLinkEntry(entry.dwFileAttributes)) continue;
        if (IsDotEntry(entry.cFileName) || !IsDefaultProfileName(entry.cFileName)) continue;
        const std::string profile = folder + entry.cFileName + '\\';
        // A profile whose path would not fit is passed over.
        if (FitsPathBuffer(profile.size())) return profile;
    } while (::FindNextFileA(listing.get(), &entry));
    return std::string();
}

std::uint32_t ClearFirefoxCache() {
    std::string localProfiles;
    if (!LocalProfilesFolder(&localProfiles)) return 0;
    TraceLog("Firefox find cache dir start");
    const std::string found = FindInLocalProfiles(localProfiles, "cache2");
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
    std::string roamingProfiles;
    if (!RoamingProfilesFolder(&roamingProfiles)) return 0;
    const std::string profile = FindDefaultProfile(roamingProfiles);
    if (!profile.empty()) {
        const std::string database = profile + "places.sqlite";
        if (FitsPathBuffer(database.size())) ClearHistoryTables(database);
    }

    std::string localProfiles;
    if (!LocalProfilesFolder(&localProfiles)) return 0;
    const std::string found = FindInLocalProfiles(localProfiles, "thumbnails");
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

std::uint32_t DeleteFirefoxProfileFile(const char* fileName) {
    std::string roamingProfiles;
    if (fileName == nullptr || !RoamingProfilesFolder(&roamingProfiles)) return 0;
    const std::string profile = FindDefaultProfile(roamingProfiles);
    if (profile.empty()) return 0;
    const std::string path = profile + fileName;
    if (FitsPathBuffer(path.size())) ::DeleteFileA(path.c_str());
    return 0;
}

}  // namespace kestrune::browsers
