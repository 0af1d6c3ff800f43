#include "wipe/wipe_tree.h"

#include <vector>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/nt_file.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"
#include "wipe/overwrite_engine.h"
#include "wipe/path_form.h"

namespace kestrune::wipe {

std::uint8_t FirstLevel = 0;
std::uint8_t RemoveFolders = 0;

namespace {

using frame::EntryKind;
using frame::FolderEntry;
using frame::HeldFolder;
using frame::OpenOutcome;
using frame::TraceLog;

// Which entries of a listing a level takes: one name (the caller's path
// itself), or the names a pattern matches, decided by the library.
class NameChoice {
public:
    static NameChoice Exactly(std::wstring name) { return NameChoice(std::move(name), false); }
    static NameChoice Matching(std::wstring_view pattern) {
        if (IsAllNamesPattern(pattern)) return All();
        return NameChoice(frame::FoldedName(pattern), true);
    }
    static NameChoice All() { return NameChoice(std::wstring(L"*"), false); }

    bool TakesAll() const { return name_ == L"*" && !pattern_; }

    // Whether a name (one the listing could not use) is one this level takes.
    bool Takes(std::wstring_view name) const {
        if (TakesAll()) return true;
        return pattern_ ? MatchesNamePattern(frame::FoldedName(name), name_) : name == name_;
    }

    // The entries taken, in listing order.
    std::vector<const FolderEntry*> Of(const std::vector<FolderEntry>& entries) const {
        std::vector<const FolderEntry*> chosen;
        if (TakesAll()) {
            for (const FolderEntry& entry : entries) chosen.push_back(&entry);
        } else if (pattern_) {
            for (const FolderEntry& entry : entries) {
                if (MatchesNamePattern(frame::FoldedName(entry.name), name_)) chosen.push_back(&entry);
            }
        } else {
            // The name as written; without regard to case only when no entry
            // has it exactly (a case-sensitive folder may hold both).
            const FolderEntry* alike = nullptr;
            for (const FolderEntry& entry : entries) {
                if (entry.name == name_) return {&entry};
                if (alike == nullptr && frame::SameNameNoCase(entry.name, name_)) alike = &entry;
            }
            if (alike != nullptr) chosen.push_back(alike);
        }
        return chosen;
    }

private:
    NameChoice(std::wstring name, bool pattern) : name_(std::move(name)), pattern_(pattern) {}
    std::wstring name_;
    bool pattern_;
};

struct Walk {
    WipeProgressCallback callback;
    std::wstring lowerPattern;  // the name pattern of every level below the first
    NameChoice lowerFiles;      // and the files it takes
    WipeSummary summary;
};

void RemoveWipedFolder(const HeldFolder& parent, const FolderEntry& entry, HeldFolder folder,
                       PendingRemovals& pending) noexcept {
    if (RemoveFolderUnderObscuredName(parent, entry.name, &folder, &pending)) return;
    // A file the wipe could not overwrite (in use, the disk full, ...)
    // stays for the user to see, and so do the folders that hold it: only
    // empty folders (come since the listing) go, and nothing is followed
    // through a link.
    try {
        std::vector<FolderEntry> entries;
        if (!folder || !folder.List(&entries) || entries.empty()) return;  // empty: it cannot go
        for (const FolderEntry& inside : entries) {
            if (inside.kind != EntryKind::kFolder ||
                !frame::RemoveTreeEntry(folder, inside, frame::TreeRemoval::kEmptyFoldersOnly)) {
                return;
            }
        }
        (void)RemoveFolderUnderObscuredName(parent, entry.name, &folder, &pending);
    } catch (...) {
        // Out of memory: the folder stays.
    }
}

void WipeLevel(const HeldFolder& folder, const std::wstring& listingText, const NameChoice& files,
               const NameChoice& folders, Walk& walk);

// The errors of a folder that is there and keeps what it holds.
bool IsHeldOrDenied(DWORD error) noexcept {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// The entries of one level: its files, then its folders, each folder walked
// and removed after its contents; what goes waits in pending.
void WipeEntries(const HeldFolder& folder, const std::vector<FolderEntry>& entries, const std::wstring& listingText,
                 const NameChoice& files, const NameChoice& folders, Walk& walk, PendingRemovals& pending) {
    const std::vector<const FolderEntry*> chosenFiles = files.Of(entries);
    // A listing of every name finds at least the folder's dots; one that
    // finds nothing did not start.
    if (chosenFiles.empty() && !files.TakesAll()) {
        TraceLog("FindFirstFile failed");
        TraceLog("", listingText);
    }
    for (const FolderEntry* entry : chosenFiles) {
        TraceLog("Founding File:");
        TraceLog("", folder.PathOf(*entry));
        if (entry->IsFolderEntry()) continue;
        ++walk.summary.found;
        if (LeftInPlace(SecureDeleteEntry(folder, *entry, walk.callback, &pending))) ++walk.summary.left;
        if (WipeCancelled != 0) return;
    }
    FirstLevel = 0;
    for (const FolderEntry* entry : folders.Of(entries)) {
        if (!entry->IsFolderEntry()) continue;
        if (entry->kind == EntryKind::kLink) {
            // Never entered; where folders go, it goes as a link. One that
            // stays (Wine cannot remove a Linux folder link as itself) is
            // left where the caller asked for it to go.
            if (RemoveFolders != 0 && !folder.RemoveLink(*entry)) ++walk.summary.left;
            continue;
        }
        HeldFolder child;
        const OpenOutcome outcome =
            folder.OpenFolder(*entry, &child, RemoveFolders != 0 ? HeldFolder::Use::kRemove : HeldFolder::Use::kList);
        if (outcome != OpenOutcome::kOpened) {
            // Swapped for a link or another folder since it was listed, or
            // gone: what it is now is not this walk's.
            if (outcome != OpenOutcome::kMissing) {
                TraceLog("WipeTree changed since it was listed, left alone: ", folder.PathOf(*entry));
                ++walk.summary.left;  // what it held was not wiped
            }
            continue;
        }
        WipeLevel(child, JoinName(child.path(), walk.lowerPattern), walk.lowerFiles, NameChoice::All(), walk);
        if (WipeCancelled != 0) return;  // this folder stays
        if (RemoveFolders != 0) RemoveWipedFolder(folder, *entry, std::move(child), pending);
    }
}

// One level. listingText: what a failed listing traces.
void WipeLevel(const HeldFolder& folder, const std::wstring& listingText, const NameChoice& files,
               const NameChoice& folders, Walk& walk) {
    std::vector<FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    if (!folder.List(&entries, &error)) {
        TraceLog("FindFirstFile failed");
        TraceLog("", listingText);
        // A folder below the caller's path that cannot be listed keeps
        // whatever it holds; so does the caller's own, held or denied.
        if (FirstLevel == 0 || IsHeldOrDenied(error)) ++walk.summary.left;
        return;
    }
    // A name no Windows name can be is never wiped: where this level takes
    // it, it is left, and with it its folder.
    for (const std::wstring& name : folder.UnusableNames()) {
        if (files.Takes(name)) ++walk.summary.left;
    }
    // What goes from this folder may wait for the rest of it.
    PendingRemovals pending(folder, entries);
    WipeEntries(folder, entries, listingText, files, folders, walk, pending);
    walk.summary.left += pending.Release();
}

}  // namespace

WipeSummary WipeNamedPath(const std::wstring& pathText, std::uint32_t passes, WipeProgressCallback callback) noexcept {
    WipePasses = passes;
    WipeCancelled = 0;
    FirstLevel = 1;
    RemoveFolders = 0;
    try {
        const TopLevel top = TopLevelOf(pathText);
        if (top.removeFolders) RemoveFolders = 1;
        Walk walk{callback, top.walkPattern, NameChoice::Matching(top.walkPattern), {}};
        std::wstring folderPath;
        std::wstring name;
        if (ClassifyPath(pathText) == PathForm::kPath) {
            // The path names one entry of its folder, as the library reads
            // it; a drive's root names no folder to wipe.
            const std::wstring full(WithoutTrailingSeparators(frame::FullPathOf(pathText)));
            std::wstring_view parent;
            std::wstring_view last;
            if (full.empty() || !SplitLastName(full, &parent, &last)) {
                TraceLog("FindFirstFile failed");
                TraceLog("", pathText);
                return walk.summary;
            }
            folderPath.assign(parent);
            name.assign(last);
        } else {
            // The caller's folder ("": the current folder); below it, only
            // names joined to it.
            folderPath = frame::FullPathOf(top.folderText.empty() ? std::wstring(L".") : top.folderText);
        }
        const std::wstring listingText = name.empty() ? JoinName(folderPath, top.filePattern) : pathText;
        HeldFolder folder;
        const OpenOutcome opened = folderPath.empty() ? OpenOutcome::kMissing : HeldFolder::Open(folderPath, &folder);
        if (opened != OpenOutcome::kOpened) {
            // A missing path names nothing; a folder that is there but
            // cannot be opened (held by another program, no access) keeps
            // what the path names.
            if (opened == OpenOutcome::kFailed && IsHeldOrDenied(::GetLastError())) walk.summary.left = 1;
            TraceLog("FindFirstFile failed");
            TraceLog("", name.empty() ? std::wstring(listingText) : pathText);
            return walk.summary;
        }
        if (name.empty()) {
            WipeLevel(folder, listingText, NameChoice::Matching(top.filePattern), NameChoice::All(), walk);
        } else {
            // The name as its folder lists it: a short name the host wrote
            // is the long name of the same file, found by identity, as the
            // wiper program finds it.
            FolderEntry named;
            if (folder.Find(name, &named)) name = named.name;
            WipeLevel(folder, listingText, NameChoice::Exactly(name), NameChoice::Exactly(name), walk);
        }
        return walk.summary;
    } catch (...) {
        // Out of memory: what is left stays; the outcome shows on the disk.
        WipeSummary unsure;
        unsure.left = 1;
        return unsure;
    }
}

}  // namespace kestrune::wipe
