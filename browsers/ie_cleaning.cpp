#include "browsers/ie_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/registry_ops.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "traces/deletion_walkers.h"
#include "traces/trace_paths.h"

namespace kestrune::browsers {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::FolderListing;

constexpr char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

// The special folder's full path, or the last error.
std::uint32_t LookUp(int csidl, std::wstring* folder) {
    std::wstring path;
    if (!frame::SpecialFolder(csidl, &path)) return ::GetLastError();
    *folder = frame::FullPathOf(path);
    return folder->empty() ? static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND) : 0u;
}

// A cache or cookie folder at the root of a drive or share is no such
// folder: emptying it would empty the drive.
bool IsRootFolder(const std::wstring& full) {
    return traces::IsDriveOrShareRoot(frame::Utf8Of(DisplayPath(full))) || frame::IsVolumeRoot(full);
}

// Calls visit(path, entry) for every file directly in the cookies folder;
// subfolders are neither entered nor reported, links are not followed. A
// cleaner that deletes visits nothing in a folder at a root.
template <typename Visit>
std::uint32_t ForEachCookieFile(bool deletes, Visit visit) {
    std::wstring folder;
    if (const std::uint32_t status = LookUp(CSIDL_COOKIES, &folder)) return status;
    FolderListing listing(folder, L"*", deletes ? frame::FileLinkCheck::kByWalker : frame::FileLinkCheck::kByListing);
    if (!listing.ok()) return listing.error();
    if (deletes && IsRootFolder(folder)) return 0;
    FolderEntry entry;
    while (listing.Next(&entry)) {
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        visit(listing, entry);
    }
    return 0;
}

std::uint32_t DeleteTempEntries(const std::wstring& folder) {
    FolderListing listing(folder, L"*", frame::FileLinkCheck::kByWalker);
    if (!listing.ok()) return listing.error();
    FolderEntry entry;
    while (listing.Next(&entry)) {
        if (CancelRequested()) return 0;
        const std::wstring full = listing.PathOf(entry);
        switch (entry.kind) {
            case EntryKind::kLink:
                (void)frame::RemoveLink(full, entry.link);  // the link goes, its target is not touched
                break;
            case EntryKind::kFolder:
                (void)DeleteTempEntries(full);
                // What a cancel left inside goes with the folder, as the
                // shell's delete would take it, but never through a link.
                if (!frame::RemoveFolderAt(full)) (void)frame::RemoveTree(full, frame::TreeRemoval::kEverything);
                break;
            case EntryKind::kFile: {
                frame::ListedFile file(listing, entry);
                file.ClearAttributes();
                (void)file.Delete();  // a link listed as a plain file stays
                break;
            }
        }
    }
    return 0;
}

}  // namespace

std::uint32_t DeleteTempInternetTree(const std::wstring& folder) {
    if (!folder.empty()) return DeleteTempEntries(folder);
    std::wstring cache;
    if (const std::uint32_t status = LookUp(CSIDL_INTERNET_CACHE, &cache)) return status;
    if (IsRootFolder(cache)) return 0;
    return DeleteTempEntries(cache);
}

std::uint32_t DeleteInternetTmpFiles() { return DeleteTempInternetTree(std::wstring()); }

std::uint32_t DeleteInternetHistory() {
    std::wstring cache;
    if (const std::uint32_t status = LookUp(CSIDL_INTERNET_CACHE, &cache)) return status;
    // The "History" folder beside the cache folder, as the platform
    // resolves the cache's path ("R:\sub\.." is the root R:\).
    std::wstring_view parent;
    if (!SplitLastName(WithoutTrailingSeparators(cache), &parent, nullptr)) {
        parent = WithoutTrailingSeparators(cache);
    }
    (void)traces::DeleteByPattern(JoinName(parent, L"History"), L"*.*", nullptr);
    return 0;
}

std::uint32_t ScanInternetCookies(ScanCallback callback) {
    return ForEachCookieFile(false, [callback](FolderListing& listing, const FolderEntry& entry) {
        if (entry.kind == EntryKind::kLink) return;  // no cookie file of this folder
        ScanItem item;
        std::memset(&item, 0, sizeof item);
        frame::CopyToHost(item.path, DisplayPath(listing.PathOf(entry)));
        if (callback != nullptr) callback(item);
    });
}

std::uint32_t DeleteInternetCookies() {
    return ForEachCookieFile(true, [](FolderListing& listing, const FolderEntry& entry) {
        if (entry.kind == EntryKind::kLink) {
            (void)frame::RemoveLink(listing.PathOf(entry), entry.link);
            return;
        }
        frame::ListedFile file(listing, entry);
        file.ClearAttributes();
        (void)file.Delete();  // a link listed as a plain file stays
    });
}

std::uint32_t DeleteInternetTypedUrls() {
    return static_cast<std::uint32_t>(frame::DeleteRegTree(kTypedUrlsKey, HKEY_CURRENT_USER));
}

}  // namespace kestrune::browsers
