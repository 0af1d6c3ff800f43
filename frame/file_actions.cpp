#include "frame/file_actions.h"

#include <vector>

#include "frame/sized_answer.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"

namespace kestrune::frame {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

bool IdentityOf(const std::wstring& path, FileIdentity* identity) {
    UniqueFile handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle || !::GetFileInformationByHandle(handle.get(), &info)) return false;
    identity->volume = info.dwVolumeSerialNumber;
    identity->indexHigh = info.nFileIndexHigh;
    identity->indexLow = info.nFileIndexLow;
    return true;
}

std::wstring ComparableForm(const std::wstring& path) {
    const std::wstring full = FullPathOf(path);
    return std::wstring(WithoutTrailingSeparators(LongPathOf(full.empty() ? path : full)));
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Empties and removes one folder of a tree; false when anything stays.
bool RemoveLevel(const std::wstring& folder, TreeRemoval removal) {
    bool complete = true;
    {
        FolderListing listing(folder, L"*", FileLinkCheck::kByWalker);
        if (!listing.ok() && listing.error() != ERROR_FILE_NOT_FOUND && listing.error() != ERROR_NO_MORE_FILES) {
            return false;  // a folder that cannot be listed is never taken on trust
        }
        FolderEntry entry;
        while (listing.Next(&entry)) {
            const std::wstring path = listing.PathOf(entry);
            switch (entry.kind) {
                case EntryKind::kFolder:
                    complete = RemoveLevel(path, removal) && complete;
                    break;
                case EntryKind::kLink:
                    complete = removal == TreeRemoval::kEverything && RemoveLink(path, entry.link) && complete;
                    break;
                case EntryKind::kFile: {
                    if (removal != TreeRemoval::kEverything) {
                        complete = false;
                        break;
                    }
                    ListedFile file(listing, entry);
                    file.ClearAttributes();
                    complete = file.Delete() && complete;  // a link listed as a plain file stays
                    break;
                }
            }
            if (!complete && removal == TreeRemoval::kEmptyFoldersOnly) return false;
        }
    }
    // Names the listing could not use (they are no Windows names) keep the
    // folder from going: the removal fails, as it should.
    if (!complete) return false;
    return RemoveFolderAt(folder) || !PathExists(folder);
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
        if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos) return path;
        WIN32_FIND_DATAW data;
        const UniqueFind found(::FindFirstFileExW(JoinName(result, name).c_str(), FindExInfoStandard, &data,
                                                  FindExSearchNameMatch, nullptr, 0));
        if (!found) return path;
        result = JoinName(result, data.cFileName);
        at = end + 1;
    }
    if (path.back() == L'\\' && result.back() != L'\\') result += L'\\';
    return result;
}

}  // namespace

std::wstring FullPathOf(std::wstring_view path) {
    if (path.empty()) return std::wstring();
    const std::wstring text(path);
    if (text.compare(0, kExtendedPrefix.size(), kExtendedPrefix) == 0) return text;
    const std::wstring full =
        AskWithRoom([&](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(text.c_str(), size, buffer, nullptr); });
    return ExtendedPath(full);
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

bool ClearAttributes(const std::wstring& path) noexcept { return SetAttributes(path, FILE_ATTRIBUTE_NORMAL); }

bool SetAttributes(const std::wstring& path, DWORD attributes) noexcept {
    return ::SetFileAttributesW(path.c_str(), attributes) != FALSE;
}

bool DeleteFileAt(const std::wstring& path) noexcept { return ::DeleteFileW(path.c_str()) != FALSE; }

bool RemoveFolderAt(const std::wstring& path) noexcept { return ::RemoveDirectoryW(path.c_str()) != FALSE; }

bool RemoveLink(const std::wstring& path, LinkForm form) noexcept {
    if (form != LinkForm::kMarked) return false;
    // Opened as the reparse point itself, so that neither the attribute
    // change nor the deletion can reach the target.
    UniqueFile link(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr));
    if (!link) return !PathExists(path);
    BY_HANDLE_FILE_INFORMATION info;
    // A platform that opened the target after all (Wine cannot open a Linux
    // symlink as itself) gets nothing done through the handle.
    if (!::GetFileInformationByHandle(link.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = (info.dwFileAttributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                          FILE_ATTRIBUTE_SYSTEM)) |
                               FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(link.get(), FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(link.get(), FileDispositionInfo, &disposition, sizeof disposition)) return false;
    link.reset();
    return !PathExists(path);
}

bool RemoveTree(const std::wstring& folder, TreeRemoval removal) noexcept {
    try {
        const DWORD attributes = PathAttributes(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES) return true;
        // Only a real folder is emptied, never the target of a link.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || LinkFormOf(folder, attributes) != LinkForm::kNone) {
            return false;
        }
        return RemoveLevel(folder, removal);
    } catch (...) {
        return false;
    }
}

ListedFile::ListedFile(FolderListing& listing, const FolderEntry& entry)
    : path_(listing.PathOf(entry)), attributes_(entry.attributes) {
    if (entry.kind != EntryKind::kFile) {
        link_ = true;
        return;
    }
    file_.reset(::CreateFileW(path_.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::wstring& folderFinal = listing.FinalFolder();
    if (file_) {
        const std::wstring fileFinal = FinalPathOfHandle(file_.get());
        link_ = !folderFinal.empty() && !fileFinal.empty() && !IsOwnFinalPath(fileFinal, folderFinal, entry.name);
    } else {
        link_ = LinkFormOf(path_, entry.attributes, folderFinal.empty() ? nullptr : &folderFinal) != LinkForm::kNone;
    }
    if (link_) file_.reset();
}

bool ListedFile::ClearAttributes() noexcept {
    if (link_) return false;
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (!file_) return SetAttributes(path_, FILE_ATTRIBUTE_NORMAL);
    // Nothing to clear: one call less per file.
    if ((attributes_ & kKept) == 0) return true;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(file_.get(), FileBasicInfo, &basic, sizeof basic)) return false;
    attributes_ &= ~kKept;
    return true;
}

bool ListedFile::Delete() noexcept {
    if (link_) return false;
    if (!file_) return DeleteFileAt(path_);
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    const bool marked = ::SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition,
                                                     sizeof disposition) != FALSE;
    file_.reset();
    return marked;
}

bool IsSameFolder(const std::wstring& a, const std::wstring& b) {
    FileIdentity first;
    FileIdentity second;
    if (IdentityOf(a, &first) && IdentityOf(b, &second)) {
        // A volume without file indexes gives 0 for every file.
        if (first.indexHigh != 0 || first.indexLow != 0) {
            return first.volume == second.volume && first.indexHigh == second.indexHigh &&
                   first.indexLow == second.indexLow;
        }
    }
    return SameText(ComparableForm(a), ComparableForm(b));
}

bool IsVolumeRoot(const std::wstring& path) {
    const std::wstring full = FullPathOf(path);
    if (full.empty()) return false;
    const std::wstring longPath(WithoutTrailingSeparators(LongPathOf(full)));
    if (IsRootPath(longPath)) return true;
    std::vector<wchar_t> buffer(longPath.size() + MAX_PATH + 2);
    if (!::GetVolumePathNameW(longPath.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()))) return false;
    const std::wstring volumeFull = FullPathOf(std::wstring(buffer.data()));
    return !volumeFull.empty() && IsSameFolder(longPath, volumeFull);
}

}  // namespace kestrune::frame
