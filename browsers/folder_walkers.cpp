#include "browsers/folder_walkers.h"

#include <cstring>
#include <string>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/process_state.h"
#include "frame/wide_path.h"

namespace kestrune::browsers {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::FolderListing;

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

bool IsSelected(const FolderScanParams& params, const FolderEntry& entry) {
    if (params.includeHidden == 0 && entry.IsHidden()) return false;
    if (params.sizeLimit > 0 && entry.size > static_cast<std::uint64_t>(params.sizeLimit)) return false;
    if (!WithinDateBounds(params, entry.lastWrite)) return false;
    const std::string_view mode(params.mode, strnlen(params.mode, sizeof params.mode));
    if (EqualsIgnoreCase(mode, "FolderFirFox") && !EndsInCacheFolder(frame::Utf8Of(JoinName(params.folder, L"")))) {
        return false;
    }
    return true;
}

// "RECYCLER", "$RECYCLE.BIN" and "System Volume Information" directly
// below a drive root.
bool IsRootSystemFolder(const std::wstring& folder, const std::wstring& name) {
    if (!IsRootPath(WithoutTrailingSeparators(folder))) return false;
    for (const wchar_t* system : {L"RECYCLER", L"$RECYCLE.BIN", L"System Volume Information"}) {
        if (EqualsAsciiNoCase(name, system)) return true;
    }
    return false;
}

}  // namespace

void PrepareCleanerScan(FolderScanParams& params, const std::wstring& folder) {
    params = FolderScanParams{};
    const std::wstring full = frame::FullPathOf(folder);
    params.folder = full.empty() ? folder : frame::LongPathOf(full);
    CopyText(params.mode, "Folder");
    params.pattern = L"*.*";
    params.sizeLimit = 0;
    params.includeHidden = 0;
    params.recurse = 1;
    params.tag = 0;
}

std::uint32_t FindSubfolder(const std::wstring& startFolder, const std::wstring& targetName, WalkerCallback callback,
                            std::wstring* foundPath, std::uint32_t maxDepth, const std::wstring& rootFolder) {
    if (foundPath == nullptr || !foundPath->empty()) return 1;
    const std::wstring folder(WithoutTrailingSeparators(startFolder));
    const std::wstring root = JoinName(WithoutTrailingSeparators(rootFolder), L"");

    FolderListing listing(folder, L"*.*");
    if (!listing.ok()) return 0;
    std::uint32_t result = 0;
    FolderEntry entry;
    while (foundPath->empty() && listing.Next(&entry)) {
        if (entry.kind == EntryKind::kLink) continue;  // neither taken as the folder sought nor entered
        if (entry.kind == EntryKind::kFolder) {
            const std::wstring sub = JoinName(listing.PathOf(entry), L"");
            const std::wstring below = sub.size() > root.size() ? sub.substr(root.size()) : std::wstring();
            const std::uint32_t depth = CountPathSeparators(frame::Utf8Of(below).c_str());
            // Deeper than allowed: the rest of this folder is not looked at.
            if (depth >= 1 && depth > maxDepth) break;
            if (EqualsAsciiNoCase(entry.name, targetName)) {
                *foundPath = sub;
                break;
            }
            result = FindSubfolder(sub, targetName, callback, foundPath, maxDepth, rootFolder);
            if (result == kWalkStop) break;
        } else if (callback != nullptr) {
            // Only for the callback to report a cancel.
            if (callback(FileScanRecord{}) == kWalkStop) {
                result = kWalkStop;
                break;
            }
        }
    }
    return result;
}

std::uint32_t ScanFolderFiles(FolderScanParams& params, WalkerCallback callback, ScanTotals* totals) {
    const std::wstring folder(WithoutTrailingSeparators(params.folder));
    FolderListing listing(folder, params.pattern);
    if (!listing.ok()) return 0;
    std::uint32_t result = 0;
    FolderEntry entry;
    while (listing.Next(&entry)) {
        if (entry.kind == EntryKind::kLink) continue;  // never entered nor reported
        if (entry.kind == EntryKind::kFolder) {
            if (params.recurse == 0) continue;
            if (IsRootSystemFolder(folder, entry.name)) continue;
            const std::wstring saved = params.folder;
            params.folder = JoinName(listing.PathOf(entry), L"");
            result = ScanFolderFiles(params, callback, totals);
            params.folder = saved;
            if (result == kWalkStop) break;
            continue;
        }
        FileScanRecord record;
        // The folder is in long form and the listing gives long names.
        record.path = listing.PathOf(entry);
        record.sizeLow = static_cast<std::uint32_t>(entry.size);
        record.sizeHigh = static_cast<std::uint32_t>(entry.size >> 32);
        record.tag = params.tag;
        record.selected = IsSelected(params, entry) ? 1 : 0;
        if (record.selected != 0 && totals != nullptr) {
            totals->files += 1;
            totals->bytes += entry.size;
        }
        if (callback != nullptr && callback(std::move(record)) == kWalkStop) {
            result = kWalkStop;
            break;
        }
    }
    return result;
}

std::uint32_t CollectSelectedFile(FileScanRecord record) {
    if (record.selected != 0) frame::ResultList().push_back(std::move(record.path));
    return CancelRequested() ? kWalkStop : 0;
}

void DeleteCollectedFiles() {
    const auto& list = frame::ResultList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Listed as a file, never as a link: its attributes are not changed
        // first and the result is not looked at.
        (void)frame::DeleteFileAt(list[i]);
        if (CancelRequested()) break;
    }
}

}  // namespace kestrune::browsers
