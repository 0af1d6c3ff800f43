#include "wipe/wipe_tree.h"


#include <cstring>
#include <string_view>

#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/trace_log.h"
#include "frame/win_handle.h"
#include "wipe/overwrite_engine.h"
#include "wipe/path_form.h"

namespace kestrune::wipe {

std::uint8_t FirstLevel = 0;
std::uint8_t RemoveFolders = 0;

namespace {

using frame::TraceLog;

void TraceTooLong(std::string_view listing, const char* name) noexcept {
    char message[64 + 2 * kPathBufferSize] = {};
    std::string_view parts[] = {"WipeTree path too long: ", listing, " ", name};
    std::size_t length = 0;
    for (std::string_view part : parts) {
        std::memcpy(message + length, part.data(), part.size());
        length += part.size();
    }
    TraceLog(message);
}


// True when anything but folders stands anywhere below folder: a file the
// wipe left (it could not be overwritten: in use, the disk full, ...), or a
// link, a folder link or a file link (also one the platform shows as a plain
// file). Links are not entered.
bool FolderHoldsLeftovers(const char* folder) noexcept {
    WalkTexts texts;
    if (!LowerLevelTexts(folder, "*", texts)) return true;  // unsure: keep the shell away
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(texts.fileListing, &entry));
    if (!search) return false;
    do {
        if (IsDotEntry(entry.cFileName)) continue;
        if (frame::IsLinkEntry(entry.dwFileAttributes) || !frame::IsFolderEntry(entry.dwFileAttributes)) return true;
        char full[kPathBufferSize] = {};
        if (!EntryPath(texts.fileListing, entry.cFileName, full) || FolderHoldsLeftovers(full)) return true;
    } while (::FindNextFileA(search.get(), &entry));
    return false;
}

void RemoveWipedFolder(const char (&path)[kPathBufferSize]) noexcept {
    if (::RemoveDirectoryA(path)) return;
    // The shell's delete would delete a file the wipe could not overwrite,
    // in the clear, and may follow a link and destroy its target: only a
    // tree of empty folders goes to it. What is left stays for the user to
    // see.
    if (FolderHoldsLeftovers(path)) return;
    (void)frame::ShellDeleteFolder(path);  // its result is not looked at
}

void WipeFiles(const WalkTexts& texts, WipeProgressCallback callback) noexcept {
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(texts.fileListing, &entry));
    if (!search) {
        TraceLog("FindFirstFile failed");
        TraceLog(texts.fileListing);
        return;
    }
    do {
        if (IsDotEntry(entry.cFileName)) continue;
        char full[kPathBufferSize] = {};
        if (!EntryPath(texts.folderListing, entry.cFileName, full)) {
            TraceTooLong(texts.folderListing, entry.cFileName);
            continue;
        }
        TraceLog("Founding File:");
        TraceLog(full);
        WipeFoundEntry(entry, full, callback);
        if (WipeCancelled != 0) break;
    } while (::FindNextFileA(search.get(), &entry));
}

void WipeFolders(const WalkTexts& texts, char (&pattern)[kPathBufferSize], WipeProgressCallback callback) noexcept {
    const std::string_view listing = FolderListingText(FirstLevel != 0, texts.folderListing);
    char listingText[kPathBufferSize] = {};
    CopyText(listingText, listing);
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(listingText, &entry));
    if (!search) return;
    FirstLevel = 0;
    do {
        if (IsDotEntry(entry.cFileName) || !frame::IsFolderEntry(entry.dwFileAttributes)) continue;
        char full[kPathBufferSize] = {};
        if (!EntryPath(texts.folderListing, entry.cFileName, full)) {
            TraceTooLong(texts.folderListing, entry.cFileName);
            continue;
        }
        if (frame::IsLinkEntry(entry.dwFileAttributes)) {
            // Never entered; where folders go, it goes as a link.
            if (RemoveFolders != 0) frame::RemoveLink(full);
            continue;
        }
        WipeTree(full, pattern, callback);
        if (WipeCancelled != 0) break;  // this folder stays
        if (RemoveFolders != 0) RemoveWipedFolder(full);
    } while (::FindNextFileA(search.get(), &entry));
}

}  // namespace

void WipeFoundEntry(const WIN32_FIND_DATAA& entry, const char* fullPath, WipeProgressCallback callback) noexcept {
    if (frame::IsFolderEntry(entry.dwFileAttributes)) return;
    SecureDelete(fullPath, entry.nFileSizeHigh, entry.nFileSizeLow, callback);
}

void WipeTree(const char* pathText, char (&pattern)[kPathBufferSize], WipeProgressCallback callback) noexcept {
    if (pathText == nullptr) return;
    const std::string_view specText(pathText, BoundedLength(pathText, kMaxPathLength));
    WalkTexts texts;
    bool fits = false;
    if (FirstLevel != 0) {
        bool removeFolders = false;
        fits = TopLevelTexts(specText, texts, pattern, removeFolders);
        if (fits && removeFolders) RemoveFolders = 1;
    } else {
        fits = LowerLevelTexts(specText, pattern, texts);
    }
    if (!fits || specText.size() > kMaxPathLength) {
        TraceTooLong(specText.substr(0, kMaxPathLength), "");
        return;
    }

    WipeFiles(texts, callback);
    if (WipeCancelled != 0) return;
    WipeFolders(texts, pattern, callback);
}

}  // namespace kestrune::wipe
