#include "wipe/overwrite_engine.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "frame/trace_log.h"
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

using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);

// GetFinalPathNameByHandleA where the system has it (not before Vista).
FinalPathFn FinalPathQuery() noexcept {
    static const FinalPathFn query = reinterpret_cast<FinalPathFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
    return query;
}

bool FinalPathOf(const char* path, DWORD flags, char (&out)[2 * kPathBufferSize]) noexcept {
    const FinalPathFn query = FinalPathQuery();
    if (query == nullptr) return false;
    UniqueFile handle(::CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, flags, nullptr));
    if (!handle) return false;
    const DWORD length = query(handle.get(), out, sizeof out, 0);
    return length != 0 && length < sizeof out;
}

enum class LinkKind {
    kNone,
    kMarked,  // the name is marked as a link: rename and delete act on the link itself
    kHidden,  // a link the platform shows as a plain file
};

// Whether the name reaches its data through a link, whose target must never
// be overwritten. Windows marks a link; Wine shows a Linux file symlink as a
// plain file, but the file it opens then lives under another name than the
// one listed in its folder.
LinkKind LinkKindOf(const char* path, DWORD attributes) noexcept {
    if (attributes == INVALID_FILE_ATTRIBUTES) return LinkKind::kNone;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return LinkKind::kMarked;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return LinkKind::kNone;

    const std::string_view text(path);
    const std::size_t nameStart = NamePartStart(text);
    char folder[kPathBufferSize] = ".";
    if (nameStart != 0) CopyText(folder, text.substr(0, nameStart));
    char fileFinal[2 * kPathBufferSize] = {};
    char folderFinal[2 * kPathBufferSize] = {};
    if (!FinalPathOf(path, 0, fileFinal) || !FinalPathOf(folder, FILE_FLAG_BACKUP_SEMANTICS, folderFinal)) {
        return LinkKind::kNone;  // not known otherwise: a plain file
    }
    const std::size_t folderLength = std::strlen(folderFinal);
    const char* separator = folderLength != 0 && folderFinal[folderLength - 1] == '\\' ? "" : "\\";
    const auto livesAs = [&](const char* name) {
        char listed[3 * kPathBufferSize] = {};
        std::strcat(std::strcat(std::strcat(listed, folderFinal), separator), name);
        return ::lstrcmpiA(listed, fileFinal) == 0;
    };
    if (livesAs(path + nameStart)) return LinkKind::kNone;
    // The path may give a short name: compare the name the folder lists.
    WIN32_FIND_DATAA entry;
    UniqueFind search(::FindFirstFileA(path, &entry));
    if (!search) return LinkKind::kNone;
    return livesAs(entry.cFileName) ? LinkKind::kNone : LinkKind::kHidden;
}

// The native rename of an open file: with a folder handle as the root, the
// new name is a plain name in that folder on every NT system, whatever the
// current folder. It spares the platform a lookup of the old name per
// rename (Wine's MoveFileA costs about twice as much).
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[kPathBufferSize];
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
                    std::string_view name) noexcept {
    RenameInformation info{};
    info.replaceIfExists = FALSE;
    info.rootDirectory = folder;
    const int length = ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), info.fileName,
                                             kPathBufferSize - 1);
    if (length <= 0) return false;
    info.fileNameLength = static_cast<ULONG>(length) * sizeof(WCHAR);
    IoStatus status{};
    const ULONG size = static_cast<ULONG>(offsetof(RenameInformation, fileName) + info.fileNameLength);
    return setInformation(file, &status, &info, size, kFileRenameInformation) >= 0;
}

void TraceWithPath(const char* prefix, const char* path) noexcept {
    char message[32 + kPathBufferSize] = {};
    const std::size_t prefixLength = std::strlen(prefix);
    std::memcpy(message, prefix, prefixLength);
    CopyText(message + prefixLength, sizeof message - prefixLength, path);
    TraceLog(message);
}

// ObscureFileName for a path already known to be no hidden link.
void RenameThroughLetters(const char* path, char (&finalPath)[kPathBufferSize]) noexcept {
    std::memset(finalPath, 0, sizeof finalPath);
    if (path == nullptr) return;
    const std::string_view original(path, BoundedLength(path, kMaxPathLength));
    if (!CopyText(finalPath, original) || original.size() > kMaxPathLength) return;

    // The file and its folder stay open for all renames; where they cannot
    // be opened so, each rename goes by name.
    const std::size_t nameStart = NamePartStart(original);
    char folderPath[kPathBufferSize] = ".";
    if (nameStart != 0) CopyText(folderPath, original.substr(0, nameStart));
    const NtSetInformationFileFn setInformation = RenameQuery();
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    UniqueFile file;
    UniqueFile folder;
    if (setInformation != nullptr) {
        // A link marked as such is renamed itself, never its target.
        file.reset(::CreateFileA(path, DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (file) {
            folder.reset(::CreateFileA(folderPath, FILE_TRAVERSE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        }
    }
    const bool byHandle = file && folder;

    char working[kPathBufferSize] = {};
    for (int i = 0; i < kLetters; ++i) {
        ObscuredName(original, static_cast<char>('A' + i), working);
        const bool renamed = byHandle ? RenameInFolder(setInformation, file.get(), folder.get(), working + nameStart)
                                      : ::MoveFileA(finalPath, working) != FALSE;
        if (!renamed) break;
        std::memcpy(finalPath, working, sizeof working);
    }
}

void RemoveUnderObscuredName(const char* path) noexcept {
    // A stop asked for keeps every file where it is.
    if (WipeCancelled != 0) return;
    char finalPath[kPathBufferSize];
    RenameThroughLetters(path, finalPath);
    if (!::DeleteFileA(finalPath)) ::MoveFileA(finalPath, path);
}

}  // namespace

bool SecureOverwrite(HANDLE file, std::uint32_t lengthLow, std::uint32_t lengthHigh) noexcept {
    if (PatternsReady == 0 && !MakePatterns()) return false;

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

bool IsFileLink(const char* path) noexcept {
    if (path == nullptr) return false;
    return LinkKindOf(path, ::GetFileAttributesA(path)) != LinkKind::kNone;
}

void ObscureFileName(const char* path, char (&finalPath)[kPathBufferSize]) noexcept {
    // Wine would rename the target of a link it shows as a plain file, into
    // the link's folder: such a link keeps its name.
    if (path != nullptr && LinkKindOf(path, ::GetFileAttributesA(path)) == LinkKind::kHidden) {
        std::memset(finalPath, 0, sizeof finalPath);
        CopyText(finalPath, path);
        return;
    }
    RenameThroughLetters(path, finalPath);
}

void SecureDelete(const char* path, std::uint32_t sizeHigh, std::uint32_t sizeLow,
                  WipeProgressCallback callback) noexcept {
    if (path == nullptr) path = "";
    TraceWithPath("SecureDelete IN: ", path);
    const std::size_t pathLength = BoundedLength(path, kMaxPathLength);
    if (pathLength == 0 || pathLength > kMaxPathLength) {
        TraceLog("SecureDelete CreateFile failed!");
        return;
    }

    const DWORD attributes = ::GetFileAttributesA(path);
    switch (LinkKindOf(path, attributes)) {
    case LinkKind::kNone:
        break;
    case LinkKind::kMarked:
        TraceLog("SecureDelete link, not overwritten");
        RemoveUnderObscuredName(path);
        return;
    case LinkKind::kHidden:
        // Wine renames and deletes the target of such a link, never the
        // link: it stays, and so does its target.
        TraceLog("SecureDelete link left in place");
        return;
    }
    ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    UniqueFile file(::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file) {
        // Nothing changes, not even the attributes.
        if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesA(path, attributes);
        TraceLog("SecureDelete CreateFile failed!");
        return;
    }

    const std::uint64_t size = (std::uint64_t{sizeHigh} << 32) | sizeLow;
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

        std::uint64_t done = 0;
        while (done < last) {
            const std::uint64_t left = last - done;
            const std::uint32_t block = left < kBlockSize ? static_cast<std::uint32_t>(left) : kBlockSize;
            if (!SecureOverwrite(file.get(), block, 0)) return;
            TraceLog("SecureDelete 4");
            done += block;
            const int percent = ProgressPercent(done, last);
            if (callback != nullptr) {
                WipeProgress progress;
                std::memset(&progress, 0, sizeof progress);
                std::memcpy(progress.path, path, pathLength);
                progress.percent = percent;
                TraceLog("SecureDelete 5");
                if (callback(&progress) != 0) {
                    TraceLog("SecureDelete 5.1");
                    WipeCancelled = 1;
                    break;
                }
                TraceLog("SecureDelete 6");
            }
        }
    }
    file.reset();
    RemoveUnderObscuredName(path);
}

}  // namespace kestrune::wipe
