#include "frame/file_actions.h"

#include <shlobj.h>

#include <vector>

#include "frame/sized_answer.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"

namespace kestrune::frame {
namespace {

// Empties a held folder; false when anything stays.
bool EmptyLevel(const HeldFolder& folder, TreeRemoval removal) {
    std::vector<FolderEntry> entries;
    DWORD error = ERROR_SUCCESS;
    // A folder that cannot be listed is never taken on trust.
    if (!folder.List(&entries, &error)) return false;
    bool complete = true;
    for (const FolderEntry& entry : entries) {
        switch (entry.kind) {
            case EntryKind::kFolder:
                complete = RemoveTreeEntry(folder, entry, removal) && complete;
                break;
            case EntryKind::kLink:
                complete = removal == TreeRemoval::kEverything && folder.RemoveLink(entry) && complete;
                break;
            case EntryKind::kFile:
                // A link listed as a plain file stays.
                complete = removal == TreeRemoval::kEverything && folder.DeleteFile(entry, true) && complete;
                break;
        }
        if (!complete && removal == TreeRemoval::kEmptyFoldersOnly) return false;
    }
    return complete;
}

// Each name after the root as its folder lists it; the path as it was when
// a level cannot be listed.
std::wstring LongNamesByListing(const std::wstring& path) {
    const std::size_t root = RootLength(path);
    if (root == 0) return path;
    std::wstring result = path.substr(0, root);
    for (std::size_t at = root; at < path.size();) {
        std::size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring name = path.substr(at, end - at);
        HeldFolder folder;
        FolderEntry entry;
        if (name.empty() || HeldFolder::Open(result, &folder) != OpenOutcome::kOpened) return path;
        // A short name is the platform's: looked up by identity.
        if (!folder.Find(name, &entry)) {
            HeldFolder named;
            if (HeldFolder::Open(JoinName(result, name), &named) != OpenOutcome::kOpened) return path;
            std::vector<FolderEntry> entries;
            if (!folder.List(&entries)) return path;
            bool found = false;
            for (const FolderEntry& candidate : entries) {
                if (candidate.index != 0 && candidate.index == named.identity().index) {
                    entry = candidate;
                    found = true;
                    break;
                }
            }
            if (!found) return path;
        }
        result = JoinName(result, entry.name);
        at = end + 1;
    }
    if (path.back() == L'\\' && result.back() != L'\\') result += L'\\';
    return result;
}

std::wstring ExtendedCurrentFolder() {
    const std::wstring current = CurrentFolder();
    return current.empty() ? std::wstring() : AbsolutePath(current, std::wstring_view());
}

bool OpenedFolderAt(const std::wstring& path, HeldFolder* folder) {
    return !path.empty() && HeldFolder::Open(path, folder) == OpenOutcome::kOpened;
}

// The identities a cleaner never empties: every drive's root, the root of
// the folder's own volume (a mount point too) or share, the user's profile
// and the Windows folder.
bool IsProtectedFolder(const HeldFolder& folder) {
    if (IsVolumeRoot(folder)) return true;
    std::wstring profile;
    for (const std::wstring& other :
         {EnvironmentText(L"USERPROFILE"), SpecialFolder(CSIDL_PROFILE, &profile) ? profile : std::wstring(),
          WindowsFolder()}) {
        HeldFolder held;
        if (!other.empty() && OpenedFolderAt(FullPathOf(other), &held) && IsSameFolder(folder, held)) return true;
    }
    return false;
}

}  // namespace

std::wstring FullPathOf(std::wstring_view path) {
    if (path.empty()) return std::wstring();
    return AbsolutePath(path, ExtendedCurrentFolder());
}

std::wstring PlatformFullPath(const std::wstring& path) {
    return AskWithRoom(
        [&](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
}

std::wstring LongPathOf(const std::wstring& path) {
    const std::wstring longPath =
        AskWithRoom([&](wchar_t* buffer, DWORD size) { return ::GetLongPathNameW(path.c_str(), buffer, size); });
    if (longPath.empty()) return path;
    // Wine gives an extended path back as it is: a short name ("~") left in
    // it is looked up in its folder, level by level.
    if (longPath == path && path.find(L'~') != std::wstring::npos) return LongNamesByListing(path);
    return longPath;
}

DWORD PathAttributes(const std::wstring& path) noexcept { return ::GetFileAttributesW(path.c_str()); }

bool PathExists(const std::wstring& path) noexcept { return PathAttributes(path) != INVALID_FILE_ATTRIBUTES; }

bool DeleteFileAt(const std::wstring& path) noexcept { return ::DeleteFileW(path.c_str()) != FALSE; }

bool RemoveFolderAt(const std::wstring& path) noexcept { return ::RemoveDirectoryW(path.c_str()) != FALSE; }

bool RemoveTree(HeldFolder folder, TreeRemoval removal) noexcept {
    try {
        if (!folder) return false;
        // Names the listing could not use (they are no Windows names) keep
        // the folder from going: its removal fails, as it should.
        if (!EmptyLevel(folder, removal)) return false;
        return folder.RemoveSelf();
    } catch (...) {
        return false;
    }
}

bool RemoveTreeEntry(const HeldFolder& parent, const FolderEntry& entry, TreeRemoval removal) noexcept {
    try {
        HeldFolder child;
        switch (parent.OpenFolder(entry, &child, HeldFolder::Use::kRemove)) {
            case OpenOutcome::kOpened:
                return RemoveTree(std::move(child), removal);
            case OpenOutcome::kMissing:
                return true;
            default:
                return false;  // a link, or no longer what was listed
        }
    } catch (...) {
        return false;
    }
}

bool RemoveTreeAt(const std::wstring& path, TreeRemoval removal) noexcept {
    try {
        std::wstring_view parentPath;
        std::wstring_view name;
        if (!SplitLastName(WithoutTrailingSeparators(path), &parentPath, &name)) return false;
        HeldFolder parent;
        const OpenOutcome opened = HeldFolder::Open(std::wstring(parentPath), &parent);
        if (opened == OpenOutcome::kMissing) return true;
        if (opened != OpenOutcome::kOpened) return false;
        FolderEntry entry;
        DWORD error = ERROR_SUCCESS;
        if (!parent.Find(name, &entry, &error)) return error == ERROR_FILE_NOT_FOUND;
        if (entry.kind != EntryKind::kFolder) return false;
        return RemoveTreeEntry(parent, entry, removal);
    } catch (...) {
        return false;
    }
}

bool DeleteNamedFile(const std::wstring& folderPath, std::wstring_view name) noexcept {
    try {
        if (!IsPlainEntryName(name)) return false;
        HeldFolder folder;
        FolderEntry entry;
        if (!OpenedFolderAt(folderPath, &folder) || !folder.Find(name, &entry)) return false;
        if (entry.kind == EntryKind::kFolder) return false;
        return folder.DeleteFile(entry, false);
    } catch (...) {
        return false;
    }
}

namespace {

// The listed file is what its name reaches (no link of either form) and
// its data have no other name: what is written to it by its path changes
// nothing reached from elsewhere.
bool IsOwnFileEntry(const HeldFolder& folder, const FolderEntry& entry) {
    HeldFile file;
    return folder.OpenFile(entry, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &file,
                           HeldFolder::FileCheck::kIdentity) == OpenOutcome::kOpened &&
           file.links == 1;
}

}  // namespace

bool IsOwnFileAt(const std::wstring& folderPath, std::wstring_view name) noexcept {
    try {
        if (!IsPlainEntryName(name)) return false;
        HeldFolder folder;
        FolderEntry entry;
        if (!OpenedFolderAt(folderPath, &folder) || !folder.Find(name, &entry) || entry.kind != EntryKind::kFile) {
            return false;
        }
        return IsOwnFileEntry(folder, entry);
    } catch (...) {
        return false;
    }
}

bool AreOwnFilesOrAbsentAt(const std::wstring& folderPath, const std::vector<std::wstring>& names) noexcept {
    try {
        HeldFolder folder;
        if (!OpenedFolderAt(folderPath, &folder)) return false;
        for (const std::wstring& name : names) {
            if (!IsPlainEntryName(name)) return false;
            FolderEntry entry;
            DWORD error = ERROR_SUCCESS;
            if (!folder.Find(name, &entry, &error)) {
                if (error == ERROR_FILE_NOT_FOUND) continue;  // nothing of that name
                return false;
            }
            if (entry.kind != EntryKind::kFile || !IsOwnFileEntry(folder, entry)) return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool IsSameFolder(const HeldFolder& a, const HeldFolder& b) noexcept {
    return SameIdentity(a.identity(), b.identity());
}

bool IsSameFolder(const std::wstring& a, const std::wstring& b) {
    HeldFolder first;
    HeldFolder second;
    return OpenedFolderAt(FullPathOf(a), &first) && OpenedFolderAt(FullPathOf(b), &second) &&
           IsSameFolder(first, second);
}

bool IsVolumeRoot(const HeldFolder& folder) {
    if (!folder) return false;
    // A folder written as a root is one, whatever it is.
    if (IsRootPath(WithoutTrailingSeparators(folder.path()))) return true;
    // Every drive's root: a drive may be a folder of another volume (a
    // substituted drive, or a drive the platform maps to a folder). Each
    // letter is asked for itself: the list of drives may be older than a
    // drive added since.
    const UINT errorMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    bool root = false;
    for (int i = 0; i < 26 && !root; ++i) {
        const wchar_t letterRoot[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        const UINT type = ::GetDriveTypeW(letterRoot);
        if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) continue;
        const wchar_t extended[] = {L'\\', L'\\', L'?', L'\\', static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        HeldFolder held;
        root = OpenedFolderAt(extended, &held) && IsSameFolder(folder, held);
    }
    ::SetErrorMode(errorMode);
    if (root) return true;
    // The root of the volume it lies on, or of its share: a mount point is
    // the root of the volume mounted there.
    const std::wstring rendered = FinalPathOfHandle(folder.handle());
    if (rendered.empty()) return false;
    std::vector<wchar_t> volume(rendered.size() + MAX_PATH + 2);
    if (::GetVolumePathNameW(rendered.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
        HeldFolder held;
        if (OpenedFolderAt(AbsolutePath(volume.data(), std::wstring_view()), &held) && IsSameFolder(folder, held)) {
            return true;
        }
    }
    return IsRootPath(WithoutTrailingSeparators(rendered));
}

bool IsVolumeRoot(const std::wstring& path) {
    HeldFolder folder;
    return OpenedFolderAt(FullPathOf(path), &folder) && IsVolumeRoot(folder);
}

CleanerFolder OpenCleanerFolder(const std::wstring& path, HeldFolder* folder) {
    *folder = HeldFolder();
    const std::wstring full = path.empty() ? std::wstring() : FullPathOf(path);
    HeldFolder held;
    if (!OpenedFolderAt(full, &held)) return CleanerFolder::kMissing;
    if (IsProtectedFolder(held)) return CleanerFolder::kProtected;
    *folder = std::move(held);
    return CleanerFolder::kUsable;
}

}  // namespace kestrune::frame
