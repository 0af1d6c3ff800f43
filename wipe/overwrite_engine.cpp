#include "wipe/overwrite_engine.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "frame/host_text.h"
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

// The native rename of an open file: with a folder handle as the root, the
// new name is a plain name in that folder on every NT system, whatever the
// current folder. It spares the platform a lookup of the old name per
// rename (Wine's MoveFileA costs about twice as much).
constexpr std::size_t kMaxNameUnits = 255;
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[kMaxNameUnits + 1];
};
struct IoStatus {
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};
using NtSetInformationFileFn = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
constexpr int kFileRenameInformation = 10;

NtSetInformationFileFn RenameQuery() noexcept {
    static const NtSetInformationFileFn query = reinterpret_cast<NtSetInformationFileFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    return query;
}

// Renames the open file to name (no folder part) in the open folder; fails
// when a file of that name exists.
bool RenameInFolder(NtSetInformationFileFn setInformation, HANDLE file, HANDLE folder,
                    std::wstring_view name) noexcept {
    // A name longer than a file system allows fails the rename anyway.
    if (name.empty() || name.size() > kMaxNameUnits) return false;
    RenameInformation info{};
    info.replaceIfExists = FALSE;
    info.rootDirectory = folder;
    std::memcpy(info.fileName, name.data(), name.size() * sizeof(WCHAR));
    info.fileNameLength = static_cast<ULONG>(name.size() * sizeof(WCHAR));
    IoStatus status{};
    const ULONG size = static_cast<ULONG>(offsetof(RenameInformation, fileName) + info.fileNameLength);
    return setInformation(file, &status, &info, size, kFileRenameInformation) >= 0;
}

// Renames the open file through the letters in its open folder; the path
// it ends with. Stops at the first rename that fails.
std::wstring RenameOpenFile(NtSetInformationFileFn setInformation, HANDLE file, HANDLE folder,
                            const std::wstring& path) {
    const std::size_t nameStart = NamePartStart(path);
    // Two buffers of the path's length, the letters replaced in place.
    std::wstring finalPath = path;
    std::wstring working = path;
    for (int i = 0; i < kLetters; ++i) {
        ObscureName(&working, static_cast<wchar_t>(L'A' + i));
        if (!RenameInFolder(setInformation, file, folder, std::wstring_view(working).substr(nameStart))) break;
        finalPath.assign(working);
    }
    return finalPath;
}

// ObscureFileName for a path already known to be no hidden link.
std::wstring RenameThroughLetters(const std::wstring& path) noexcept {
    try {
        std::wstring finalPath = path;
        std::wstring_view folderPath;
        if (!SplitLastName(path, &folderPath, nullptr)) return finalPath;

        // The file and its folder stay open for all renames; where they
        // cannot be opened so, each rename goes by name.
        const NtSetInformationFileFn setInformation = RenameQuery();
        constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        UniqueFile file;
        UniqueFile folder;
        if (setInformation != nullptr) {
            // A link marked as such is renamed itself, never its target.
            file.reset(::CreateFileW(path.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (file) {
                folder.reset(::CreateFileW(std::wstring(folderPath).c_str(), FILE_TRAVERSE | SYNCHRONIZE, kShareAll,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            }
        }
        if (file && folder) return RenameOpenFile(setInformation, file.get(), folder.get(), path);

        for (int i = 0; i < kLetters; ++i) {
            const std::wstring working = ObscuredName(path, static_cast<wchar_t>(L'A' + i));
            if (!::MoveFileW(finalPath.c_str(), working.c_str())) break;
            finalPath = working;
        }
        return finalPath;
    } catch (...) {
        return path;  // out of memory: the file keeps the name it had
    }
}

void RemoveUnderObscuredName(const std::wstring& path) noexcept {
    // A stop asked for keeps every file where it is.
    if (WipeCancelled != 0) return;
    const std::wstring finalPath = RenameThroughLetters(path);
    if (!::DeleteFileW(finalPath.c_str())) ::MoveFileW(finalPath.c_str(), path.c_str());
}

bool MarkForDeletion(HANDLE file) noexcept {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// The renames and the deletion through the handle the file was overwritten
// through, in the folder the walk holds open (or one opened here). False
// when that cannot be done: then nothing has changed yet, and the caller
// closes the file and goes by name.
bool RemoveOpenFileUnderObscuredName(HANDLE file, const std::wstring& path, frame::FolderListing* listing) noexcept {
    try {
        const NtSetInformationFileFn setInformation = RenameQuery();
        if (setInformation == nullptr) return false;
        UniqueFile ownFolder;
        HANDLE folder = listing != nullptr ? listing->FolderHandle() : nullptr;
        if (folder == nullptr) {
            std::wstring_view folderPath;
            if (!SplitLastName(path, &folderPath, nullptr)) return false;
            ownFolder.reset(::CreateFileW(std::wstring(folderPath).c_str(), FILE_TRAVERSE | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!ownFolder) return false;
            folder = ownFolder.get();
        }
        const std::wstring finalPath = RenameOpenFile(setInformation, file, folder, path);
        // The file goes when the handle is closed; one that cannot go gets
        // back the name it had on entry.
        if (!MarkForDeletion(file) && finalPath != path) {
            (void)RenameInFolder(setInformation, file, folder, std::wstring_view(path).substr(NamePartStart(path)));
        }
        return true;
    } catch (...) {
        return false;
    }
}

enum class WipeOpen { kOpened, kHiddenLink, kFailed };

constexpr DWORD kClearedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool SetAttributesOf(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

bool IsHiddenLink(HANDLE file, const std::wstring& path, frame::FolderListing* listing) {
    if (listing == nullptr) return false;
    const std::wstring& folderFinal = listing->FinalFolder();
    if (folderFinal.empty()) return false;
    std::wstring_view name;
    if (!SplitLastName(path, nullptr, &name)) return false;
    const std::wstring fileFinal = frame::FinalPathOfHandle(file);
    return !fileFinal.empty() && !frame::IsOwnFinalPath(fileFinal, folderFinal, name);
}

// The file opened for its overwrite, if it can be, with the right to rename
// and delete it too (*renamable): one open for the whole wipe. Another
// program that holds it without sharing its deletion keeps that right from
// this open only; the file is still overwritten, and goes by name later.
HANDLE OpenForOverwrite(const std::wstring& path, bool* renamable) {
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    constexpr DWORD kAccess = GENERIC_WRITE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    HANDLE file = ::CreateFileW(path.c_str(), kAccess | DELETE, kShare, nullptr, OPEN_EXISTING,
                                FILE_FLAG_WRITE_THROUGH, nullptr);
    *renamable = file != INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return file;
    file = ::CreateFileW(path.c_str(), kAccess, kShare, nullptr, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) ::SetLastError(error);
    return file;
}

// The file opened for its overwrite, with its attributes set to normal.
// listing (the walk's listing of the file's folder, which left the check to
// the walker): the handle itself shows whether the name is a link the
// platform lists as a plain file, before anything changes. A file that
// cannot be opened keeps its attributes.
WipeOpen OpenForWipe(const std::wstring& path, DWORD attributes, frame::FolderListing* listing, UniqueFile* file,
                     bool* renamable) {
    if (listing == nullptr) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        file->reset(OpenForOverwrite(path, renamable));
        if (*file) return WipeOpen::kOpened;
        if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(path.c_str(), attributes);
        return WipeOpen::kFailed;
    }
    file->reset(OpenForOverwrite(path, renamable));
    if (!*file) {
        // A read-only file opens for writing only once its attribute is
        // cleared, which is done through a handle of its own.
        if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return WipeOpen::kFailed;
        UniqueFile attributesOnly(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
        if (!attributesOnly) return WipeOpen::kFailed;
        if (IsHiddenLink(attributesOnly.get(), path, listing)) return WipeOpen::kHiddenLink;
        if (!SetAttributesOf(attributesOnly.get(), FILE_ATTRIBUTE_NORMAL)) return WipeOpen::kFailed;
        attributesOnly.reset();
        file->reset(OpenForOverwrite(path, renamable));
        if (!*file) {
            ::SetFileAttributesW(path.c_str(), attributes);  // no link: the name is the file's own
            return WipeOpen::kFailed;
        }
        return WipeOpen::kOpened;
    }
    if (IsHiddenLink(file->get(), path, listing)) {
        file->reset();
        return WipeOpen::kHiddenLink;
    }
    if ((attributes & kClearedAttributes) != 0) (void)SetAttributesOf(file->get(), FILE_ATTRIBUTE_NORMAL);
    return WipeOpen::kOpened;
}

// The wipe of one file whose link form is known.
void WipeFile(const std::wstring& path, DWORD attributes, frame::LinkForm link, std::uint64_t size,
              WipeProgressCallback callback, frame::FolderListing* listing) noexcept {
    switch (link) {
    case frame::LinkForm::kNone:
        break;
    case frame::LinkForm::kMarked:
        TraceLog("SecureDelete link, not overwritten");
        RemoveUnderObscuredName(path);
        return;
    case frame::LinkForm::kHidden:
        // Wine renames and deletes the target of such a link, never the
        // link: it stays, and so does its target.
        TraceLog("SecureDelete link left in place");
        return;
    }
    UniqueFile file;
    bool renamable = false;
    switch (OpenForWipe(path, attributes, listing, &file, &renamable)) {
    case WipeOpen::kOpened:
        break;
    case WipeOpen::kHiddenLink:
        TraceLog("SecureDelete link left in place");
        return;
    case WipeOpen::kFailed:
        // Nothing changes, not even the attributes.
        TraceLog("SecureDelete CreateFile failed!");
        return;
    }

    if (size != 0) {
        const std::uint64_t last = size - 1;
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(last);
        const bool atLast = ::SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN) != FALSE;
        TraceLog("SecureDelete 1");
        // The last byte first: the blocks below cover the size - 1 before it.
        if (!atLast || !SecureOverwrite(file.get(), 1, 0)) {
            file.reset();
            TraceLog("SecureDelete SecureOverwrite failed!");
            return;
        }
        TraceLog("SecureDelete 2");
        position.QuadPart = 0;
        if (!::SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN)) return;
        TraceLog("SecureDelete 3");

        // The host's form of the path, made once for every report.
        WipeProgress progress;
        std::memset(&progress, 0, sizeof progress);
        if (callback != nullptr) frame::CopyToHost(progress.path, DisplayPath(path));
        std::uint64_t done = 0;
        while (done < last) {
            const std::uint64_t left = last - done;
            const std::uint32_t block = left < kBlockSize ? static_cast<std::uint32_t>(left) : kBlockSize;
            if (!SecureOverwrite(file.get(), block, 0)) return;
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
    }
    // A stop asked for keeps every file where it is.
    if (WipeCancelled != 0) return;
    if (renamable && RemoveOpenFileUnderObscuredName(file.get(), path, listing)) return;
    file.reset();
    RemoveUnderObscuredName(path);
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

bool IsFileLink(const std::wstring& path) noexcept {
    try {
        return !path.empty() && frame::LinkFormOf(path, ::GetFileAttributesW(path.c_str())) != frame::LinkForm::kNone;
    } catch (...) {
        return false;
    }
}

std::wstring ObscureFileName(const std::wstring& path) noexcept {
    try {
        // Wine would rename the target of a link it shows as a plain file,
        // into the link's folder: such a link keeps its name.
        if (frame::LinkFormOf(path, ::GetFileAttributesW(path.c_str())) == frame::LinkForm::kHidden) return path;
        return RenameThroughLetters(path);
    } catch (...) {
        return path;
    }
}

void SecureDelete(const std::wstring& path, std::uint32_t sizeHigh, std::uint32_t sizeLow,
                  WipeProgressCallback callback) noexcept {
    TraceLog("SecureDelete IN: ", path);
    if (path.empty()) {
        TraceLog("SecureDelete CreateFile failed!");
        return;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    frame::LinkForm link = frame::LinkForm::kNone;
    try {
        link = frame::LinkFormOf(path, attributes);
    } catch (...) {
        TraceLog("SecureDelete CreateFile failed!");
        return;  // unsure what it is: nothing is touched
    }
    WipeFile(path, attributes, link, (std::uint64_t{sizeHigh} << 32) | sizeLow, callback, nullptr);
}

void SecureDeleteEntry(const std::wstring& path, const frame::FolderEntry& entry, WipeProgressCallback callback,
                       frame::FolderListing* listing) noexcept {
    TraceLog("SecureDelete IN: ", path);
    WipeFile(path, entry.attributes, entry.link, entry.size, callback, listing);
}

}  // namespace kestrune::wipe
