#include "frame/folder_walk.h"

#include <vector>

#include "frame/wide_path.h"

namespace kestrune::frame {
namespace {

// A symbolic link of the subsystem for Linux; the platform headers of the
// build may not name it.
constexpr DWORD kLinuxSymlinkTag = 0xA000001D;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

UniqueFind StartListing(const std::wstring& text, WIN32_FIND_DATAW* data);

}  // namespace

// Wine gives trailing dots and blanks of a name no place in a final path
// ("name." comes back as "name", "x.." as "x" or "x.", "..." as ".."),
// Windows keeps them: both sides are compared name by name without them.
bool IsOwnFinalPath(const std::wstring& fileFinal, const std::wstring& folderFinal, std::wstring_view name) {
    const auto names = [](std::wstring_view path) {
        std::vector<std::wstring_view> parts;
        while (!path.empty()) {
            const std::size_t slash = path.find(L'\\');
            std::wstring_view part = path.substr(0, slash);
            while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.remove_suffix(1);
            if (!part.empty()) parts.push_back(part);
            if (slash == std::wstring_view::npos) break;
            path.remove_prefix(slash + 1);
        }
        return parts;
    };
    const std::wstring listed = JoinName(folderFinal, name);
    const std::vector<std::wstring_view> a = names(fileFinal);
    const std::vector<std::wstring_view> b = names(listed);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (::CompareStringOrdinal(a[i].data(), static_cast<int>(a[i].size()), b[i].data(), static_cast<int>(b[i].size()),
                                   TRUE) != CSTR_EQUAL) {
            return false;
        }
    }
    return true;
}

std::wstring FinalPathOfHandle(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(static_cast<std::size_t>(length) + 1);
    }
    return std::wstring();
}

namespace {

UniqueFind StartListing(const std::wstring& text, WIN32_FIND_DATAW* data) {
    UniqueFind search(::FindFirstFileExW(text.c_str(), FindExInfoBasic, data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
    if (!search && ::GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system without the basic level or the large fetch.
        search.reset(::FindFirstFileExW(text.c_str(), FindExInfoStandard, data, FindExSearchNameMatch, nullptr, 0));
    }
    return search;
}

}  // namespace

EntryKind KindOfListedEntry(DWORD attributes, DWORD reparseTag) noexcept {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::kLink;
        switch (reparseTag) {
            case 0:
            case IO_REPARSE_TAG_SYMLINK:
            case IO_REPARSE_TAG_MOUNT_POINT:
            case kLinuxSymlinkTag:
                return EntryKind::kLink;
            default:
                return EntryKind::kFile;
        }
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kFolder : EntryKind::kFile;
}

std::wstring FinalPathOf(const std::wstring& path, bool folder) {
    // Attribute access only: it conflicts with no other opener's sharing.
    UniqueFile handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return std::wstring();
    return FinalPathOfHandle(handle.get());
}

LinkForm LinkFormOf(const std::wstring& path, DWORD attributes, const std::wstring* folderFinal) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return LinkForm::kNone;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // The tag decides; without a listing, it is read from the name.
        WIN32_FIND_DATAW data;
        UniqueFind search(::FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
        const DWORD tag = search ? data.dwReserved0 : 0;
        return KindOfListedEntry(attributes, tag) == EntryKind::kLink ? LinkForm::kMarked : LinkForm::kNone;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return LinkForm::kNone;

    std::wstring_view folder;
    std::wstring_view name;
    if (!SplitLastName(path, &folder, &name)) return LinkForm::kNone;
    const std::wstring ownFolderFinal = folderFinal != nullptr ? std::wstring() : FinalPathOf(std::wstring(folder), true);
    const std::wstring& folderPath = folderFinal != nullptr ? *folderFinal : ownFolderFinal;
    const std::wstring fileFinal = FinalPathOf(path, false);
    // Not known otherwise: a plain file.
    if (folderPath.empty() || fileFinal.empty()) return LinkForm::kNone;
    return IsOwnFinalPath(fileFinal, folderPath, name) ? LinkForm::kNone : LinkForm::kHidden;
}

FolderListing::FolderListing(std::wstring folder, std::wstring_view pattern, FileLinkCheck check)
    : folder_(std::move(folder)), text_(JoinName(folder_, pattern)), check_(check) {
    ::SetLastError(ERROR_SUCCESS);
    search_ = StartListing(text_, &data_);
    if (search_) {
        pending_ = true;
    } else {
        error_ = ::GetLastError();
        // A failed start that gave no reason is still a failure.
        if (error_ == ERROR_SUCCESS) error_ = ERROR_FILE_NOT_FOUND;
    }
}

std::wstring FolderListing::JoinedPath(std::wstring_view name) const { return JoinName(folder_, name); }

bool FolderListing::TakeCurrent(FolderEntry* entry) {
    const std::wstring_view name(data_.cFileName);
    if (!IsPlainEntryName(name)) return false;
    entry->name.assign(name.data(), name.size());
    entry->attributes = data_.dwFileAttributes;
    entry->reparseTag = (data_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? data_.dwReserved0 : 0;
    entry->size = (std::uint64_t{data_.nFileSizeHigh} << 32) | data_.nFileSizeLow;
    entry->lastWrite = data_.ftLastWriteTime;
    Classify(entry);
    return true;
}

bool FolderListing::Next(FolderEntry* entry) {
    if (!search_) return false;
    for (;;) {
        if (pending_) {
            pending_ = false;
        } else if (!::FindNextFileW(search_.get(), &data_)) {
            search_.reset();
            return false;
        }
        if (TakeCurrent(entry)) return true;
    }
}

const std::wstring& FolderListing::FinalFolder() {
    if (!folderFinalKnown_) {
        folderFinalKnown_ = true;
        const HANDLE folder = FolderHandle();
        if (folder != nullptr) folderFinal_ = FinalPathOfHandle(folder);
    }
    return folderFinal_;
}

void FolderListing::KnowFinalFolder(std::wstring folderFinal) {
    folderFinal_ = std::move(folderFinal);
    folderFinalKnown_ = true;
}

HANDLE FolderListing::FolderHandle() {
    if (!folderHandleTried_) {
        folderHandleTried_ = true;
        // Attribute and traversal access only: it conflicts with no other
        // opener's sharing, and links on the way are resolved.
        folderHandle_.reset(::CreateFileW(folder_.c_str(), FILE_READ_ATTRIBUTES | FILE_TRAVERSE | SYNCHRONIZE,
                                          kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    }
    return folderHandle_ ? folderHandle_.get() : nullptr;
}

void FolderListing::Classify(FolderEntry* entry) {
    entry->kind = KindOfListedEntry(entry->attributes, entry->reparseTag);
    entry->link = entry->kind == EntryKind::kLink ? LinkForm::kMarked : LinkForm::kNone;
    if (entry->kind != EntryKind::kFile || (entry->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return;
    if (check_ == FileLinkCheck::kByWalker) return;
    // A link that the platform lists as a plain file (Wine: a Linux file
    // symlink) opens its target, which lives under another name than the
    // one this folder lists.
    const std::wstring& folderFinal = FinalFolder();
    if (folderFinal.empty()) return;
    const std::wstring fileFinal = FinalPathOf(PathOf(*entry), false);
    if (fileFinal.empty() || IsOwnFinalPath(fileFinal, folderFinal, entry->name)) return;
    entry->kind = EntryKind::kLink;
    entry->link = LinkForm::kHidden;
}

}  // namespace kestrune::frame
