#include "wipe/overwrite_engine.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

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

constexpr int kLetters = 26;  // 'A' to 'Z'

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
constexpr DWORD kClearedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// What is added to a file while it is overwritten is overwritten too; a
// file that keeps growing past this many rounds stays, reported.
constexpr int kGrowthRounds = 8;

// Renames the open file through the letters in its held folder; the name it
// ends with. Stops at the first rename that fails.
std::wstring RenameThroughLetters(const frame::HeldFolder& folder, HANDLE file, const std::wstring& name) {
    std::wstring finalName = name;
    std::wstring working = name;
    for (int i = 0; i < kLetters; ++i) {
        ObscureName(&working, static_cast<wchar_t>(L'A' + i));
        if (!folder.RenameChild(file, working)) break;
        finalName = working;
    }
    return finalName;
}

// The renames and the deletion through the handle, in the held folder. The
// file goes when the handle is closed; one that cannot go gets back the
// name it had on entry. False when it stays.
bool RemoveUnderObscuredName(const frame::HeldFolder& folder, UniqueFile file, const std::wstring& name) noexcept {
    try {
        // A folder on the way swapped for a link since the file was opened:
        // a rename would reach another file of that name.
        if (!folder.IsStillAtItsPath()) {
            TraceLog("SecureDelete its name now leads elsewhere, left in place");
            return false;
        }
        const std::wstring finalName = RenameThroughLetters(folder, file.get(), name);
        if (frame::MarkForDeletion(file.get())) return true;
        if (finalName != name) (void)folder.RenameChild(file.get(), name);
        return false;
    } catch (...) {
        return false;  // out of memory: the file keeps the name it had
    }
}

// A link listed as one: renamed and removed as itself, never its target.
FileOutcome RemoveListedLink(const frame::HeldFolder& folder, const frame::FolderEntry& entry) {
    TraceLog("SecureDelete link, not overwritten");
    if (WipeCancelled != 0) return FileOutcome::kStopped;
    frame::HeldFile link;
    const frame::OpenOutcome outcome = folder.OpenFile(entry, DELETE, kShareAll, &link);
    if (outcome == frame::OpenOutcome::kLink && link.link == frame::LinkForm::kMarked) {
        if (RemoveUnderObscuredName(folder, std::move(link.handle), entry.name)) return FileOutcome::kLinkGone;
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
    frame::OpenOutcome outcome = folder.OpenFile(entry, kAccess | DELETE, FILE_SHARE_READ, file);
    if (outcome != frame::OpenOutcome::kFailed) return outcome;
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
        *renamable = false;
        outcome = folder.OpenFile(entry, kAccess, FILE_SHARE_READ | FILE_SHARE_DELETE, file);
        if (outcome == frame::OpenOutcome::kFailed) ::SetLastError(error);
        return outcome;
    }
    if (error != ERROR_ACCESS_DENIED || !entry.IsReadOnly()) return outcome;
    frame::HeldFile attributesOnly;
    const frame::OpenOutcome checked = folder.OpenFile(entry, FILE_WRITE_ATTRIBUTES, kShareAll, &attributesOnly);
    if (checked != frame::OpenOutcome::kOpened) return checked;
    const DWORD original = attributesOnly.attributes;
    if (!frame::SetAttributesOfHandle(attributesOnly.handle.get(), FILE_ATTRIBUTE_NORMAL)) return outcome;
    outcome = folder.OpenFile(entry, kAccess | DELETE, FILE_SHARE_READ, file);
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

FileOutcome WipeEntry(const frame::HeldFolder& folder, const frame::FolderEntry& entry,
                      WipeProgressCallback callback) {
    if (entry.kind == frame::EntryKind::kLink) return RemoveListedLink(folder, entry);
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
                return RemoveListedLink(folder, link);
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
        if (renamable && RemoveUnderObscuredName(folder, std::move(file.handle), entry.name)) {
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
    if (!renamable) return FileOutcome::kLeft;
    return RemoveUnderObscuredName(folder, std::move(file.handle), entry.name) ? FileOutcome::kWiped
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
        (void)WipeEntry(folder, entry, callback);
    } catch (...) {
        TraceLog("SecureDelete CreateFile failed!");  // unsure what it is: nothing is touched
    }
}

FileOutcome SecureDeleteEntry(const frame::HeldFolder& folder, const frame::FolderEntry& entry,
                              WipeProgressCallback callback) noexcept {
    TraceLog("SecureDelete IN: ", folder.PathOf(entry));
    try {
        return WipeEntry(folder, entry, callback);
    } catch (...) {
        return FileOutcome::kLeft;
    }
}

}  // namespace kestrune::wipe
