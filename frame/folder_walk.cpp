#include "frame/folder_walk.h"

#include <cstddef>
#include <cstring>

#include "frame/nt_file.h"
#include "frame/wide_path.h"

namespace kestrune::frame {
namespace {

// A symbolic link of the subsystem for Linux; the platform headers of the
// build may not name it.
constexpr DWORD kLinuxSymlinkTag = 0xA000001D;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr std::size_t kListingBuffer = 64 * 1024;

bool IsReparsePoint(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

FILETIME TimeOf(const LARGE_INTEGER& time) {
    FILETIME file;
    file.dwLowDateTime = static_cast<DWORD>(time.QuadPart & 0xFFFFFFFF);
    file.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(time.QuadPart) >> 32);
    return file;
}

// One listed record, taken whatever the listing's level.
bool TakeEntry(std::wstring_view name, DWORD attributes, DWORD eaSize, const LARGE_INTEGER& size,
               const LARGE_INTEGER& lastWrite, std::uint64_t index, FolderEntry* entry) {
    if (!IsPlainEntryName(name)) return false;
    entry->name.assign(name.data(), name.size());
    entry->attributes = attributes;
    // A reparse point's tag comes in the place of the extended attributes' size.
    entry->reparseTag = IsReparsePoint(attributes) ? eaSize : 0;
    entry->size = static_cast<std::uint64_t>(size.QuadPart);
    entry->lastWrite = TimeOf(lastWrite);
    entry->index = index;
    entry->kind = KindOfListedEntry(attributes, entry->reparseTag);
    entry->link = entry->kind == EntryKind::kLink ? LinkForm::kMarked : LinkForm::kNone;
    return true;
}

// The records of one listing buffer.
template <typename Record, typename Take>
void ForEachRecord(const unsigned char* buffer, Take take) {
    for (std::size_t offset = 0;;) {
        const auto* record = reinterpret_cast<const Record*>(buffer + offset);
        take(*record, std::wstring_view(record->FileName, record->FileNameLength / sizeof(WCHAR)));
        if (record->NextEntryOffset == 0) break;
        offset += record->NextEntryOffset;
    }
}

bool IsFolderAttribute(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

struct HandleInformation {
    FileIdentity identity;
    DWORD attributes = 0;
    DWORD links = 1;
    std::uint64_t size = 0;
};

// With the volume: for what is compared with places elsewhere.
bool InformationOf(HANDLE handle, HandleInformation* information) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    information->identity.volume = info.dwVolumeSerialNumber;
    information->identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    information->attributes = info.dwFileAttributes;
    information->links = info.nNumberOfLinks;
    information->size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return true;
}

// Without asking for the volume: what is opened relative to a held folder
// lies on the folder's volume (a mount point is a reparse point, never
// entered).
bool FactsOf(HANDLE handle, DWORD volume, unsigned asked, HandleInformation* information) {
    FileFacts facts;
    if (!QueryFileFacts(handle, asked, &facts)) return InformationOf(handle, information);
    information->identity.volume = volume;
    information->identity.index = facts.index;
    if ((asked & kFactsAttributes) != 0) information->attributes = facts.attributes;
    if ((asked & kFactsLinksAndSize) != 0) {
        information->links = facts.links;
        information->size = facts.size;
    }
    return true;
}

// The listing promised this index; an open that reached another is a
// different file (a name swapped since).
bool SameAsListed(const FolderEntry& entry, const FileIdentity& opened) {
    return entry.index == 0 || !opened.Known() || entry.index == opened.index;
}

OpenOutcome OutcomeOfError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return OpenOutcome::kMissing;
        case ERROR_DIRECTORY:  // a file where a folder was listed, or the other way round
            return OpenOutcome::kChanged;
        default:
            return OpenOutcome::kFailed;
    }
}

}  // namespace

// What a walk learns once, on first need, about where its top folder lies:
// whether the platform renders the place of a folder above it, or of the
// top itself, alike for two folders (a name that differs only by trailing
// dots or blanks, which one platform leaves out of what it renders). Then a
// link below could reach a folder outside the walk and still look like a
// name of its own.
struct HeldFolder::Top {
    enum class Place { kUnknown, kClear, kAmbiguous };
    std::wstring rendered;  // the top folder's final path
    Place place = Place::kUnknown;
};

namespace {

// Each name of the rendered path, from the root down, must be the one entry
// of its parent whose rendered name it is. A level that cannot be looked at
// (no right to list it) tells nothing either way: only a platform that
// renders names without their trailing dots can mistake one place for
// another, and it lists every folder.
bool RenderedPlaceIsClear(const std::wstring& rendered) {
    const std::size_t root = RootLength(rendered);
    if (root == 0) return false;
    std::wstring parent(rendered.substr(0, root));
    std::wstring_view rest = std::wstring_view(rendered).substr(root);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(L'\\');
        const std::wstring_view name = rest.substr(0, slash);
        rest = slash == std::wstring_view::npos ? std::wstring_view() : rest.substr(slash + 1);
        if (name.empty()) continue;
        HeldFolder folder;
        std::vector<FolderEntry> entries;
        const OpenOutcome opened = HeldFolder::Open(parent, &folder);
        // A rendered place that is not there was rendered for another.
        if (opened == OpenOutcome::kMissing || opened == OpenOutcome::kChanged) return false;
        if (opened != OpenOutcome::kOpened || !folder.List(&entries)) {
            parent = JoinName(parent, name);
            continue;
        }
        int alike = 0;
        for (const FolderEntry& entry : entries) {
            if (RenderedName(entry.name) == name) ++alike;
        }
        if (alike != 1) return false;
        parent = JoinName(parent, name);
    }
    return true;
}

}  // namespace

EntryKind KindOfListedEntry(DWORD attributes, DWORD reparseTag) noexcept {
    if (IsReparsePoint(attributes)) {
        if (IsFolderAttribute(attributes)) return EntryKind::kLink;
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
    return IsFolderAttribute(attributes) ? EntryKind::kFolder : EntryKind::kFile;
}

DWORD FolderOpenError(OpenOutcome outcome) noexcept {
    switch (outcome) {
        case OpenOutcome::kOpened:
            return ERROR_SUCCESS;
        case OpenOutcome::kMissing:
        case OpenOutcome::kChanged:
            return ERROR_PATH_NOT_FOUND;
        default: {
            const DWORD error = ::GetLastError();
            return error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED;
        }
    }
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) noexcept {
    return a.Known() && b.Known() && a.volume == b.volume && a.index == b.index;
}

FileIdentity IdentityOfHandle(HANDLE handle) noexcept {
    HandleInformation information;
    return InformationOf(handle, &information) ? information.identity : FileIdentity{};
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

OpenOutcome HeldFolder::Open(const std::wstring& path, HeldFolder* folder) {
    *folder = HeldFolder();
    if (path.empty()) return OpenOutcome::kMissing;
    UniqueFile handle(::CreateFileW(path.c_str(), kFolderAccess, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return OutcomeOfError(::GetLastError());
    HandleInformation information;
    if (!InformationOf(handle.get(), &information)) return OpenOutcome::kFailed;
    if (!IsFolderAttribute(information.attributes)) {
        ::SetLastError(ERROR_DIRECTORY);
        return OpenOutcome::kChanged;
    }
    folder->path_ = path;
    folder->handle_ = std::move(handle);
    folder->identity_ = information.identity;
    folder->attributes_ = information.attributes;
    folder->rendered_ = FinalPathOfHandle(folder->handle_.get());
    folder->top_ = std::make_shared<Top>();
    folder->top_->rendered = folder->rendered_;
    return OpenOutcome::kOpened;
}

OpenOutcome HeldFolder::OpenFolder(const FolderEntry& entry, HeldFolder* child, Use use) const {
    *child = HeldFolder();
    if (entry.kind == EntryKind::kLink) return OpenOutcome::kLink;
    DWORD error = ERROR_SUCCESS;
    UniqueFile handle;
    bool deletable = false;
    if (use == Use::kRemove) {
        // One open for the walk and the removal; a folder another program
        // holds without sharing its deletion is still walked.
        handle.reset(OpenRelative(handle_.get(), entry.name, kFolderAccess | DELETE | FILE_WRITE_ATTRIBUTES, kShareAll,
                                  RelativeOpen::kFolder, &error));
        deletable = static_cast<bool>(handle);
    }
    if (!handle) {
        handle.reset(OpenRelative(handle_.get(), entry.name, kFolderAccess, kShareAll, RelativeOpen::kFolder, &error));
    }
    if (!handle) return OutcomeOfError(error);
    HandleInformation information;
    // The kind is the open's (a folder), the attributes tell a reparse point.
    if (!FactsOf(handle.get(), identity_.volume, kFactsAttributes, &information)) return OpenOutcome::kFailed;
    if (IsReparsePoint(information.attributes)) return OpenOutcome::kLink;
    if (!IsFolderAttribute(information.attributes) || !SameAsListed(entry, information.identity)) {
        return OpenOutcome::kChanged;
    }
    child->path_ = PathOf(entry);
    child->handle_ = std::move(handle);
    child->identity_ = information.identity;
    child->deletable_ = deletable;
    child->attributes_ = information.attributes;
    child->reachedByAlikeName_ = reachedByAlikeName_ || RendersLikeANeighbour(entry.name);
    // A folder entered as itself lies where its parent lies, under its name.
    if (!rendered_.empty()) child->rendered_ = JoinName(rendered_, entry.name);
    child->top_ = top_;
    return OpenOutcome::kOpened;
}

OpenOutcome HeldFolder::OpenFile(const FolderEntry& entry, DWORD access, DWORD share, HeldFile* file,
                                 FileCheck check) const {
    *file = HeldFile();
    DWORD error = ERROR_SUCCESS;
    // A reparse point that holds data (a cloud or deduplicated file) is
    // opened the way its file system serves its data; any other name as
    // itself.
    const RelativeOpen how =
        IsReparsePoint(entry.attributes) && entry.kind == EntryKind::kFile ? RelativeOpen::kFileData : RelativeOpen::kFile;
    file->handle.reset(OpenRelative(handle_.get(), entry.name, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, how,
                                    &error));
    if (!file->handle) {
        ::SetLastError(error);
        return OutcomeOfError(error);
    }
    HandleInformation information;
    // The open took no folder; a reparse point that was no link when listed
    // has another index now. The attributes are asked for only where the
    // listing saw a reparse point; otherwise the listing's stand.
    const bool reparse = IsReparsePoint(entry.attributes);
    information.attributes = entry.attributes;
    information.size = entry.size;
    information.identity.volume = identity_.volume;
    information.identity.index = entry.index;
    if (check == FileCheck::kIdentity || reparse) {
        const unsigned asked =
            (check == FileCheck::kIdentity ? kFactsLinksAndSize : 0u) | (reparse ? kFactsAttributes : 0u);
        if (!FactsOf(file->handle.get(), identity_.volume, asked, &information)) {
            file->handle.reset();
            return OpenOutcome::kFailed;
        }
    }
    file->identity = information.identity;
    file->attributes = information.attributes;
    file->links = information.links;
    file->size = information.size;
    if (IsReparsePoint(information.attributes) &&
        KindOfListedEntry(information.attributes, entry.reparseTag) == EntryKind::kLink) {
        file->link = LinkForm::kMarked;
        return OpenOutcome::kLink;
    }
    if (IsFolderAttribute(information.attributes) || !SameAsListed(entry, information.identity)) {
        file->handle.reset();
        return OpenOutcome::kChanged;
    }
    if (!IsOwnName(file->handle.get(), entry.name)) {
        // What was opened is the target of a link the platform lists as a
        // plain file: nothing is done through this handle.
        file->handle.reset();
        file->link = LinkForm::kHidden;
        return OpenOutcome::kLink;
    }
    return OpenOutcome::kOpened;
}

namespace {

// The rendered names that more than one entry shares. Only a name with a
// trailing dot or blank can render like another.
std::vector<std::wstring> RenderedAlike(const std::vector<FolderEntry>& entries) {
    std::vector<std::wstring> trimmed;
    for (const FolderEntry& entry : entries) {
        const wchar_t last = entry.name.back();
        if (last == L'.' || last == L' ') trimmed.emplace_back(RenderedName(entry.name));
    }
    std::vector<std::wstring> alike;
    for (const std::wstring& name : trimmed) {
        int count = 0;
        for (const FolderEntry& entry : entries) {
            if (RenderedName(entry.name) == name) ++count;
        }
        if (count > 1) alike.push_back(name);
    }
    return alike;
}

}  // namespace

bool HeldFolder::List(std::vector<FolderEntry>* entries, DWORD* error) const {
    std::vector<std::wstring> unusable;
    const bool listed = ListEntries(entries, error, &unusable);
    if (listed) renderedAlike_ = RenderedAlike(*entries);
    unusable_ = std::move(unusable);
    listed_ = listed;
    return listed;
}

bool HeldFolder::RendersLikeANeighbour(std::wstring_view name) const {
    if (!listed_) {
        std::vector<FolderEntry> entries;
        // Not known: counted as alike.
        if (!List(&entries)) return true;
    }
    const std::wstring_view rendered = RenderedName(name);
    for (const std::wstring& alike : renderedAlike_) {
        if (alike == rendered) return true;
    }
    return false;
}

bool HeldFolder::ListEntries(std::vector<FolderEntry>* entries, DWORD* error,
                             std::vector<std::wstring>* unusable) const {
    entries->clear();
    if (error != nullptr) *error = ERROR_SUCCESS;
    if (!handle_) {
        if (error != nullptr) *error = ERROR_INVALID_HANDLE;
        return false;
    }
    std::vector<unsigned char> buffer(kListingBuffer);
    // The level with the file indexes; a file system without it lists
    // without them.
    bool withIndexes = true;
    FILE_INFO_BY_HANDLE_CLASS level = FileIdBothDirectoryRestartInfo;
    for (bool first = true;; first = false) {
        if (!::GetFileInformationByHandleEx(handle_.get(), level, buffer.data(), static_cast<DWORD>(buffer.size()))) {
            const DWORD reason = ::GetLastError();
            if (reason == ERROR_NO_MORE_FILES) return true;
            // A root lists no dots: an empty one lists nothing at all.
            if (first && reason == ERROR_FILE_NOT_FOUND) return true;
            if (first && withIndexes && (reason == ERROR_INVALID_PARAMETER || reason == ERROR_NOT_SUPPORTED)) {
                withIndexes = false;
                level = FileFullDirectoryRestartInfo;
                first = true;
                continue;
            }
            if (error != nullptr) *error = reason;
            return false;
        }
        if (withIndexes) {
            using Record = FILE_ID_BOTH_DIR_INFO;
            ForEachRecord<Record>(buffer.data(), [&](const Record& r, std::wstring_view name) {
                FolderEntry entry;
                if (TakeEntry(name, r.FileAttributes, r.EaSize, r.EndOfFile, r.LastWriteTime,
                              static_cast<std::uint64_t>(r.FileId.QuadPart), &entry)) {
                    entries->push_back(std::move(entry));
                } else if (name != L"." && name != L"..") {
                    unusable->emplace_back(name);
                }
            });
            level = FileIdBothDirectoryInfo;
        } else {
            ForEachRecord<FILE_FULL_DIR_INFO>(buffer.data(), [&](const FILE_FULL_DIR_INFO& r, std::wstring_view name) {
                FolderEntry entry;
                if (TakeEntry(name, r.FileAttributes, r.EaSize, r.EndOfFile, r.LastWriteTime, 0, &entry)) {
                    entries->push_back(std::move(entry));
                } else if (name != L"." && name != L"..") {
                    unusable->emplace_back(name);
                }
            });
            level = FileFullDirectoryInfo;
        }
    }
}

bool HeldFolder::CheckFileEntry(FolderEntry* entry) const {
    if (entry->kind != EntryKind::kFile) return true;
    HeldFile file;
    switch (OpenFile(*entry, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &file)) {
        case OpenOutcome::kOpened:
        case OpenOutcome::kFailed:  // in use: a plain file all the same
            return true;
        case OpenOutcome::kLink:
            entry->kind = EntryKind::kLink;
            entry->link = file.link;
            return true;
        default:
            return false;
    }
}

bool HeldFolder::Find(std::wstring_view name, FolderEntry* entry, DWORD* error) const {
    std::vector<FolderEntry> entries;
    if (!List(&entries, error)) return false;
    const FolderEntry* alike = nullptr;
    for (const FolderEntry& candidate : entries) {
        if (candidate.name == name) {
            *entry = candidate;
            return true;
        }
        if (alike == nullptr && SameNameNoCase(candidate.name, name)) alike = &candidate;
    }
    if (alike == nullptr) alike = ByShortName(entries, name);
    if (alike == nullptr) {
        if (error != nullptr) *error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    *entry = *alike;
    return true;
}

const FolderEntry* HeldFolder::ByShortName(const std::vector<FolderEntry>& entries, std::wstring_view name) const {
    // Only the shape of a short name ("PROGRA~1", "APPE~FAD.FOL"): the
    // platform's own reading of any other name is never asked for.
    if (name.size() > 12 || name.find(L'~') == std::wstring_view::npos || !IsPlainEntryName(name)) return nullptr;
    DWORD error = ERROR_SUCCESS;
    UniqueFile named(OpenRelative(handle_.get(), name, FILE_READ_ATTRIBUTES, kShareAll, RelativeOpen::kAny, &error));
    if (!named) return nullptr;
    const FileIdentity identity = IdentityOfHandle(named.get());
    if (!identity.Known()) return nullptr;
    for (const FolderEntry& candidate : entries) {
        if (candidate.index == identity.index) return &candidate;
    }
    return nullptr;
}

std::wstring HeldFolder::PathOf(const FolderEntry& entry) const { return JoinName(path_, entry.name); }

bool HeldFolder::RenameChild(HANDLE child, std::wstring_view name) const noexcept {
    return RenameRelative(child, handle_.get(), name);
}

bool HeldFolder::IsStillAtItsPath() const noexcept {
    // A volume without file indexes cannot tell: the path is taken as it is.
    if (!identity_.Known()) return true;
    const UniqueFile folder(::CreateFileW(path_.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return false;
    // The index alone, as every open of a walk compares it: another volume
    // with a folder of the same index at that path is not worth a question
    // of the volume per file.
    FileFacts facts;
    if (QueryFileFacts(folder.get(), kFactsLinksAndSize, &facts)) return facts.folder && facts.index == identity_.index;
    return SameIdentity(IdentityOfHandle(folder.get()), identity_);
}

bool HeldFolder::StillNames(HANDLE child, std::wstring_view name) const {
    HandleInformation own;
    if (!FactsOf(child, identity_.volume, kFactsAttributes, &own)) return false;
    // A volume without file indexes cannot tell: the name is taken as it is.
    if (own.identity.index == 0) return true;
    DWORD error = ERROR_SUCCESS;
    const UniqueFile named(
        OpenRelative(handle_.get(), name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, RelativeOpen::kAny, &error));
    HandleInformation now;
    if (!named || !FactsOf(named.get(), identity_.volume, kFactsAttributes, &now)) return false;
    if (now.identity.index != own.identity.index || IsReparsePoint(now.attributes) != IsReparsePoint(own.attributes)) {
        return false;
    }
    // A link the platform lists as a plain file reaches the same index
    // from another place, which the platform renders.
    const std::wstring rendered = FinalPathOfHandle(named.get());
    return rendered.empty() || rendered_.empty() || SameRenderedPath(rendered, JoinName(rendered_, name));
}

bool HeldFolder::RemoveLink(const FolderEntry& entry) const noexcept {
    DWORD error = ERROR_SUCCESS;
    // Opened as the reparse point itself, so that neither the attribute
    // change nor the deletion can reach the target.
    UniqueFile link(OpenRelative(handle_.get(), entry.name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                 kShareAll, RelativeOpen::kAny, &error));
    if (!link) return false;
    HandleInformation information;
    // A platform that opened the target after all (Wine cannot open a Linux
    // symlink as itself) gets nothing done through the handle.
    if (!FactsOf(link.get(), identity_.volume, kFactsAttributes, &information) ||
        !IsReparsePoint(information.attributes)) {
        return false;
    }
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((information.attributes & kKept) != 0) {
        (void)SetAttributesOfHandle(link.get(), (information.attributes & ~kKept) | FILE_ATTRIBUTE_NORMAL);
    }
    return MarkForDeletion(link.get());
}

bool HeldFolder::DeleteFile(const FolderEntry& entry, bool clearAttributes) const noexcept {
    try {
        if (entry.kind == EntryKind::kLink) return RemoveLink(entry);
        HeldFile file;
        switch (OpenFile(entry, DELETE | FILE_WRITE_ATTRIBUTES, kShareAll, &file)) {
            case OpenOutcome::kOpened:
                break;
            case OpenOutcome::kLink:
                if (file.link == LinkForm::kMarked) {
                    file.handle.reset();
                    FolderEntry link = entry;
                    link.kind = EntryKind::kLink;
                    return RemoveLink(link);
                }
                return false;
            default:
                return false;
        }
        constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if (clearAttributes && (file.attributes & kKept) != 0) {
            (void)SetAttributesOfHandle(file.handle.get(), FILE_ATTRIBUTE_NORMAL);
        }
        return MarkForDeletion(file.handle.get());
    } catch (...) {
        return false;
    }
}

bool HeldFolder::RemoveSelf() noexcept {
    const UniqueFile deletable = OpenSelfForRemoval();
    return deletable && RemoveThrough(deletable.get());
}

UniqueFile HeldFolder::OpenSelfForRemoval() const noexcept {
    if (!handle_) return UniqueFile();
    // The same folder with the right to delete it, without a lookup by name.
    UniqueFile deletable;
    if (deletable_) {
        // Opened with the rights already: the same handle, once more.
        HANDLE copy = nullptr;
        if (::DuplicateHandle(::GetCurrentProcess(), handle_.get(), ::GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS)) {
            deletable.reset(copy);
        }
    } else {
        deletable.reset(::ReOpenFile(handle_.get(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                     FILE_FLAG_BACKUP_SEMANTICS));
    }
    if (!deletable) return deletable;
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((attributes_ & kKept) != 0) {
        UniqueFile attributes;
        if (!deletable_) {
            attributes.reset(::ReOpenFile(handle_.get(), FILE_WRITE_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                          FILE_FLAG_BACKUP_SEMANTICS));
        }
        (void)SetAttributesOfHandle(deletable_ ? deletable.get() : attributes.get(), FILE_ATTRIBUTE_DIRECTORY);
    }
    return deletable;
}

bool HeldFolder::RemoveThrough(HANDLE deletable) noexcept {
    if (!handle_ || !MarkForDeletion(deletable)) return false;  // still held: the caller may empty it and try again
    handle_.reset();
    return true;
}

bool HeldFolder::IsEmpty() const {
    if (!handle_) return false;
    std::vector<unsigned char> buffer(kListingBuffer);
    for (FILE_INFO_BY_HANDLE_CLASS level = FileFullDirectoryRestartInfo;; level = FileFullDirectoryInfo) {
        if (!::GetFileInformationByHandleEx(handle_.get(), level, buffer.data(), static_cast<DWORD>(buffer.size()))) {
            const DWORD reason = ::GetLastError();
            return reason == ERROR_NO_MORE_FILES ||
                   (level == FileFullDirectoryRestartInfo && reason == ERROR_FILE_NOT_FOUND);
        }
        bool holds = false;
        ForEachRecord<FILE_FULL_DIR_INFO>(buffer.data(), [&](const FILE_FULL_DIR_INFO&, std::wstring_view name) {
            if (name != L"." && name != L"..") holds = true;
        });
        if (holds) return false;
    }
}

void HeldFolder::FlushEntries() const noexcept {
    if (!handle_) return;
    // Flushing asks for the right to add to the folder.
    const UniqueFile writable(::ReOpenFile(handle_.get(), FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | SYNCHRONIZE,
                                           kShareAll, FILE_FLAG_BACKUP_SEMANTICS));
    if (writable) (void)::FlushFileBuffers(writable.get());
}

bool HeldFolder::IsOwnName(HANDLE file, std::wstring_view name) const {
    const std::wstring rendered = FinalPathOfHandle(file);
    // Not known otherwise: a plain file.
    if (rendered.empty() || rendered_.empty()) return true;
    if (!SameRenderedPath(rendered, JoinName(rendered_, name))) return false;
    // Where a name on the way from the top renders like a neighbour's, the
    // neighbour's file would have given the same answer, and a walk may
    // take the one and not the other (a named folder, a pattern).
    if (reachedByAlikeName_ || RendersLikeANeighbour(name)) return false;
    if (top_ == nullptr) return true;
    // Above the top, the same holds for each folder of its place.
    if (top_->place == Top::Place::kUnknown) {
        top_->place = RenderedPlaceIsClear(std::wstring(WithoutTrailingSeparators(top_->rendered)))
                          ? Top::Place::kClear
                          : Top::Place::kAmbiguous;
    }
    return top_->place == Top::Place::kClear;
}

bool ListMatching(const HeldFolder& folder, std::wstring_view namePattern, std::vector<FolderEntry>* taken,
                  DWORD* error) {
    DWORD reason = ERROR_SUCCESS;
    if (!folder.List(taken, &reason)) {
        *error = reason != ERROR_SUCCESS ? reason : ERROR_FILE_NOT_FOUND;
        return false;
    }
    if (IsAllNamesPattern(namePattern)) return true;
    const std::wstring pattern = FoldedName(namePattern);
    std::vector<FolderEntry> matching;
    for (FolderEntry& entry : *taken) {
        if (MatchesNamePattern(FoldedName(entry.name), pattern)) matching.push_back(std::move(entry));
    }
    *taken = std::move(matching);
    if (!taken->empty()) return true;
    *error = ERROR_FILE_NOT_FOUND;
    return false;
}

}  // namespace kestrune::frame
