#include "wipe/free_space_folder.h"

#include <string_view>
#include <vector>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"

namespace kestrune::wipe {
namespace {

constexpr std::size_t kEntryNameLength = 96;

bool AllDigits(std::wstring_view text) {
    if (text.empty()) return false;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
    }
    return true;
}

bool IsFillFileName(std::wstring_view name) {
    constexpr std::wstring_view kStart = L"fill";
    constexpr std::wstring_view kEnd = L".bin";
    return name.size() > kStart.size() + kEnd.size() && name.substr(0, kStart.size()) == kStart &&
           name.substr(name.size() - kEnd.size()) == kEnd &&
           AllDigits(name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size()));
}

bool IsEntryFileName(std::wstring_view name) {
    if (name.size() != kEntryNameLength) return false;
    const std::size_t digits = name.find_first_not_of(L"0123456789");
    return digits != 0 && digits != std::wstring_view::npos &&
           name.find_first_not_of(L'Z', digits) == std::wstring_view::npos;
}

bool IsEntryFolderName(std::wstring_view name) {
    return name.size() > 1 && name[0] == L'e' && AllDigits(name.substr(1));
}

// The process id a work folder's name ends in; false for a name that is not
// one of a work folder.
bool ProcessIdOf(std::wstring_view name, DWORD* processId) {
    const std::wstring_view prefix = kWorkFolderPrefix;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    const std::wstring_view digits = name.substr(prefix.size());
    // As the wiper writes it: no leading zero.
    if (!AllDigits(digits) || digits.size() > 10 || (digits.size() > 1 && digits[0] == L'0')) return false;
    unsigned long long value = 0;
    for (const wchar_t c : digits) value = value * 10 + static_cast<unsigned>(c - L'0');
    if (value > 0xFFFFFFFFull) return false;
    *processId = static_cast<DWORD>(value);
    return true;
}

// A process that cannot be looked at (another user's) counts as running.
bool IsRunning(DWORD processId) {
    UniqueKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// What the wiper made in a folder (the work folder itself when top), then
// the folder if that left it empty. Every level is held: a name swapped for
// a link is never followed.
void RemoveMadeEntries(frame::HeldFolder folder, bool top) {
    std::vector<frame::FolderEntry> entries;
    if (!folder.List(&entries)) return;
    for (const frame::FolderEntry& entry : entries) {
        const bool made = IsEntryFileName(entry.name) || (top && IsFillFileName(entry.name));
        if (entry.kind == frame::EntryKind::kFile && made) {
            (void)folder.DeleteFile(entry, true);
        } else if (top && entry.kind == frame::EntryKind::kFolder && IsEntryFolderName(entry.name)) {
            frame::HeldFolder entryFolder;
            const auto opened = folder.OpenFolder(entry, &entryFolder, frame::HeldFolder::Use::kRemove);
            if (opened == frame::OpenOutcome::kOpened) {
                RemoveMadeEntries(std::move(entryFolder), false);
            }
        }
    }
    (void)folder.RemoveSelf();  // only an empty one goes
}

// The work folders in target, as its listing classifies them: only a plain
// folder of a work folder's exact name (never a link, nor a short name's
// match). visit(target, entry, processId).
template <typename Visit>
void ForEachWorkFolder(const std::wstring& target, Visit visit) {
    frame::HeldFolder folder;
    std::vector<frame::FolderEntry> entries;
    if (frame::HeldFolder::Open(target, &folder) != frame::OpenOutcome::kOpened || !folder.List(&entries)) return;
    DWORD processId = 0;
    for (const frame::FolderEntry& entry : entries) {
        if (entry.kind == frame::EntryKind::kFolder && ProcessIdOf(entry.name, &processId)) {
            visit(folder, entry, processId);
        }
    }
}

void RemoveWorkFolderEntry(const frame::HeldFolder& target, const frame::FolderEntry& entry) {
    frame::HeldFolder work;
    if (target.OpenFolder(entry, &work, frame::HeldFolder::Use::kRemove) == frame::OpenOutcome::kOpened) {
        RemoveMadeEntries(std::move(work), true);
    }
}

}  // namespace

std::wstring FreeSpaceTarget(const std::wstring& path) {
    if (path.size() == 2 && path[1] == L':') return frame::FullPathOf(path + L"\\");
    return std::wstring(WithoutTrailingSeparators(frame::FullPathOf(path)));
}

std::wstring WorkFolderOf(const std::wstring& target, DWORD processId) {
    return JoinName(target, WorkFolderName(processId));
}

std::wstring WorkFolderName(DWORD processId) { return kWorkFolderPrefix + std::to_wstring(processId); }

std::wstring FillFileName(std::size_t index) { return L"fill" + std::to_wstring(index) + L".bin"; }

std::wstring EntryFileName(std::size_t index) {
    std::wstring name = std::to_wstring(index);
    name.append(kEntryNameLength - name.size(), L'Z');
    return name;
}

std::wstring EntryFolderName(std::size_t index) { return L"e" + std::to_wstring(index); }

void RemoveWorkFolderOf(const std::wstring& target, DWORD processId) noexcept {
    try {
        if (target.empty()) return;
        ForEachWorkFolder(target, [&](const frame::HeldFolder& folder, const frame::FolderEntry& entry, DWORD id) {
            if (id == processId) RemoveWorkFolderEntry(folder, entry);
        });
    } catch (...) {
        // Out of memory: the folder stays for the next run.
    }
}

void RemoveLeftOverWorkFolders(const std::wstring& target, DWORD ownId) noexcept {
    try {
        if (target.empty()) return;
        ForEachWorkFolder(target, [&](const frame::HeldFolder& folder, const frame::FolderEntry& entry, DWORD id) {
            if (id == ownId || !IsRunning(id)) RemoveWorkFolderEntry(folder, entry);
        });
    } catch (...) {
    }
}

}  // namespace kestrune::wipe
