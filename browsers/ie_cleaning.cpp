#include "browsers/ie_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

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
using frame::HeldFolder;

constexpr char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

// The special folder's full path, or the last error.
std::uint32_t LookUp(int csidl, std::wstring* folder) {
    std::wstring path;
    if (!frame::SpecialFolder(csidl, &path)) return ::GetLastError();
    *folder = frame::FullPathOf(path);
    return folder->empty() ? static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND) : 0u;
}

// A cleaner's own folder, held for what it is. 0 and a usable folder; 0 and
// none for a folder that is a root, the profile or the Windows folder (no
// such folder of the browser: emptying it would empty the drive); or the
// Win32 error of the open.
std::uint32_t HoldCleanerFolder(const std::wstring& path, HeldFolder* folder) {
    switch (frame::OpenCleanerFolder(path, folder)) {
        case frame::CleanerFolder::kUsable:
        case frame::CleanerFolder::kProtected:
            return 0;
        case frame::CleanerFolder::kMissing:
            break;
    }
    return ERROR_PATH_NOT_FOUND;
}

// A listing's failure as its Win32 error, never 0.
std::uint32_t ListingError(DWORD error) {
    return error != ERROR_SUCCESS ? error : static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND);
}

// Calls visit(folder, entry) for every file directly in the cookies folder;
// subfolders are neither entered nor reported, links are not followed. A
// cleaner that deletes visits nothing in a folder that is a root, the
// profile or the Windows folder.
template <typename Visit>
std::uint32_t ForEachCookieFile(bool deletes, Visit visit) {
    std::wstring folder;
    if (const std::uint32_t status = LookUp(CSIDL_COOKIES, &folder)) return status;
    HeldFolder held;
    if (deletes) {
        if (const std::uint32_t status = HoldCleanerFolder(folder, &held)) return status;
        if (!held) return 0;
    } else if (const DWORD error = frame::FolderOpenError(HeldFolder::Open(folder, &held))) {
        return error;
    }
    std::vector<FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    if (!held.List(&entries, &error)) return ListingError(error);
    for (FolderEntry& entry : entries) {
        if (entry.IsFolderEntry()) continue;
        // A listing that only reports leaves out links listed as files.
        if (!deletes && !held.CheckFileEntry(&entry)) continue;
        visit(held, entry);
    }
    return 0;
}

std::uint32_t DeleteTempEntries(const HeldFolder& folder) {
    std::vector<FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    if (!folder.List(&entries, &error)) return ListingError(error);
    for (const FolderEntry& entry : entries) {
        if (CancelRequested()) return 0;
        switch (entry.kind) {
            case EntryKind::kLink:
                (void)folder.RemoveLink(entry);  // the link goes, its target is not touched
                break;
            case EntryKind::kFolder: {
                HeldFolder child;
                if (folder.OpenFolder(entry, &child, HeldFolder::Use::kRemove) != frame::OpenOutcome::kOpened) break;
                (void)DeleteTempEntries(child);
                // What a cancel left inside goes with the folder, as the
                // shell's delete would take it, but never through a link.
                if (!child.RemoveSelf()) (void)frame::RemoveTree(std::move(child), frame::TreeRemoval::kEverything);
                break;
            }
            case EntryKind::kFile:
                (void)folder.DeleteFile(entry, true);  // a link listed as a plain file stays
                break;
        }
    }
    return 0;
}

}  // namespace

std::uint32_t DeleteTempInternetTree(const std::wstring& folder) {
    if (!folder.empty()) {
        HeldFolder held;
        if (const DWORD error = frame::FolderOpenError(HeldFolder::Open(folder, &held))) return error;
        return DeleteTempEntries(held);
    }
    std::wstring cache;
    if (const std::uint32_t status = LookUp(CSIDL_INTERNET_CACHE, &cache)) return status;
    HeldFolder held;
    if (const std::uint32_t status = HoldCleanerFolder(cache, &held)) return status;
    return held ? DeleteTempEntries(held) : 0;
}

std::uint32_t DeleteInternetTmpFiles() { return DeleteTempInternetTree(std::wstring()); }

std::uint32_t DeleteInternetHistory() {
    std::wstring cache;
    if (const std::uint32_t status = LookUp(CSIDL_INTERNET_CACHE, &cache)) return status;
    // The "History" folder beside the cache folder: beside what the cache
    // folder is, not how it is written.
    HeldFolder cacheFolder;
    std::wstring parent;
    if (HeldFolder::Open(cache, &cacheFolder) == frame::OpenOutcome::kOpened) {
        const std::wstring rendered = frame::FinalPathOfHandle(cacheFolder.handle());
        std::wstring_view above;
        if (!rendered.empty() && SplitLastName(WithoutTrailingSeparators(rendered), &above, nullptr)) {
            parent.assign(above);
        }
    }
    if (parent.empty()) {
        std::wstring_view above;
        if (!SplitLastName(WithoutTrailingSeparators(cache), &above, nullptr)) above = WithoutTrailingSeparators(cache);
        parent.assign(above);
    }
    HeldFolder history;
    if (frame::OpenCleanerFolder(JoinName(parent, L"History"), &history) == frame::CleanerFolder::kUsable) {
        (void)traces::DeleteByPattern(history, L"*.*", nullptr);
    }
    return 0;
}

std::uint32_t ScanInternetCookies(ScanCallback callback) {
    return ForEachCookieFile(false, [callback](const HeldFolder& folder, const FolderEntry& entry) {
        if (entry.kind == EntryKind::kLink) return;  // no cookie file of this folder
        ScanItem item;
        std::memset(&item, 0, sizeof item);
        frame::CopyToHost(item.path, DisplayPath(folder.PathOf(entry)));
        if (callback != nullptr) callback(item);
    });
}

std::uint32_t DeleteInternetCookies() {
    return ForEachCookieFile(true, [](const HeldFolder& folder, const FolderEntry& entry) {
        // A link goes as a link, a link listed as a plain file stays.
        (void)folder.DeleteFile(entry, true);
    });
}

std::uint32_t DeleteInternetTypedUrls() {
    return static_cast<std::uint32_t>(frame::DeleteRegTree(kTypedUrlsKey, HKEY_CURRENT_USER));
}

}  // namespace kestrune::browsers
