#include "browsers/folder_walkers.h"

#include <cstring>
#include <string>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "frame/fixed_text.h"
#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/process_state.h"
#include "frame/win_handle.h"

namespace kestrune::browsers {
namespace {

UniqueFind StartListing(const std::string& searchText, WIN32_FIND_DATAA& entry) {
    return UniqueFind(
        ::FindFirstFileExA(searchText.c_str(), FindExInfoStandard, &entry, FindExSearchNameMatch, nullptr, 0));
}

bool IsDotName(const char* name) { return EqualsIgnoreCase(name, ".") || EqualsIgnoreCase(name, ".."); }

std::uint64_t FileSize(const WIN32_FIND_DATAA& entry) {
    return (std::uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow;
}

// A date bound against the file's last-write time in local time. A bound that
// is no valid date selects nothing, so a broken filter never widens a scan.
bool WithinDateBounds(const FolderScanParams& params, const FILETIME& lastWrite) {
    if (params.dateFrom.wYear == 0 && params.dateTo.wYear == 0) return true;
    FILETIME localWrite{};
    if (!::FileTimeToLocalFileTime(&lastWrite, &localWrite)) return false;
    if (params.dateFrom.wYear != 0) {
        FILETIME from{};
        if (!::SystemTimeToFileTime(&params.dateFrom, &from) || ::CompareFileTime(&from, &localWrite) > 0) return false;
    }
    if (params.dateTo.wYear != 0) {
        FILETIME to{};
        if (!::SystemTimeToFileTime(&params.dateTo, &to) || ::CompareFileTime(&to, &localWrite) < 0) return false;
    }
    return true;
}

bool IsSelected(const FolderScanParams& params, const WIN32_FIND_DATAA& entry) {
    if (params.includeHidden == 0 && (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) return false;
    if (params.sizeLimit > 0 && FileSize(entry) > static_cast<std::uint64_t>(params.sizeLimit)) return false;
    if (!WithinDateBounds(params, entry.ftLastWriteTime)) return false;
    const std::string_view mode(params.mode, strnlen(params.mode, sizeof params.mode));
    if (EqualsIgnoreCase(mode, "FolderFirFox") &&
        !EndsInCacheFolder(std::string_view(params.folder, strnlen(params.folder, sizeof params.folder)))) {
        return false;
    }
    return true;
}

// The long-name form of the path, in place; kept as it is when the platform
// cannot give one that fits.
void ToLongName(char (&path)[260]) {
    char longName[260] = {};
    const DWORD n = ::GetLongPathNameA(path, longName, sizeof longName);
    if (n != 0 && n < sizeof longName) std::memcpy(path, longName, n + 1);
}

}  // namespace

void PrepareCleanerScan(FolderScanParams& params, const char* folder) noexcept {
    std::memset(&params, 0, sizeof params);
    CopyText(params.folder, folder != nullptr ? folder : "");
    CopyText(params.mode, "Folder");
    CopyText(params.pattern, "*.*");
    params.sizeLimit = 0;
    params.includeHidden = 0;
    params.recurse = 1;
    params.tag = 0;
}

std::uint32_t FindSubfolder(const char* startFolder, const char* targetName, WalkerCallback callback,
                            char* foundPath, std::uint32_t maxDepth, const char* rootFolder) {
    if (foundPath == nullptr || foundPath[0] != '\0') return 1;
    if (startFolder == nullptr || targetName == nullptr || rootFolder == nullptr) return 0;
    const std::string folder = WithTrailingBackslash(startFolder);
    const std::size_t rootLength = std::strlen(rootFolder);

    WIN32_FIND_DATAA entry;
    UniqueFind listing = StartListing(folder + "*.*", entry);
    if (!listing) return 0;
    std::uint32_t result = 0;
    do {
        if (IsDotName(entry.cFileName)) continue;
        if (frame::IsFolderEntry(entry.dwFileAttributes)) {
            // A link is neither taken as the folder sought nor entered.
            if (frame::IsLinkEntry(entry.dwFileAttributes)) continue;
            const std::string sub = folder + entry.cFileName + '\\';
            if (!FitsPathBuffer(sub.size())) continue;
            const std::string below = sub.size() > rootLength ? sub.substr(rootLength) : std::string();
            const std::uint32_t depth = CountPathSeparators(below.c_str());
            // Deeper than allowed: the rest of this folder is not looked at.
            if (depth >= 1 && depth > maxDepth) break;
            if (EqualsIgnoreCase(entry.cFileName, targetName)) {
                CopyText(foundPath, kPathBufferSize, sub);
                break;
            }
            result = FindSubfolder(sub.c_str(), targetName, callback, foundPath, maxDepth, rootFolder);
            if (result == kWalkStop) break;
        } else if (callback != nullptr) {
            // Only for the callback to report a cancel.
            FileScanRecord blank;
            std::memset(&blank, 0, sizeof blank);
            if (callback(blank) == kWalkStop) {
                result = kWalkStop;
                break;
            }
        }
    } while (foundPath[0] == '\0' && ::FindNextFileA(listing.get(), &entry));
    return result;
}

std::uint32_t ScanFolderFiles(FolderScanParams& params, WalkerCallback callback, ScanTotals* totals) {
    params.folder[sizeof params.folder - 1] = '\0';
    params.pattern[sizeof params.pattern - 1] = '\0';
    const std::string folder = WithTrailingBackslash(params.folder);

    WIN32_FIND_DATAA entry;
    UniqueFind listing = StartListing(folder + params.pattern, entry);
    if (!listing) return 0;
    std::uint32_t result = 0;
    do {
        if (IsDotName(entry.cFileName)) continue;
        if (frame::IsFolderEntry(entry.dwFileAttributes)) {
            if (params.recurse == 0) continue;
            if (frame::IsLinkEntry(entry.dwFileAttributes)) continue;  // never entered
            if (IsRootSystemFolder(params.folder, entry.cFileName)) continue;
            const std::string sub = folder + entry.cFileName + '\\';
            if (!FitsPathBuffer(sub.size())) continue;
            char saved[sizeof params.folder];
            std::memcpy(saved, params.folder, sizeof saved);
            CopyText(params.folder, sub);
            result = ScanFolderFiles(params, callback, totals);
            std::memcpy(params.folder, saved, sizeof saved);
            if (result == kWalkStop) break;
        } else {
            const std::string path = folder + entry.cFileName;
            if (!FitsPathBuffer(path.size())) continue;
            FileScanRecord record;
            std::memset(&record, 0, sizeof record);
            CopyText(record.path, path);
            ToLongName(record.path);
            record.sizeLow = entry.nFileSizeLow;
            record.sizeHigh = entry.nFileSizeHigh;
            record.tag = params.tag;
            record.selected = IsSelected(params, entry) ? 1 : 0;
            if (record.selected != 0 && totals != nullptr) {
                totals->files += 1;
                totals->bytes += FileSize(entry);
            }
            if (callback != nullptr && callback(record) == kWalkStop) {
                result = kWalkStop;
                break;
            }
        }
    } while (::FindNextFileA(listing.get(), &entry));
    return result;
}

std::uint32_t CollectSelectedFile(FileScanRecord record) {
    if (record.selected != 0) {
        record.path[sizeof record.path - 1] = '\0';
        frame::ResultList().emplace_back(record.path);
    }
    return CancelRequested() ? kWalkStop : 0;
}

void DeleteCollectedFiles() {
    const auto& list = frame::ResultList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        ::DeleteFileA(list[i].c_str());
        if (CancelRequested()) break;
    }
}

}  // namespace kestrune::browsers
