// The walkers of the Firefox and Chrome cleaners. They never delete while
// they walk: FindSubfolder locates a folder in a profile, ScanFolderFiles hands
// every file below a folder to a callback, CollectSelectedFile gathers the
// selected paths in the process-wide ResultList, and DeleteCollectedFiles
// deletes them afterwards. Links are never entered nor reported. Paths are
// the library's own: wide, full, extended-length. Each file reported keeps
// the held folder it was listed in, so that its deletion later goes through
// that folder to the file listed, never through the path again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frame/folder_walk.h"

namespace kestrune::browsers {

// The callback asks a walker to stop at once with this result; 0 goes on.
inline constexpr std::uint32_t kWalkStop = 3;

// One per file a walker reports; the callback gets its own copy.
struct FileScanRecord {
    std::int32_t selected = 0;  // 1: the file passed every filter of the scan
    std::wstring path;          // full path, in long-name form
    std::uint32_t sizeLow = 0;
    std::uint32_t sizeHigh = 0;
    std::uint32_t tag = 0;  // the scan's FolderScanParams::tag
    // Where the walker listed it (none for the blank records of a search).
    std::shared_ptr<const frame::HeldFolder> folder;
    frame::FolderEntry entry;
};

using WalkerCallback = std::uint32_t (*)(FileScanRecord record);

struct FolderScanParams {
    std::wstring folder;     // rewritten while descending, restored on return
    char mode[24] = {};      // "FolderFirFox": only files in a folder ending in "Cache\" are selected
    std::wstring pattern;    // name pattern of every listing, subfolders included
    std::int64_t sizeLimit = 0;     // larger files are not selected; 0 or less: no limit
    std::int32_t includeHidden = 0; // 0: hidden files are never selected
    std::int32_t recurse = 0;       // 0: subfolders are not entered
    SYSTEMTIME dateFrom{};          // earliest last-write time (local), inclusive; year 0: no bound
    SYSTEMTIME dateTo{};            // latest last-write time (local), inclusive; year 0: no bound
    std::uint32_t tag = 0;
    // The folder itself, held, when the scan was prepared for a cleaner or
    // a search found it; otherwise the scan opens params.folder. Rewritten
    // with folder while descending, restored on return.
    std::shared_ptr<const frame::HeldFolder> held;
    bool refused = false;  // a cleaner's folder that is a root, the profile or the Windows folder: nothing is scanned
};

// Counted for the selected files when a scan is given them.
struct ScanTotals {
    std::uint64_t files;
    std::uint64_t bytes;
};

// The scan every cleaner runs: the folder with mode "Folder", pattern "*.*",
// recursion, no size or date bound, hidden files not selected. The folder
// is taken in its long full form, so every path below it is one too, and it
// is held as a cleaner's folder: resolved once to what it is, and refused
// (nothing scanned) when that is a root, the profile or the Windows folder.
void PrepareCleanerScan(FolderScanParams& params, const std::wstring& folder);

// The same scan of a folder a search has found and holds.
void PrepareCleanerScan(FolderScanParams& params, std::shared_ptr<const frame::HeldFolder> folder);

// Depth-first search for a folder named targetName (any case), at most
// maxDepth levels below rootFolder. foundPath must be empty; on a find it
// gets the folder's path with a backslash. The callback, if any, sees a blank
// unselected record per file met, only so that it can ask to stop.
// 1: foundPath was not empty (nothing done); 3: the callback stopped the
// search; otherwise 0, found or not. foundFolder (if given) gets the found
// folder, held as it was when it was found.
[[nodiscard]] std::uint32_t FindSubfolder(const std::wstring& startFolder, const std::wstring& targetName,
                                          WalkerCallback callback, std::wstring* foundPath, std::uint32_t maxDepth,
                                          const std::wstring& rootFolder,
                                          std::shared_ptr<const frame::HeldFolder>* foundFolder = nullptr);

// Reports every file below params.folder (depth first, listing order) to the
// callback. 3 when the callback stopped the walk, otherwise 0 (also when the
// folder cannot be listed). params.folder is as it was on return.
[[nodiscard]] std::uint32_t ScanFolderFiles(FolderScanParams& params, WalkerCallback callback, ScanTotals* totals);

// Appends a selected file's path to ResultList; asks to stop when a cancel is
// requested.
[[nodiscard]] std::uint32_t CollectSelectedFile(FileScanRecord record);

// Deletes the paths of ResultList in order, stopping after the deletion during
// which a cancel is raised. A path the walker collected is deleted through
// the folder it was listed in, and only when it is still the file listed;
// any other path through its folder, held for the deletion. A link is
// removed as a link, never through.
void DeleteCollectedFiles();

}  // namespace kestrune::browsers
