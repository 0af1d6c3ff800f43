#include "wipe/overwrite_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host_text.h"
#include "frame/nt_file.h"
#include "frame/trace_log.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"
#include "wipe/engine_text.h"

namespace kestrune::wipe {

std::uint32_t WipePasses = 7;
std::int32_t WipeCancelled = 0;
std::uint8_t PatternsReady = 0;
unsigned char* PatternBuffers[kPatternCount] = {};

namespace {

using frame::TraceLog;

bool MakePatterns() noexcept {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < kPatternCount; ++i) {
        // Fresh committed pages are zero-filled: buffer 0 needs nothing more.
        void* buffer = ::VirtualAlloc(nullptr, kBlockSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (buffer == nullptr) {
            for (int j = 0; j < i; ++j) {
                ::VirtualFree(PatternBuffers[j], 0, MEM_RELEASE);
                PatternBuffers[j] = nullptr;
            }
            return false;
        }
        PatternBuffers[i] = static_cast<unsigned char*>(buffer);
    }
    std::memset(PatternBuffers[1], 0xFF, kBlockSize);
    for (std::uint32_t i = 0; i < kBlockSize; ++i) {
        PatternBuffers[2][i] = static_cast<unsigned char>(std::rand() & 0xFF);
    }
    PatternsReady = 1;
    return true;
}

bool WritePattern(HANDLE file, const unsigned char* pattern, std::uint64_t length) noexcept {
    std::uint64_t written = 0;
    while (written < length) {
        const std::uint64_t left = length - written;
        const DWORD chunk = left < kBlockSize ? static_cast<DWORD>(left) : kBlockSize;
        DWORD count = 0;
        // A write that reports no progress would repeat for ever.
        if (!::WriteFile(file, pattern, chunk, &count, nullptr) || count == 0) return false;
        written += count;
    }
    // Write-through alone does not keep every platform's cache from merging
    // the passes: each one is pushed to the storage before the next.
    return ::FlushFileBuffers(file) != FALSE;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What is overwritten must be the file listed, and only its own data.
constexpr frame::HeldFolder::FileCheck kIdentity = frame::HeldFolder::FileCheck::kIdentity;
constexpr DWORD kClearedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// What is added to a file while it is overwritten is overwritten too; a
// file that keeps growing past this many rounds stays, reported.
constexpr int kGrowthRounds = 8;

// Renames the open child through the letters from *next on in its held
// folder, as long as waits(name) does not ask it to wait for a name; the
// name it ends with is *current, the letter it waits for *next (past 'Z'
// once it is through). A rename that fails ends the renaming.
template <typename Waits>
void RenameOnward(const frame::HeldFolder& folder, HANDLE child, const std::wstring& name, wchar_t* next,
                  std::wstring* current, Waits waits) {
    std::wstring renamed = name;
    for (; *next <= L'Z'; ++*next) {
        ObscureName(&renamed, *next);
        if (waits(renamed)) return;
        if (!folder.RenameChild(child, renamed)) {
            *next = L'Z' + 1;
            return;
        }
        current->assign(renamed);
    }
}

// Renames the open file through the letters in its held folder; the name it
// ends with. Stops at the first rename that fails.
std::wstring RenameThroughLetters(const frame::HeldFolder& folder, HANDLE file, const std::wstring& name) {
    std::wstring finalName = name;
    wchar_t next = L'A';
    RenameOnward(folder, file, name, &next, &finalName, [](const std::wstring&) { return false; });
    return finalName;
}

// The renames and the deletion of a child through its handle, in its held
// folder: at once, the child going when the handle is closed, or through
// the folder's pending removals. A child that cannot go gets back the name
// it had on entry. False when it stays.
bool RemoveUnderObscuredName(const frame::HeldFolder& folder, UniqueFile file, const std::wstring& name,
                             PendingRemovals* pending) noexcept {
    try {
        // A folder on the way, or the file's own name, swapped for a link
        // since the file was opened: a rename would reach another file.
        if (!folder.IsStillAtItsPath() || !folder.StillNames(file.get(), name)) {
            TraceLog("SecureDelete its name now leads elsewhere, left in place");
            return false;
        }
        if (pending != nullptr) return pending->Take(std::move(file), name);
        const std::wstring finalName = RenameThroughLetters(folder, file.get(), name);
        if (frame::MarkForDeletion(file.get())) return true;
        if (finalName != name) (void)folder.RenameChild(file.get(), name);
        return false;
    } catch (...) {
        return false;  // out of memory: the file keeps the name it had
    }
}

// A link listed as one: renamed and removed as itself, never its target.
FileOutcome RemoveListedLink(const frame::HeldFolder& folder, const frame::FolderEntry& entry,
                             PendingRemovals* pending) {
    TraceLog("SecureDelete link, not overwritten");
    if (WipeCancelled != 0) return FileOutcome::kStopped;
    frame::HeldFile link;
    const frame::OpenOutcome outcome = folder.OpenFile(entry, DELETE, kShareAll, &link);
    if (outcome == frame::OpenOutcome::kLink && link.link == frame::LinkForm::kMarked) {
        if (RemoveUnderObscuredName(folder, std::move(link.handle), entry.name, pending)) return FileOutcome::kLinkGone;
        return FileOutcome::kLeft;
    }
    // Wine opens the target of a Linux symlink even so: the link stays.
    if (outcome == frame::OpenOutcome::kMissing) return FileOutcome::kGone;
    return outcome == frame::OpenOutcome::kLink || outcome == frame::OpenOutcome::kOpened ? FileOutcome::kLinkLeft
                                                                                        : FileOutcome::kLeft;
}

// The file opened for its overwrite with the right to rename and delete it
// (*renamable), sharing nothing but reading: nobody else writes to it while
// it is overwritten. A file held by another program that does not share its
// deletion is opened without that right; it is overwritten and stays. A
// read-only file has its attribute cleared through a handle of its own
// first, and gets it back if it cannot be opened even so.
frame::OpenOutcome OpenForOverwrite(const frame::HeldFolder& folder, const frame::FolderEntry& entry,
                                    frame::HeldFile* file, bool* renamable) {
    constexpr DWORD kAccess = GENERIC_WRITE | FILE_WRITE_ATTRIBUTES;
    *renamable = true;
    frame::OpenOutcome outcome = folder.OpenFile(entry, kAccess | DELETE, FILE_SHARE_READ, file, kIdentity);
    if (outcome != frame::OpenOutcome::kFailed) return outcome;
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
        *renamable = false;
        outcome = folder.OpenFile(entry, kAccess, FILE_SHARE_READ | FILE_SHARE_DELETE, file, kIdentity);
        if (outcome == frame::OpenOutcome::kFailed) ::SetLastError(error);
        return outcome;
    }
    if (error != ERROR_ACCESS_DENIED || !entry.IsReadOnly()) return outcome;
    frame::HeldFile attributesOnly;
    const frame::OpenOutcome checked = folder.OpenFile(entry, FILE_WRITE_ATTRIBUTES, kShareAll, &attributesOnly);
    if (checked != frame::OpenOutcome::kOpened) return checked;
    const DWORD original = attributesOnly.attributes;
    if (!frame::SetAttributesOfHandle(attributesOnly.handle.get(), FILE_ATTRIBUTE_NORMAL)) return outcome;
    outcome = folder.OpenFile(entry, kAccess | DELETE, FILE_SHARE_READ, file, kIdentity);
    if (outcome != frame::OpenOutcome::kOpened) {
        (void)frame::SetAttributesOfHandle(attributesOnly.handle.get(), original);
    }
    return outcome;
}

std::uint64_t SizeOf(HANDLE file, std::uint64_t fallback) {
    LARGE_INTEGER size;
    return ::GetFileSizeEx(file, &size) ? static_cast<std::uint64_t>(size.QuadPart) : fallback;
}

// Overwrites from offset to the end of a file that grew while it was
// overwritten, until its size stays. False when a write fails or it keeps
// growing.
bool OverwriteGrowth(HANDLE file, std::uint64_t size) {
    for (int round = 0; round < kGrowthRounds; ++round) {
        const std::uint64_t now = SizeOf(file, size);
        if (now <= size) return true;
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(size);
        if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
        for (std::uint64_t done = size; done < now;) {
            const std::uint64_t left = now - done;
            const std::uint32_t block = left < kBlockSize ? static_cast<std::uint32_t>(left) : kBlockSize;
            if (!SecureOverwrite(file, block, 0)) return false;
            done += block;
        }
        size = now;
    }
    return SizeOf(file, size) <= size;
}

// Every named stream of the open file overwritten whole: the file's
// deletion frees them with its own data. False when one could not be
// listed, opened or overwritten (the file then stays).
bool OverwriteNamedStreams(HANDLE file) {
    std::vector<std::wstring> streams;
    if (!frame::ListNamedStreams(file, &streams)) return false;
    for (const std::wstring& name : streams) {
        DWORD error = ERROR_SUCCESS;
        const UniqueFile stream(frame::OpenStreamOf(file, name, GENERIC_WRITE, FILE_SHARE_READ, &error));
        if (!stream) return false;
        const std::uint64_t size = SizeOf(stream.get(), ~std::uint64_t{0});
        if (size == ~std::uint64_t{0}) return false;
        for (std::uint64_t done = 0; done < size;) {
            const std::uint64_t left = size - done;
            const std::uint32_t block = left < kBlockSize ? static_cast<std::uint32_t>(left) : kBlockSize;
            if (!SecureOverwrite(stream.get(), block, 0)) return false;
            done += block;
        }
    }
    return true;
}

// The overwrite of an open file of size bytes with its progress reports.
// False when it failed (the file is not deleted then).
bool OverwriteOpenFile(HANDLE file, const std::wstring& path, std::uint64_t size, WipeProgressCallback callback) {
    if (size == 0) return true;
    const std::uint64_t last = size - 1;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(last);
    const bool atLast = ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
    TraceLog("SecureDelete 1");
    // The last byte first: the blocks below cover the size - 1 before it.
    if (!atLast || !SecureOverwrite(file, 1, 0)) {
        TraceLog("SecureDelete SecureOverwrite failed!");
        return false;
    }
    TraceLog("SecureDelete 2");
    position.QuadPart = 0;
    if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
    TraceLog("SecureDelete 3");

    // The host's form of the path, made once for every report.
    WipeProgress progress;
    std::memset(&progress, 0, sizeof progress);
    if (callback != nullptr) frame::CopyToHost(progress.path, DisplayPath(path));
    std::uint64_t done = 0;
    while (done < last) {
        const std::uint64_t left = last - done;
        const std::uint32_t block = left < kBlockSize ? static_cast<std::uint32_t>(left) : kBlockSize;
        if (!SecureOverwrite(file, block, 0)) return false;
        TraceLog("SecureDelete 4");
        done += block;
        const int percent = ProgressPercent(done, last);
        if (callback != nullptr) {
            WipeProgress record = progress;  // a fresh record per report
            record.percent = percent;
            TraceLog("SecureDelete 5");
            if (callback(&record) != 0) {
                TraceLog("SecureDelete 5.1");
                WipeCancelled = 1;
                break;
            }
            TraceLog("SecureDelete 6");
        }
    }
    return true;
}

FileOutcome WipeEntry(const frame::HeldFolder& folder, const frame::FolderEntry& entry, WipeProgressCallback callback,
                      PendingRemovals* pending) {
    if (entry.kind == frame::EntryKind::kLink) return RemoveListedLink(folder, entry, pending);
    const std::wstring path = folder.PathOf(entry);
    frame::HeldFile file;
    bool renamable = false;
    switch (OpenForOverwrite(folder, entry, &file, &renamable)) {
        case frame::OpenOutcome::kOpened:
            break;
        case frame::OpenOutcome::kLink:
            file.handle.reset();
            if (file.link == frame::LinkForm::kMarked) {
                frame::FolderEntry link = entry;
                link.kind = frame::EntryKind::kLink;
                return RemoveListedLink(folder, link, pending);
            }
            // Wine renames and deletes the target of such a link, never the
            // link: it stays, and so does its target.
            TraceLog("SecureDelete link left in place");
            return FileOutcome::kLinkLeft;
        case frame::OpenOutcome::kChanged:
            TraceLog("SecureDelete changed since it was listed, left alone");
            return FileOutcome::kLeft;
        case frame::OpenOutcome::kMissing:
            TraceLog("SecureDelete CreateFile failed!");
            return FileOutcome::kGone;
        case frame::OpenOutcome::kFailed:
            // Nothing changes, not even the attributes.
            TraceLog("SecureDelete CreateFile failed!");
            return FileOutcome::kLeft;
    }
    if ((file.attributes & kClearedAttributes) != 0) {
        (void)frame::SetAttributesOfHandle(file.handle.get(), FILE_ATTRIBUTE_NORMAL);
    }
    if (file.links > 1) {
        // Its data are reached by another name too, perhaps far from here:
        // they are not this wipe's to overwrite. Only this name goes.
        TraceLog("SecureDelete data shared with another name, only this name removed");
        if (WipeCancelled != 0) return FileOutcome::kStopped;
        if (renamable && RemoveUnderObscuredName(folder, std::move(file.handle), entry.name, pending)) {
            return FileOutcome::kNameOnly;
        }
        return FileOutcome::kLeft;
    }

    const std::uint64_t size = SizeOf(file.handle.get(), file.size);
    if (!OverwriteOpenFile(file.handle.get(), path, size, callback)) return FileOutcome::kLeft;
    // A stop asked for keeps every file where it is.
    if (WipeCancelled != 0) return FileOutcome::kStopped;
    if (!OverwriteGrowth(file.handle.get(), size)) {
        TraceLog("SecureDelete file grew while it was overwritten, left in place");
        return FileOutcome::kLeft;
    }
    if (!OverwriteNamedStreams(file.handle.get())) {
        TraceLog("SecureDelete a named stream of the file could not be overwritten, left in place");
        return FileOutcome::kLeft;
    }
    if (!renamable) return FileOutcome::kLeft;
    return RemoveUnderObscuredName(folder, std::move(file.handle), entry.name, pending) ? FileOutcome::kWiped
                                                                                       : FileOutcome::kLeft;
}

// The folder and the entry of a file given by its path: its folder held,
// the file found in its listing by name.
bool FindByPath(const std::wstring& path, frame::HeldFolder* folder, frame::FolderEntry* entry) {
    std::wstring_view folderPath;
    std::wstring_view name;
    if (!SplitLastName(path, &folderPath, &name)) return false;
    return frame::HeldFolder::Open(std::wstring(folderPath), folder) == frame::OpenOutcome::kOpened &&
           folder->Find(name, entry) && !entry->IsFolderEntry();
}

}  // namespace

bool PreparePatterns() noexcept { return PatternsReady != 0 || MakePatterns(); }

bool SecureOverwrite(HANDLE file, std::uint32_t lengthLow, std::uint32_t lengthHigh) noexcept {
    if (!PreparePatterns()) return false;

    const std::uint64_t length = (std::uint64_t{lengthHigh} << 32) | lengthLow;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(length);
    for (std::uint32_t round = 0; round < WipePasses; ++round) {
        for (int pattern = 0; pattern < kPatternCount; ++pattern) {
            // Every pass covers the same region: back to its start.
            if ((round != 0 || pattern != 0) && !::SetFilePointerEx(file, back, nullptr, FILE_CURRENT)) {
                return false;
            }
            if (length != 0 && !WritePattern(file, PatternBuffers[pattern], length)) return false;
        }
    }
    return true;
}

bool LeftInPlace(FileOutcome outcome) noexcept {
    return outcome == FileOutcome::kLeft || outcome == FileOutcome::kLinkLeft;
}

bool IsFileLink(const std::wstring& path) noexcept {
    try {
        frame::HeldFolder folder;
        frame::FolderEntry entry;
        if (path.empty() || !FindByPath(path, &folder, &entry)) return false;
        if (entry.kind == frame::EntryKind::kLink) return true;
        frame::HeldFile file;
        return folder.OpenFile(entry, 0, kShareAll, &file) == frame::OpenOutcome::kLink;
    } catch (...) {
        return false;
    }
}

std::wstring ObscureFileName(const std::wstring& path) noexcept {
    try {
        frame::HeldFolder folder;
        frame::FolderEntry entry;
        if (path.empty() || !FindByPath(path, &folder, &entry)) return path;
        frame::HeldFile file;
        // A link marked as such is renamed itself; one the platform shows as
        // a plain file keeps its name (Wine would move its target).
        const frame::OpenOutcome outcome = folder.OpenFile(entry, DELETE, kShareAll, &file);
        if (outcome != frame::OpenOutcome::kOpened &&
            !(outcome == frame::OpenOutcome::kLink && file.link == frame::LinkForm::kMarked)) {
            return path;
        }
        return folder.PathOf(frame::FolderEntry{RenameThroughLetters(folder, file.handle.get(), entry.name)});
    } catch (...) {
        return path;
    }
}

void SecureDelete(const std::wstring& path, std::uint32_t, std::uint32_t, WipeProgressCallback callback) noexcept {
    TraceLog("SecureDelete IN: ", path);
    try {
        frame::HeldFolder folder;
        frame::FolderEntry entry;
        if (path.empty() || !FindByPath(path, &folder, &entry)) {
            TraceLog("SecureDelete CreateFile failed!");
            return;
        }
        (void)WipeEntry(folder, entry, callback, nullptr);
    } catch (...) {
        TraceLog("SecureDelete CreateFile failed!");  // unsure what it is: nothing is touched
    }
}

PendingRemovals::PendingRemovals(const frame::HeldFolder& folder,
                                 const std::vector<frame::FolderEntry>& entries) noexcept
    : folder_(folder) {
    for (const frame::FolderEntry& entry : entries) {
        if (SortsAfterLetterRuns(entry.name)) together_ = true;
    }
}

bool PendingRemovals::IsHeld(const std::wstring& name) const {
    if (held_.empty()) return false;
    const auto found = held_.find(name);
    return found != held_.end() && found->second > 0;
}

void PendingRemovals::Hold(const std::wstring& name, int change) {
    // Only a run of one letter can be a name that another child passes
    // through; the renames give them in capitals. Children that go at once
    // hold nothing.
    if (!together_ || !IsLetterRun(name)) return;
    std::wstring key = name;
    for (wchar_t& c : key) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    if ((held_[key] += change) <= 0) held_.erase(key);
}

bool PendingRemovals::Remove(Child& child) noexcept {
    return child.self ? child.self.RemoveThrough(child.handle.get()) : frame::MarkForDeletion(child.handle.get());
}

void PendingRemovals::Advance(Child& child) {
    Hold(child.current, -1);
    RenameOnward(folder_, child.handle.get(), child.name, &child.next, &child.current,
                 [&](const std::wstring& renamed) { return IsHeld(renamed); });
    Hold(child.current, +1);
    if (child.next <= L'Z') return;  // waits for a name another child holds
    child.marked = Remove(child);
    if (!child.marked && child.current != child.name) {
        Hold(child.current, -1);
        if (folder_.RenameChild(child.handle.get(), child.name)) child.current = child.name;
        Hold(child.current, +1);
    }
}

bool PendingRemovals::Take(UniqueFile handle, const std::wstring& name, frame::HeldFolder* self) noexcept {
    // Each held file keeps its resources: a folder of very many entries
    // goes in batches.
    constexpr std::size_t kMostHeld = 512;
    try {
        Child child;
        child.handle = std::move(handle);
        if (self != nullptr) child.self = std::move(*self);
        child.name = name;
        child.current = name;
        // One that could not take even its first name would wait under its
        // own: the others go first.
        if (together_ && (children_.size() >= kMostHeld || IsHeld(ObscuredName(name, L'A')))) (void)Release();
        Hold(child.current, +1);
        Advance(child);
        if (child.next > L'Z' && !child.marked) {
            Hold(child.current, -1);
            if (self != nullptr) *self = std::move(child.self);
            return false;
        }
        if (together_) children_.push_back(std::move(child));
        return true;  // (or it goes now, as its handle closes)
    } catch (...) {
        return false;  // out of memory: what was reached stays as it is
    }
}

std::uint32_t PendingRemovals::Release() noexcept {
    std::uint32_t stayed = 0;
    try {
        // Those through all their names go first; each one waiting then
        // takes the names they freed, the one nearest the end first, and
        // goes at once, freeing its own for the next.
        std::vector<Child> waiting;
        for (Child& child : children_) {
            if (!child.marked) waiting.push_back(std::move(child));
        }
        children_.clear();
        held_.clear();
        for (const Child& child : waiting) Hold(child.current, +1);
        std::sort(waiting.begin(), waiting.end(), [](const Child& a, const Child& b) { return a.next > b.next; });
        // The folder's walk went on while they waited: the folder's path,
        // or a waiting child's name, may lead elsewhere by now. Such a child
        // stays as far as it got.
        const bool atItsPath = waiting.empty() || folder_.IsStillAtItsPath();
        for (Child& child : waiting) {
            if (atItsPath && folder_.StillNames(child.handle.get(), child.current)) {
                Advance(child);
            } else {
                child.next = L'Z' + 1;
            }
            if (child.next <= L'Z') {
                // Still held by what is not this folder's to let go: it
                // stays as far as it got, and goes.
                child.next = L'Z' + 1;
                child.marked = Remove(child);
            }
            if (!child.marked) {
                if (!child.self) ++stayed;
                left_.push_back(Stayed{folder_.PathOf(frame::FolderEntry{child.name}), static_cast<bool>(child.self)});
            }
            Hold(child.current, -1);
            child.handle.reset();
        }
    } catch (...) {
        children_.clear();  // out of memory: what was marked goes, the rest stays
    }
    return stayed;
}

bool RemoveFolderUnderObscuredName(const frame::HeldFolder& parent, const std::wstring& name,
                                   frame::HeldFolder* folder, PendingRemovals* pending) noexcept {
    try {
        // A folder that keeps anything keeps its name; so does one whose
        // parent's path leads elsewhere by now (a rename would go there).
        if (!*folder || !folder->IsEmpty() || !parent.IsStillAtItsPath()) return false;
        // Its emptied entries reach the disk before the folder goes: a file
        // system that drops a removed folder's blocks unwritten would keep
        // the names they had there.
        folder->FlushEntries();
        UniqueFile deletable = folder->OpenSelfForRemoval();
        // Its name in the parent swapped for a link meanwhile: a rename
        // would move the link.
        if (!deletable || !parent.StillNames(deletable.get(), name)) return false;
        if (pending != nullptr) return pending->Take(std::move(deletable), name, folder);
        const std::wstring finalName = RenameThroughLetters(parent, deletable.get(), name);
        if (folder->RemoveThrough(deletable.get())) return true;
        if (finalName != name) (void)parent.RenameChild(deletable.get(), name);
        return false;
    } catch (...) {
        return false;
    }
}

FileOutcome SecureDeleteEntry(const frame::HeldFolder& folder, const frame::FolderEntry& entry,
                              WipeProgressCallback callback, PendingRemovals* pending) noexcept {
    TraceLog("SecureDelete IN: ", folder.PathOf(entry));
    try {
        return WipeEntry(folder, entry, callback, pending);
    } catch (...) {
        return FileOutcome::kLeft;
    }
}

}  // namespace kestrune::wipe
