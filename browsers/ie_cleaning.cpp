#include "browsers/ie_cleaning.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "browsers/browser_folders.h"
#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "frame/fixed_text.h"
#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/registry_ops.h"
#include "frame/win_handle.h"
#include "traces/deletion_walkers.h"

namespace kestrune::browsers {
namespace {

constexpr char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
constexpr char kAllEntries[] = "\\*.*";

bool IsDotName(const char* name) { return EqualsIgnoreCase(name, ".") || EqualsIgnoreCase(name, ".."); }

// Calls visit(path) for every file directly in the cookies folder; subfolders
// are neither entered nor reported.
template <typename Visit>
std::uint32_t ForEachCookieFile(Visit visit) {
    std::string folder;
    if (!LookUpSpecialFolder(CSIDL_COOKIES, &folder)) return ::GetLastError();
    WIN32_FIND_DATAA entry;
    UniqueFind listing(::FindFirstFileA((folder + kAllEntries).c_str(), &entry));
    if (!listing) return ::GetLastError();
    do {
        if (IsDotName(entry.cFileName) || frame::IsFolderEntry(entry.dwFileAttributes)) continue;
        const std::string path = folder + '\\' + entry.cFileName;
        if (FitsPathBuffer(path.size())) visit(path);
    } while (::FindNextFileA(listing.get(), &entry));
    return 0;
}

}  // namespace

std::uint32_t DeleteTempInternetTree(const char* searchText) {
    std::string search;
    if (searchText != nullptr && searchText[0] != '\0') {
        search = searchText;
    } else {
        std::string cache;
        if (!LookUpSpecialFolder(CSIDL_INTERNET_CACHE, &cache)) return ::GetLastError();
        search = cache + kAllEntries;
    }
    if (!FitsPathBuffer(search.size())) return ERROR_FILENAME_EXCED_RANGE;

    WIN32_FIND_DATAA entry;
    UniqueFind listing(::FindFirstFileA(search.c_str(), &entry));
    if (!listing) return ::GetLastError();
    const std::string folderPart(FolderPartOfPattern(search));
    do {
        if (IsDotName(entry.cFileName)) continue;
        if (CancelRequested()) return 0;
        const std::string full = folderPart + entry.cFileName;
        if (!FitsPathBuffer(full.size())) continue;
        if (frame::IsFolderEntry(entry.dwFileAttributes)) {
            if (frame::IsLinkEntry(entry.dwFileAttributes)) {
                frame::RemoveLink(full.c_str());  // the link goes, its target is not touched
                continue;
            }
            const std::string sub = full + kAllEntries;
            if (!FitsPathBuffer(sub.size())) continue;
            DeleteTempInternetTree(sub.c_str());
            if (!::RemoveDirectoryA(full.c_str())) (void)frame::ShellDeleteFolder(full.c_str());
        } else {
            ::SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(full.c_str());
        }
    } while (::FindNextFileA(listing.get(), &entry));
    return 0;
}

std::uint32_t DeleteInternetTmpFiles() { return DeleteTempInternetTree(nullptr); }

std::uint32_t DeleteInternetHistory() {
    std::string cache;
    if (!LookUpSpecialFolder(CSIDL_INTERNET_CACHE, &cache)) return ::GetLastError();
    const std::string pattern = std::string(CutAtLastBackslash(cache)) + "\\History\\*.*";
    (void)traces::DeleteByPattern(pattern.c_str(), nullptr);
    return 0;
}

std::uint32_t ScanInternetCookies(ScanCallback callback) {
    return ForEachCookieFile([callback](const std::string& path) {
        ScanItem item;
        std::memset(&item, 0, sizeof item);
        CopyText(item.path, path);
        if (callback != nullptr) callback(item);
    });
}

std::uint32_t DeleteInternetCookies() {
    return ForEachCookieFile([](const std::string& path) {
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(path.c_str());
    });
}

std::uint32_t DeleteInternetTypedUrls() {
    return static_cast<std::uint32_t>(frame::DeleteRegTree(kTypedUrlsKey, HKEY_CURRENT_USER));
}

}  // namespace kestrune::browsers
