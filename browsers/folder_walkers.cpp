#include "browsers/folder_walkers.h"

#include <cstring>
#include <string>
#include <vector>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"
#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/nt_file.h"
#include "frame/process_state.h"
#include "frame/wide_path.h"

namespace kestrune::browsers {
namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::HeldFolder;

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

// "RECYCLER", "$RECYCLE.BIN" and "System Volume Information", skipped
// directly below a drive root.
bool IsRootSystemFolder(const std::wstring& name) {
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
    // Held by its long form: every path below it is one too.
    auto held = std::make_shared<frame::HeldFolder>();
    const frame::CleanerFolder usable = frame::OpenCleanerFolder(params.folder, held.get());
    if (usable == frame::CleanerFolder::kUsable) params.held = std::move(held);
    params.refused = usable == frame::CleanerFolder::kProtected;
    CopyText(params.mode, "Folder");
    params.pattern = L"*.*";
    params.sizeLimit = 0;
    params.includeHidden = 0;
    params.recurse = 1;
    params.tag = 0;
}

void PrepareCleanerScan(FolderScanParams& params, std::shared_ptr<const frame::HeldFolder> folder) {
    params = FolderScanParams{};
    if (folder == nullptr || !*folder) {
        params.refused = true;
        return;
    }
    params.folder = JoinName(folder->path(), L"");
    params.held = std::move(folder);
    CopyText(params.mode, "Folder");
    params.pattern = L"*.*";
    params.recurse = 1;
}

namespace {

std::uint32_t SearchLevel(const HeldFolder& folder, const std::wstring& targetName, WalkerCallback callback,
                          std::wstring* foundPath, std::uint32_t maxDepth, const std::wstring& root,
                          std::shared_ptr<const HeldFolder>* foundFolder) {
    std::vector<FolderEntry> entries;
    if (!folder.List(&entries)) return 0;
    std::uint32_t result = 0;
    for (const FolderEntry& entry : entries) {
        if (!foundPath->empty()) break;
        if (entry.kind == EntryKind::kLink) continue;  // neither taken as the folder sought nor entered
        if (entry.kind == EntryKind::kFolder) {
            const std::wstring sub = JoinName(folder.PathOf(entry), L"");
            const std::wstring below = sub.size() > root.size() ? sub.substr(root.size()) : std::wstring();
            const std::uint32_t depth = CountPathSeparators(frame::Utf8Of(below).c_str());
            // Deeper than allowed: the rest of this folder is not looked at.
            if (depth >= 1 && depth > maxDepth) break;
            auto child = std::make_shared<HeldFolder>();
            // Changed since it was listed: neither taken nor entered.
            if (folder.OpenFolder(entry, child.get()) != frame::OpenOutcome::kOpened) continue;
            if (EqualsAsciiNoCase(entry.name, targetName)) {
                *foundPath = sub;
                if (foundFolder != nullptr) *foundFolder = std::move(child);
                break;
            }
            result = SearchLevel(*child, targetName, callback, foundPath, maxDepth, root, foundFolder);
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

std::uint32_t ScanLevel(FolderScanParams& params, const std::shared_ptr<const HeldFolder>& folder,
                        WalkerCallback callback, ScanTotals* totals) {
    std::vector<FolderEntry> entries;
    if (!folder->List(&entries)) return 0;
    const bool everyName = IsAllNamesPattern(params.pattern);
    const std::wstring pattern = everyName ? std::wstring() : frame::FoldedName(params.pattern);
    const bool atRoot = IsRootPath(WithoutTrailingSeparators(folder->path()));
    std::uint32_t result = 0;
    for (FolderEntry& entry : entries) {
        // The pattern applies to the names of folders too, matched here.
        if (!everyName && !MatchesNamePattern(frame::FoldedName(entry.name), pattern)) continue;
        // A link (also one listed as a plain file) is never entered nor
        // reported.
        if (!folder->CheckFileEntry(&entry) || entry.kind == EntryKind::kLink) continue;
        if (entry.kind == EntryKind::kFolder) {
            if (params.recurse == 0) continue;
            if (atRoot && IsRootSystemFolder(entry.name)) continue;
            auto child = std::make_shared<HeldFolder>();
            if (folder->OpenFolder(entry, child.get()) != frame::OpenOutcome::kOpened) continue;
            const std::wstring saved = params.folder;
            const std::shared_ptr<const HeldFolder> savedHeld = params.held;
            params.folder = JoinName(child->path(), L"");
            params.held = child;
            result = ScanLevel(params, child, callback, totals);
            params.folder = saved;
            params.held = savedHeld;
            if (result == kWalkStop) break;
            continue;
        }
        FileScanRecord record;
        // The folder is in long form and the listing gives long names.
        record.path = folder->PathOf(entry);
        record.sizeLow = static_cast<std::uint32_t>(entry.size);
        record.sizeHigh = static_cast<std::uint32_t>(entry.size >> 32);
        record.tag = params.tag;
        record.selected = IsSelected(params, entry) ? 1 : 0;
        record.folder = folder;
        record.entry = entry;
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

// What the walker collected, beside the paths of ResultList: the folder
// each file was listed in, kept until the collected files are deleted.
struct CollectedFile {
    std::wstring path;
    std::shared_ptr<const HeldFolder> folder;
    FolderEntry entry;
};

std::vector<CollectedFile>& Collected() {
    static std::vector<CollectedFile> collected;
    return collected;
}

// A path that came without its folder: deleted through its folder, held now.
void DeleteByPath(const std::wstring& path) {
    std::wstring_view folder;
    std::wstring_view name;
    if (!SplitLastName(path, &folder, &name)) return;
    (void)frame::DeleteNamedFile(std::wstring(folder), name);
}

}  // namespace

std::uint32_t FindSubfolder(const std::wstring& startFolder, const std::wstring& targetName, WalkerCallback callback,
                            std::wstring* foundPath, std::uint32_t maxDepth, const std::wstring& rootFolder,
                            std::shared_ptr<const frame::HeldFolder>* foundFolder) {
    if (foundPath == nullptr || !foundPath->empty()) return 1;
    const std::wstring root = JoinName(WithoutTrailingSeparators(rootFolder), L"");
    HeldFolder folder;
    if (HeldFolder::Open(std::wstring(WithoutTrailingSeparators(startFolder)), &folder) != frame::OpenOutcome::kOpened) {
        return 0;
    }
    return SearchLevel(folder, targetName, callback, foundPath, maxDepth, root, foundFolder);
}

std::uint32_t ScanFolderFiles(FolderScanParams& params, WalkerCallback callback, ScanTotals* totals) {
    if (params.refused) return 0;
    std::shared_ptr<const HeldFolder> folder = params.held;
    if (folder == nullptr) {
        auto opened = std::make_shared<HeldFolder>();
        if (HeldFolder::Open(std::wstring(WithoutTrailingSeparators(params.folder)), opened.get()) !=
            frame::OpenOutcome::kOpened) {
            return 0;
        }
        folder = std::move(opened);
    }
    return ScanLevel(params, folder, callback, totals);
}

std::uint32_t CollectSelectedFile(FileScanRecord record) {
    if (record.selected != 0) {
        // A new collection starts with an empty list.
        if (frame::ResultList().empty()) Collected().clear();
        Collected().push_back(CollectedFile{record.path, std::move(record.folder), std::move(record.entry)});
        frame::ResultList().push_back(std::move(record.path));
    }
    return CancelRequested() ? kWalkStop : 0;
}

void DeleteCollectedFiles() {
    const auto& list = frame::ResultList();
    std::vector<CollectedFile> collected = std::move(Collected());
    Collected().clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Attributes are not changed first: a read-only file stays.
        if (i < collected.size() && collected[i].folder != nullptr && collected[i].path == list[i]) {
            (void)collected[i].folder->DeleteFile(collected[i].entry, false);
        } else {
            DeleteByPath(list[i]);
        }
        if (CancelRequested()) break;
    }
}

}  // namespace kestrune::browsers
