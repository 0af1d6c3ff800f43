#include "apps/app_erase.h"

#include <windows.h>

#include <cstdio>

#include "apps/definition_entry.h"
#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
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
// ASCII separators, every other character kept), or "" when it is missing
// or empty.
std::string ReadEntry(const wchar_t* section, const wchar_t* prefix, unsigned number, std::size_t size,
                      const std::wstring& path) {
    wchar_t key[32];
    std::swprintf(key, sizeof key / sizeof key[0], L"%ls%u", prefix, number);
    return frame::Utf8Of(frame::ReadProfileText(path, section, key, L"", size));
}

// The long full form, to compare text with text.
std::wstring LongFull(const std::wstring& path) {
    const std::wstring full = frame::FullPathOf(path);
    return full.empty() ? std::wstring() : std::wstring(WithoutTrailingSeparators(frame::LongPathOf(full)));
}

// Uppercase in the system's own way, for the textual guard.
std::string UpperUtf8(const std::wstring& text) {
    std::wstring upper = text;
    if (!upper.empty()) ::CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
    return frame::Utf8Of(upper);
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A folder whose path goes through a link anywhere: its final path is not
// its own.
bool ReachedThroughLink(const std::wstring& longFull) {
    const DWORD attributes = frame::PathAttributes(longFull);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (frame::LinkFormOf(longFull, attributes) != frame::LinkForm::kNone) return true;
    const std::wstring final = frame::FinalPathOf(longFull, true);
    return !final.empty() && !SameText(std::wstring(WithoutTrailingSeparators(final)), longFull);
}

// The location as a folder the erasing may work in: its long full path,
// refused when it is a root or a link, or is reached through one. It is
// resolved as the folder part of "location\name", as a "delete" entry's
// target is: "C:" is the drive's root, never the drive's current folder.
bool UsableLocation(const std::wstring& location, std::wstring* folder) {
    if (location.empty()) return false;
    const std::wstring longFull = LongFull(location + L"\\");
    if (longFull.empty() || IsRootPath(longFull) || frame::IsVolumeRoot(longFull)) return false;
    if (ReachedThroughLink(longFull)) return false;
    *folder = longFull;
    return true;
}

bool IsMacroFolder(const std::wstring& folder, const std::vector<std::wstring>& macros) {
    for (const std::wstring& macro : macros) {
        if (frame::IsSameFolder(folder, macro)) return true;
    }
    return false;
}

// The folder is one of the macro folders or holds one: one of their
// enclosing folders is the folder itself.
bool HoldsMacroFolder(const std::wstring& folder, const std::vector<std::wstring>& macros) {
    for (const std::wstring& macro : macros) {
        std::wstring_view level = macro;
        std::wstring_view parent;
        while (SplitLastName(level, &parent, nullptr)) {
            if (frame::IsSameFolder(folder, std::wstring(parent))) return true;
            level = parent;
        }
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
            const std::wstring target = frame::FullPathOf(location + L"\\" + frame::WideFromUtf8(entry.fileName));
            if (target.empty()) return;
            // A link the platform shows as a plain file would lose its
            // target: it stays. Attributes unchanged: a read-only file stays.
            if (frame::LinkFormOf(target, frame::PathAttributes(target)) == frame::LinkForm::kHidden) return;
            (void)frame::DeleteFileAt(target);
        } else if (entry.action == FileEntryAction::kEraseMatch) {
            if (!IsPlainNamePattern(entry.fileName)) return;
            std::wstring folder;
            if (!MatchEntryFolder(location, &folder)) return;
            DeleteMatchingFiles(folder, frame::WideFromUtf8(entry.fileName));
        }
    } else if (entry.type == FileEntryType::kFolder) {
        std::wstring folder;
        if (!FolderEntryFolder(location, &folder)) return;
        (void)traces::EraseFolderTree(folder, L"*.*");  // the location itself stays
    }
}

}  // namespace

std::vector<std::wstring> MacroFolders() {
    std::vector<std::wstring> folders;
    for (const FolderMacro& macro : kFolderMacros) {
        std::wstring folder;
        if (frame::SpecialFolder(macro.csidl, &folder) && !folder.empty()) {
            const std::wstring longFull = LongFull(folder);
            folders.push_back(longFull.empty() ? folder : longFull);
        }
    }
    return folders;
}

bool FolderEntryFolder(const std::wstring& location, std::wstring* folder) {
    std::wstring usable;
    if (!UsableLocation(location, &usable)) return false;
    const std::vector<std::wstring> macros = MacroFolders();
    // By spelling first (cheap), then by what the folders are.
    std::vector<std::string> upperMacros;
    for (const std::wstring& macro : macros) upperMacros.push_back(UpperUtf8(DisplayPath(macro)));
    if (IsProtectedFolderLocation(UpperUtf8(DisplayPath(usable)), upperMacros)) return false;
    if (HoldsMacroFolder(usable, macros)) return false;
    *folder = usable;
    return true;
}

bool MatchEntryFolder(const std::wstring& location, std::wstring* folder) {
    std::wstring usable;
    if (!UsableLocation(location, &usable)) return false;
    if (IsMacroFolder(usable, MacroFolders())) return false;
    *folder = usable;
    return true;
}

void DeleteMatchingFiles(const std::wstring& folder, const std::wstring& pattern) noexcept {
    try {
        frame::FolderListing listing(folder, pattern);
        frame::FolderEntry entry;
        while (listing.Next(&entry)) {
            if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
            // A hidden link is reached only through its target: it stays.
            if (entry.link == frame::LinkForm::kHidden) continue;
            (void)frame::DeleteFileAt(listing.PathOf(entry));  // a marked file link goes as a link
        }
    } catch (...) {
    }
}

void EraseRegistryEntries(const std::wstring& definitionPath) noexcept {
    for (unsigned n = 0;; ++n) {
        try {
            const std::string text = ReadEntry(kRegistrySection, L"Reg", n, kRegistryEntrySize, definitionPath);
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
            const std::string text = ReadEntry(kFileSection, L"File", n, kFileEntrySize, definitionPath);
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
