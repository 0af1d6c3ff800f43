#include "apps/app_erase.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "apps/definition_entry.h"
#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/registry_ops.h"
#include "frame/win_handle.h"
#include "traces/deletion_walkers.h"

namespace kestrune::apps {
namespace {

constexpr char kRegistrySection[] = "Registry";
constexpr char kFileSection[] = "File/Folder";
constexpr DWORD kRegistryEntrySize = 260;
constexpr DWORD kFileEntrySize = 520;

// The entry of that number, or "" when it is missing or empty.
std::string ReadEntry(const char* section, const char* prefix, unsigned number, DWORD size, const char* path) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%u", prefix, number);
    std::string entry(size, '\0');
    const DWORD read = ::GetPrivateProfileStringA(section, key, "", &entry[0], size, path);
    entry.resize(read);
    return entry;
}

// The system's own letter case, for comparisons of folder paths.
std::string Upper(std::string text) {
    if (!text.empty()) ::CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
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
    (void)frame::DeleteRegTree(entry.deletePath.c_str(), root);
}

void EraseFileEntry(const std::string& text) {
    const FileEntry entry = ParseFileEntry(text);
    if (!entry.valid) return;
    std::string location = entry.location;
    if (entry.needsMacro) {
        if (entry.macro == nullptr) return;
        char folder[MAX_PATH] = {};
        if (!::SHGetSpecialFolderPathA(nullptr, folder, entry.macro->csidl, FALSE)) return;
        location = ExpandFolderMacro(location, *entry.macro, folder);
    }

    if (entry.type == FileEntryType::kFile) {
        if (entry.action == FileEntryAction::kDelete) {
            if (!NameStaysInFolder(entry.fileName)) return;
            const std::string target = location + "\\" + entry.fileName;
            if (!FitsPathBuffer(target.size())) return;
            ::DeleteFileA(target.c_str());  // attributes unchanged: a read-only file stays
        } else if (entry.action == FileEntryAction::kEraseMatch) {
            if (!IsPlainNamePattern(entry.fileName)) return;
            const std::string pattern = location + "\\" + entry.fileName;
            if (!FitsPathBuffer(pattern.size())) return;
            DeleteMatchingFiles(pattern);
        }
    } else if (entry.type == FileEntryType::kFolder) {
        std::string pattern;
        if (!FolderEntryPattern(location, &pattern)) return;
        (void)traces::EraseFolderTree(pattern.c_str());  // the location itself stays
    }
}

}  // namespace

std::vector<std::string> MacroFolders() {
    std::vector<std::string> folders;
    for (const FolderMacro& macro : kFolderMacros) {
        char folder[MAX_PATH] = {};
        if (::SHGetSpecialFolderPathA(nullptr, folder, macro.csidl, FALSE) && folder[0] != '\0') {
            folders.push_back(folder);
        }
    }
    return folders;
}

bool FolderEntryPattern(const std::string& location, std::string* pattern) {
    if (location.empty()) return false;
    const std::string relative = location + "\\*.*";
    if (!FitsPathBuffer(relative.size())) return false;
    // The full path, so that ".." and a relative location are judged by
    // where they lead, and the walk goes where it was judged.
    char full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
    if (length == 0 || !FitsPathBuffer(length)) return false;
    std::string folder(FolderPartOfPattern(full));
    std::vector<std::string> special = MacroFolders();
    for (std::string& path : special) {
        char fullFolder[MAX_PATH] = {};
        const DWORD n = ::GetFullPathNameA(path.c_str(), sizeof fullFolder, fullFolder, nullptr);
        path = Upper(n != 0 && n < sizeof fullFolder ? std::string(fullFolder) : path);
    }
    if (IsProtectedFolderLocation(Upper(folder), special)) return false;
    // A link as the location would have its target emptied.
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && frame::IsLinkEntry(attributes)) return false;
    if (pattern != nullptr) *pattern = full;
    return true;
}

void DeleteMatchingFiles(const std::string& pattern) noexcept {
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(pattern.c_str(), &entry));
    if (!search) return;
    const std::string_view folderPart = FolderPartOfPattern(pattern);
    do {
        if (IsDotEntry(entry.cFileName) || frame::IsFolderEntry(entry.dwFileAttributes)) continue;
        char path[260] = {};
        const std::size_t nameLength = std::strlen(entry.cFileName);
        if (!FitsPathBuffer(folderPart.size() + nameLength)) continue;
        std::memcpy(path, folderPart.data(), folderPart.size());
        std::memcpy(path + folderPart.size(), entry.cFileName, nameLength + 1);
        ::DeleteFileA(path);  // a file link goes as a link; its target stays
    } while (::FindNextFileA(search.get(), &entry));
}

void EraseRegistryEntries(const char* definitionPath) noexcept {
    for (unsigned n = 0;; ++n) {
        try {
            const std::string text = ReadEntry(kRegistrySection, "Reg", n, kRegistryEntrySize, definitionPath);
            if (text.empty()) return;  // the first gap ends the numbering
            EraseRegistryEntry(text);
        } catch (...) {
            return;  // out of memory ends the pass
        }
    }
}

void EraseFileEntries(const char* definitionPath) noexcept {
    for (unsigned n = 0;; ++n) {
        try {
            const std::string text = ReadEntry(kFileSection, "File", n, kFileEntrySize, definitionPath);
            if (text.empty()) return;
            EraseFileEntry(text);
        } catch (...) {
            return;
        }
    }
}

void EraseDefinition(const char* definitionPath) noexcept {
    if (definitionPath == nullptr || definitionPath[0] == '\0') return;
    EraseRegistryEntries(definitionPath);
    EraseFileEntries(definitionPath);
}

}  // namespace kestrune::apps
