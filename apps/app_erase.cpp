#include "apps/app_erase.h"

#include <windows.h>

#include <cstdio>

#include "apps/definition_entry.h"
#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/nt_file.h"
#include "frame/profile_file.h"
#include "frame/registry_ops.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "traces/deletion_walkers.h"

namespace kestrune::apps {
namespace {

constexpr wchar_t kRegistrySection[] = L"Registry";
constexpr wchar_t kFileSection[] = L"File/Folder";
constexpr std::size_t kRegistryEntrySize = 260;
constexpr std::size_t kFileEntrySize = 520;

// The entry of that number in UTF-8 (the fields are taken apart by their
// ASCII separators, every other character kept), or "" when it is missing,
// empty, or longer than its buffer: an entry cut there would name
// something else ("...\Victimology" cut to "...\Victim").
std::string ReadEntry(const wchar_t* section, const wchar_t* prefix, unsigned number, std::size_t size,
                      const std::wstring& path, bool* tooLong) {
    wchar_t key[32];
    std::swprintf(key, sizeof key / sizeof key[0], L"%ls%u", prefix, number);
    // One unit of room more than the buffer tells a value that fills it
    // from one that does not fit.
    const std::wstring value = frame::ReadProfileText(path, section, key, L"", size + 1);
    *tooLong = value.size() > size - 1;
    return *tooLong ? std::string() : frame::Utf8Of(value);
}

// Uppercase in the system's own way, for the textual guard.
std::string UpperUtf8(const std::wstring& text) {
    std::wstring upper = text;
    if (!upper.empty()) ::CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    return frame::Utf8Of(upper);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A location written as a full path ("C:\...", "\\server\share\..."):
// anything else would be read against whatever the current directory is.
bool IsWrittenInFull(const std::wstring& location) {
    if (location.size() >= 3 && ((location[0] | 0x20) >= L'a' && (location[0] | 0x20) <= L'z') &&
        location[1] == L':' && IsSeparator(location[2])) {
        return true;
    }
    return location.size() >= 3 && IsSeparator(location[0]) && IsSeparator(location[1]) && !IsSeparator(location[2]);
}

// The names of path below base, when path starts with base at a name's
// boundary (letters compared without regard to case).
bool NamesBelow(const std::wstring& path, const std::wstring& base, std::wstring_view* rest) {
    const std::wstring_view folder = WithoutTrailingSeparators(base);
    if (path.size() < folder.size() || !frame::SameNameNoCase(std::wstring_view(path).substr(0, folder.size()), folder)) {
        return false;
    }
    if (path.size() > folder.size() && path[folder.size()] != L'\\' && folder.back() != L'\\') return false;
    *rest = std::wstring_view(path).substr(folder.size());
    return true;
}

// Walks down from a held folder through each name of rest, every step a
// plain folder of its parent's listing (no link, nothing that changed).
bool WalkDown(frame::HeldFolder base, std::wstring_view rest, frame::HeldFolder* folder) {
    frame::HeldFolder current = std::move(base);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(L'\\');
        const std::wstring_view name = rest.substr(0, slash);
        rest = slash == std::wstring_view::npos ? std::wstring_view() : rest.substr(slash + 1);
        if (name.empty()) continue;
        frame::FolderEntry entry;
        frame::HeldFolder next;
        if (!current.Find(name, &entry) || entry.kind != frame::EntryKind::kFolder ||
            current.OpenFolder(entry, &next) != frame::OpenOutcome::kOpened) {
            return false;
        }
        current = std::move(next);
    }
    *folder = std::move(current);
    return true;
}

// A location as the folder the erasing may work in, held. It must be
// written in full; it is read by the library ("..", "." and "/" resolved
// as text) and then reached name by name: a macro folder it lies in is
// taken as the system gives it (Documents may itself be a link: moved,
// synchronised), every folder below is a plain folder of its parent, and
// anywhere else every folder from the root down is. A link on the way
// refuses the location.
bool HoldLocation(const std::wstring& location, frame::HeldFolder* folder) {
    if (!IsWrittenInFull(location)) return false;
    const std::wstring full = frame::FullPathOf(location);
    if (full.empty()) return false;
    std::wstring base;
    std::wstring_view rest;
    for (const std::wstring& macro : MacroFolders()) {
        std::wstring_view below;
        // The deepest macro folder that holds the location.
        if (NamesBelow(full, macro, &below) && (base.empty() || macro.size() > base.size())) {
            base = macro;
            rest = below;
        }
    }
    if (base.empty()) {
        const std::size_t root = RootLength(full);
        if (root == 0) return false;
        base = full.substr(0, root);
        rest = std::wstring_view(full).substr(root);
    }
    frame::HeldFolder held;
    if (frame::HeldFolder::Open(base, &held) != frame::OpenOutcome::kOpened) return false;
    return WalkDown(std::move(held), rest, folder);
}

// The macro folders, held as the system gives them.
std::vector<frame::HeldFolder> HeldMacroFolders() {
    std::vector<frame::HeldFolder> held;
    for (const std::wstring& macro : MacroFolders()) {
        frame::HeldFolder folder;
        if (frame::HeldFolder::Open(macro, &folder) == frame::OpenOutcome::kOpened) held.push_back(std::move(folder));
    }
    return held;
}

bool IsMacroFolder(const frame::HeldFolder& folder, const std::vector<frame::HeldFolder>& macros) {
    for (const frame::HeldFolder& macro : macros) {
        if (frame::IsSameFolder(folder, macro)) return true;
    }
    return false;
}

// Every folder above path, held.
bool IsAboveOf(const frame::HeldFolder& folder, const std::wstring& path) {
    std::wstring_view level = WithoutTrailingSeparators(path);
    std::wstring_view parent;
    while (SplitLastName(level, &parent, nullptr)) {
        frame::HeldFolder above;
        if (frame::HeldFolder::Open(std::wstring(parent), &above) == frame::OpenOutcome::kOpened &&
            frame::IsSameFolder(folder, above)) {
            return true;
        }
        level = parent;
    }
    return false;
}

// The folder is one of the macro folders or holds one: where the system
// names it, and where it lies when it is a link.
bool HoldsMacroFolder(const frame::HeldFolder& folder) {
    for (const std::wstring& macro : MacroFolders()) {
        frame::HeldFolder held;
        if (frame::HeldFolder::Open(macro, &held) != frame::OpenOutcome::kOpened) continue;
        if (frame::IsSameFolder(folder, held) || IsAboveOf(folder, macro)) return true;
        const std::wstring rendered = frame::FinalPathOfHandle(held.handle());
        if (!rendered.empty() && IsAboveOf(folder, rendered)) return true;
    }
    return false;
}

void EraseRegistryEntry(const std::string& text) {
    const RegistryEntry entry = ParseRegistryEntry(text);
    if (!entry.valid || !entry.namesSubkey) return;
    HKEY root = nullptr;
    switch (entry.root) {
        case RegistryRoot::kCurrentUser: root = HKEY_CURRENT_USER; break;
        case RegistryRoot::kLocalMachine: root = HKEY_LOCAL_MACHINE; break;
        case RegistryRoot::kOther: return;
    }
    // The registry operations take the system's code page; a key it cannot
    // spell exactly is not guessed at.
    std::string key;
    if (!frame::ExactHostText(frame::WideFromUtf8(entry.deletePath), &key)) return;
    (void)frame::DeleteRegTree(key.c_str(), root);
}

void EraseFileEntry(const std::string& text) {
    const FileEntry entry = ParseFileEntry(text);
    if (!entry.valid) return;
    std::wstring location = frame::WideFromUtf8(entry.location);
    if (entry.needsMacro) {
        if (entry.macro == nullptr) return;
        std::wstring folder;
        if (!frame::SpecialFolder(entry.macro->csidl, &folder)) return;
        location = frame::WideFromUtf8(ExpandFolderMacro(entry.location, *entry.macro, frame::Utf8Of(folder)));
    }

    if (entry.type == FileEntryType::kFile) {
        if (entry.action == FileEntryAction::kDelete) {
            if (!NameStaysInFolder(entry.fileName) || location.empty()) return;
            // The file's own folder is reached like any location, names of
            // the entry's file name included: no link on the way.
            std::wstring name = frame::WideFromUtf8(entry.fileName);
            for (wchar_t& c : name) {
                if (c == L'/') c = L'\\';
            }
            std::wstring_view folderPart;
            std::wstring_view fileName = name;
            const std::size_t slash = name.find_last_of(L'\\');
            if (slash != std::wstring::npos) {
                folderPart = std::wstring_view(name).substr(0, slash);
                fileName = std::wstring_view(name).substr(slash + 1);
            }
            frame::HeldFolder folder;
            frame::HeldFolder target;
            frame::FolderEntry found;
            if (!HoldLocation(location, &folder) || !WalkDown(std::move(folder), folderPart, &target) ||
                !IsPlainEntryName(fileName) || !target.Find(fileName, &found) || found.IsFolderEntry()) {
                return;
            }
            // Attributes unchanged: a read-only file stays. A link the
            // platform shows as a plain file would lose its target: it stays.
            (void)target.DeleteFile(found, false);
        } else if (entry.action == FileEntryAction::kEraseMatch) {
            if (!IsPlainNamePattern(entry.fileName)) return;
            frame::HeldFolder folder;
            if (!HoldMatchFolder(location, &folder)) return;
            DeleteMatchingFiles(folder, frame::WideFromUtf8(entry.fileName));
        }
    } else if (entry.type == FileEntryType::kFolder) {
        frame::HeldFolder folder;
        if (!HoldFolderEntryFolder(location, &folder)) return;
        (void)traces::EraseFolderTree(folder, L"*.*");  // the location itself stays
    }
}

}  // namespace

std::vector<std::wstring> MacroFolders() {
    std::vector<std::wstring> folders;
    for (const FolderMacro& macro : kFolderMacros) {
        std::wstring folder;
        if (frame::SpecialFolder(macro.csidl, &folder) && !folder.empty()) {
            const std::wstring full = frame::FullPathOf(folder);
            if (full.empty()) continue;
            folders.push_back(std::wstring(WithoutTrailingSeparators(frame::LongPathOf(full))));
        }
    }
    return folders;
}

bool HoldFolderEntryFolder(const std::wstring& location, frame::HeldFolder* folder) {
    frame::HeldFolder held;
    if (location.empty() || !HoldLocation(location, &held) || frame::IsVolumeRoot(held)) return false;
    // By spelling first (cheap), then by what the folders are.
    std::vector<std::string> upperMacros;
    for (const std::wstring& macro : MacroFolders()) upperMacros.push_back(UpperUtf8(DisplayPath(macro)));
    if (IsProtectedFolderLocation(UpperUtf8(DisplayPath(held.path())), upperMacros)) return false;
    if (HoldsMacroFolder(held)) return false;
    *folder = std::move(held);
    return true;
}

bool HoldMatchFolder(const std::wstring& location, frame::HeldFolder* folder) {
    frame::HeldFolder held;
    if (location.empty() || !HoldLocation(location, &held) || frame::IsVolumeRoot(held)) return false;
    if (IsMacroFolder(held, HeldMacroFolders())) return false;
    *folder = std::move(held);
    return true;
}

bool FolderEntryFolder(const std::wstring& location, std::wstring* folder) {
    frame::HeldFolder held;
    if (!HoldFolderEntryFolder(location, &held)) return false;
    *folder = held.path();
    return true;
}

bool MatchEntryFolder(const std::wstring& location, std::wstring* folder) {
    frame::HeldFolder held;
    if (!HoldMatchFolder(location, &held)) return false;
    *folder = held.path();
    return true;
}

void DeleteMatchingFiles(const frame::HeldFolder& folder, const std::wstring& pattern) noexcept {
    try {
        std::vector<frame::FolderEntry> entries;
        if (!folder.List(&entries)) return;
        // The library matches every long name; "*" is the one wildcard.
        const std::wstring folded = frame::FoldedName(pattern);
        for (const frame::FolderEntry& entry : entries) {
            if (entry.IsFolderEntry()) continue;
            if (!MatchesNamePattern(frame::FoldedName(entry.name), folded)) continue;
            // A marked file link goes as a link; a hidden one is reached only
            // through its target: it stays.
            (void)folder.DeleteFile(entry, false);
        }
    } catch (...) {
    }
}

void EraseRegistryEntries(const std::wstring& definitionPath) noexcept {
    for (unsigned n = 0;; ++n) {
        try {
            bool tooLong = false;
            const std::string text = ReadEntry(kRegistrySection, L"Reg", n, kRegistryEntrySize, definitionPath, &tooLong);
            if (tooLong) continue;  // skipped, never cut
            if (text.empty()) return;  // the first gap ends the numbering
            EraseRegistryEntry(text);
        } catch (...) {
            return;  // out of memory ends the pass
        }
    }
}

void EraseFileEntries(const std::wstring& definitionPath) noexcept {
    for (unsigned n = 0;; ++n) {
        try {
            bool tooLong = false;
            const std::string text = ReadEntry(kFileSection, L"File", n, kFileEntrySize, definitionPath, &tooLong);
            if (tooLong) continue;
            if (text.empty()) return;
            EraseFileEntry(text);
        } catch (...) {
            return;
        }
    }
}

void EraseDefinition(const std::wstring& definitionPath) noexcept {
    if (definitionPath.empty()) return;
    EraseRegistryEntries(definitionPath);
    EraseFileEntries(definitionPath);
}

}  // namespace kestrune::apps
