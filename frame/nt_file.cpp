#include "frame/nt_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "frame/stream_list.h"

namespace kestrune::frame {
namespace {

using NtStatus = LONG;

struct UnicodeText {
    USHORT length;
    USHORT capacity;
    PWSTR buffer;
};

struct ObjectAttributes {
    ULONG length;
    HANDLE rootDirectory;
    UnicodeText* objectName;
    ULONG attributes;
    void* securityDescriptor;
    void* securityQualityOfService;
};

struct IoStatus {
    union {
        NtStatus status;
        void* pointer;
    };
    ULONG_PTR information;
};

constexpr ULONG kCaseInsensitive = 0x40;      // OBJ_CASE_INSENSITIVE
constexpr ULONG kOpenExisting = 1;            // FILE_OPEN
constexpr ULONG kDirectoryFile = 0x1;
constexpr ULONG kSynchronousIo = 0x20;        // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kNonDirectoryFile = 0x40;
constexpr ULONG kBackupIntent = 0x4000;
constexpr ULONG kOpenReparsePoint = 0x200000;
constexpr int kFileRenameInformation = 10;
constexpr std::size_t kMaxNameUnits = 255;

using NtCreateFileFn = NtStatus(WINAPI*)(HANDLE*, ACCESS_MASK, ObjectAttributes*, IoStatus*, LARGE_INTEGER*, ULONG,
                                         ULONG, ULONG, ULONG, void*, ULONG);
using NtSetInformationFileFn = NtStatus(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
using StatusToErrorFn = ULONG(WINAPI*)(NtStatus);
using NtQueryInformationFileFn = NtStatus(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);

// Looked up once per process, by name: a test's hook of the lookup sees it.
struct NativeCalls {
    NtCreateFileFn create = nullptr;
    NtSetInformationFileFn setInformation = nullptr;
    StatusToErrorFn toError = nullptr;
    NtQueryInformationFileFn queryInformation = nullptr;
};

const NativeCalls& Native() noexcept {
    static const NativeCalls calls = [] {
        NativeCalls found;
        const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
        if (ntdll != nullptr) {
            found.create =
                reinterpret_cast<NtCreateFileFn>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtCreateFile")));
            found.setInformation = reinterpret_cast<NtSetInformationFileFn>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtSetInformationFile")));
            found.toError = reinterpret_cast<StatusToErrorFn>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlNtStatusToDosError")));
            found.queryInformation = reinterpret_cast<NtQueryInformationFileFn>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryInformationFile")));
        }
        return found;
    }();
    return calls;
}

struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[kMaxNameUnits + 1];
};

// The native open of name relative to root (a folder, or a file for one
// of its streams).
HANDLE CreateRelative(HANDLE root, std::wstring_view name, DWORD access, DWORD share, ULONG options,
                      DWORD* error, ULONG disposition = kOpenExisting) noexcept {
    const NativeCalls& native = Native();
    UnicodeText text{static_cast<USHORT>(name.size() * sizeof(WCHAR)), static_cast<USHORT>(name.size() * sizeof(WCHAR)),
                     const_cast<PWSTR>(name.data())};
    ObjectAttributes attributes{sizeof attributes, root, &text, kCaseInsensitive, nullptr, nullptr};
    HANDLE handle = nullptr;
    IoStatus status{};
    const NtStatus result =
        native.create(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
                      disposition, options, nullptr, 0);
    if (result < 0) {
        constexpr NtStatus kFileIsAFolder = static_cast<NtStatus>(0xC00000BA);
        constexpr NtStatus kNotAFolder = static_cast<NtStatus>(0xC0000103);
        if (result == kFileIsAFolder || result == kNotAFolder) {
            *error = ERROR_DIRECTORY;  // the kind changed: not "no access"
            return INVALID_HANDLE_VALUE;
        }
        *error = native.toError != nullptr ? native.toError(result) : ERROR_ACCESS_DENIED;
        if (*error == ERROR_SUCCESS) *error = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    *error = ERROR_SUCCESS;
    return handle;
}

}  // namespace

HANDLE OpenRelative(HANDLE folder, std::wstring_view name, DWORD access, DWORD share, RelativeOpen how,
                    DWORD* error) noexcept {
    *error = ERROR_INVALID_FUNCTION;
    if (Native().create == nullptr || folder == nullptr || folder == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    // One name, never a path: a separator would reach another folder.
    if (name.empty() || name.size() > kMaxNameUnits || name.find_first_of(L"\\/") != std::wstring_view::npos) {
        *error = ERROR_INVALID_NAME;
        return INVALID_HANDLE_VALUE;
    }
    ULONG options = kSynchronousIo | kBackupIntent;
    switch (how) {
        case RelativeOpen::kFile: options |= kNonDirectoryFile | kOpenReparsePoint; break;
        case RelativeOpen::kFileData: options |= kNonDirectoryFile; break;
        case RelativeOpen::kFolder: options |= kDirectoryFile | kOpenReparsePoint; break;
        case RelativeOpen::kAny: options |= kOpenReparsePoint; break;
    }
    return CreateRelative(folder, name, access, share, options, error);
}

HANDLE CreateNewRelative(HANDLE folder, std::wstring_view name, DWORD access, DWORD share, NewEntry kind,
                         DWORD* error) noexcept {
    *error = ERROR_INVALID_FUNCTION;
    if (Native().create == nullptr || folder == nullptr || folder == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    if (name.empty() || name.size() > kMaxNameUnits || name.find_first_of(L"\\/:") != std::wstring_view::npos) {
        *error = ERROR_INVALID_NAME;
        return INVALID_HANDLE_VALUE;
    }
    constexpr ULONG kCreateNew = 2;  // FILE_CREATE: an existing name (a link too) is never opened
    constexpr ULONG kDeleteOnClose = 0x1000;
    const ULONG options = kSynchronousIo | kDeleteOnClose |
                          (kind == NewEntry::kFolderRemovedOnClose ? kDirectoryFile | kBackupIntent : kNonDirectoryFile);
    return CreateRelative(folder, name, access | DELETE, share, options, error, kCreateNew);
}

HANDLE OpenStreamOf(HANDLE file, std::wstring_view stream, DWORD access, DWORD share, DWORD* error) noexcept {
    *error = ERROR_INVALID_FUNCTION;
    if (Native().create == nullptr || file == nullptr || file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    // Only a stream of this file: a name starting with its colon.
    if (stream.size() < 2 || stream.front() != L':' || stream.size() > 2 * kMaxNameUnits ||
        stream.find_first_of(L"\\/") != std::wstring_view::npos) {
        *error = ERROR_INVALID_NAME;
        return INVALID_HANDLE_VALUE;
    }
    return CreateRelative(file, stream, access, share, kSynchronousIo | kNonDirectoryFile, error);
}

bool ListNamedStreams(HANDLE file, std::vector<std::wstring>* streams) {
    streams->clear();
    const NativeCalls& native = Native();
    if (native.queryInformation == nullptr) return false;
    constexpr int kFileStreamInformation = 22;
    constexpr NtStatus kBufferOverflow = static_cast<NtStatus>(0x80000005);
    constexpr NtStatus kBufferTooSmall = static_cast<NtStatus>(0xC0000023);
    // What a file system without streams (FAT) or a platform without the
    // question answers: the file holds its own data only.
    constexpr NtStatus kNoStreams[] = {static_cast<NtStatus>(0xC0000002), static_cast<NtStatus>(0xC0000003),
                                       static_cast<NtStatus>(0xC000000D), static_cast<NtStatus>(0xC00000BB)};
    constexpr std::size_t kLargestListing = std::size_t{1} << 24;
    for (std::size_t capacity = 4096; capacity <= kLargestListing; capacity *= 4) {
        std::vector<unsigned char> records(capacity);
        IoStatus status{};
        const NtStatus result =
            native.queryInformation(file, &status, records.data(), static_cast<ULONG>(records.size()),
                                    kFileStreamInformation);
        if (result == kBufferOverflow || result == kBufferTooSmall) continue;
        if (result < 0) {
            for (const NtStatus none : kNoStreams) {
                if (result == none) return true;
            }
            return false;
        }
        bool complete = true;
        *streams = NamedDataStreams(records.data(), std::min<std::size_t>(status.information, records.size()),
                                    &complete);
        return complete;
    }
    return false;
}

bool RenameRelative(HANDLE file, HANDLE folder, std::wstring_view name) noexcept {
    const NativeCalls& native = Native();
    // A name longer than a file system allows fails the rename anyway.
    if (native.setInformation == nullptr || name.empty() || name.size() > kMaxNameUnits ||
        name.find_first_of(L"\\/") != std::wstring_view::npos) {
        return false;
    }
    RenameInformation info{};
    info.replaceIfExists = FALSE;
    info.rootDirectory = folder;
    std::memcpy(info.fileName, name.data(), name.size() * sizeof(WCHAR));
    info.fileNameLength = static_cast<ULONG>(name.size() * sizeof(WCHAR));
    IoStatus status{};
    const ULONG size = static_cast<ULONG>(offsetof(RenameInformation, fileName) + info.fileNameLength);
    const NtStatus result = native.setInformation(file, &status, &info, size, kFileRenameInformation);
    if (result < 0 && native.toError != nullptr) ::SetLastError(native.toError(result));
    return result >= 0;
}

bool QueryFileFacts(HANDLE file, unsigned asked, FileFacts* facts) noexcept {
    const NativeCalls& native = Native();
    if (native.queryInformation == nullptr) return false;
    struct BasicInformation {
        LARGE_INTEGER creation, lastAccess, lastWrite, change;
        ULONG attributes;
    } basic{};
    struct StandardInformation {
        LARGE_INTEGER allocation, endOfFile;
        ULONG links;
        BOOLEAN deletePending, directory;
    } standard{};
    LARGE_INTEGER index{};
    constexpr int kBasic = 4, kStandard = 5, kInternal = 6;
    IoStatus status{};
    if (native.queryInformation(file, &status, &index, sizeof index, kInternal) < 0) return false;
    facts->index = static_cast<std::uint64_t>(index.QuadPart);
    if ((asked & kFactsAttributes) != 0) {
        if (native.queryInformation(file, &status, &basic, sizeof basic, kBasic) < 0) return false;
        facts->attributes = basic.attributes;
    }
    if ((asked & kFactsLinksAndSize) != 0) {
        if (native.queryInformation(file, &status, &standard, sizeof standard, kStandard) < 0) return false;
        facts->links = standard.links;
        facts->size = static_cast<std::uint64_t>(standard.endOfFile.QuadPart);
        facts->folder = standard.directory != FALSE;
    }
    return true;
}

bool MarkForDeletion(HANDLE file) noexcept {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool SetAttributesOfHandle(HANDLE file, DWORD attributes) noexcept {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

std::wstring FoldedName(std::wstring_view name) {
    std::wstring folded(name.size(), L'\0');
    if (folded.empty()) return folded;
    const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(),
                                       static_cast<int>(name.size()), &folded[0], static_cast<int>(folded.size()),
                                       nullptr, nullptr, 0);
    // Without an answer only ASCII letters are folded.
    if (length != static_cast<int>(folded.size())) {
        folded.assign(name);
        for (wchar_t& c : folded) {
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    return folded;
}

bool SameNameNoCase(std::wstring_view a, std::wstring_view b) noexcept {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace kestrune::frame
