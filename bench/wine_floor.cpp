#include "wine_floor.h"

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/win_handle.h"

namespace kbench {
namespace {

using kestrune::UniqueFile;
using kestrune::UniqueFind;

constexpr DWORD kBlock = 65536;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
unsigned char g_patterns[3][kBlock];
unsigned g_rounds = 0;
unsigned g_files = 0;

struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[256];
};
using NtSetInformationFileFn = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
NtSetInformationFileFn g_setInformation = nullptr;

double Now() {
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::wstring Extended(const char* path) {
    wchar_t full[4096];
    std::wstring wide(std::strlen(path) + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], static_cast<int>(wide.size()));
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
    if (length == 0 || length >= 4096) return std::wstring();
    return L"\\\\?\\" + std::wstring(full, length);
}

bool Overwrite(HANDLE file, LONGLONG at, DWORD length) {
    for (unsigned round = 0; round < g_rounds; ++round) {
        for (const unsigned char* pattern : g_patterns) {
            LARGE_INTEGER position;
            position.QuadPart = at;
            DWORD written = 0;
            if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
                !::WriteFile(file, pattern, length, &written, nullptr) || written != length ||
                !::FlushFileBuffers(file)) {
                return false;
            }
        }
    }
    return true;
}

bool WipeFile(HANDLE folder, const std::wstring& path, std::size_t nameStart, ULONGLONG size) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file) return false;
    if (size != 0) {
        const ULONGLONG last = size - 1;
        if (!Overwrite(file.get(), static_cast<LONGLONG>(last), 1)) return false;
        for (ULONGLONG done = 0; done < last;) {
            const DWORD block = last - done < kBlock ? static_cast<DWORD>(last - done) : kBlock;
            if (!Overwrite(file.get(), static_cast<LONGLONG>(done), block)) return false;
            done += block;
        }
    }
    std::wstring name = path.substr(nameStart);
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        for (wchar_t& c : name) {
            if (c != L'.') c = letter;
        }
        RenameInformation info{};
        info.rootDirectory = folder;
        info.fileNameLength = static_cast<ULONG>(name.size() * sizeof(WCHAR));
        std::memcpy(info.fileName, name.data(), info.fileNameLength);
        ULONG_PTR status[2];
        if (g_setInformation(file.get(), status, &info, offsetof(RenameInformation, fileName) + info.fileNameLength,
                             10) < 0) {
            break;
        }
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition)) return false;
    ++g_files;
    return true;
}

bool CleanFile(const std::wstring& path, DWORD attributes) {
    UniqueFile file(::CreateFileW(path.c_str(), DELETE | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return false;
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition)) return false;
    ++g_files;
    return true;
}

// Files first, then each folder walked and removed, as the library walks.
bool Walk(const std::wstring& folder, bool wiping) {
    UniqueFile folderHandle;
    if (wiping) {
        folderHandle.reset(::CreateFileW(folder.c_str(), FILE_TRAVERSE | SYNCHRONIZE, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folderHandle) return false;
    }
    std::vector<std::wstring> folders;
    WIN32_FIND_DATAW data;
    UniqueFind search(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) return false;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            folders.push_back(path);
            continue;
        }
        const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        if (!(wiping ? WipeFile(folderHandle.get(), path, folder.size() + 1, size)
                     : CleanFile(path, data.dwFileAttributes))) {
            return false;
        }
    } while (::FindNextFileW(search.get(), &data));
    search.reset();
    folderHandle.reset();
    for (const std::wstring& sub : folders) {
        if (!Walk(sub, wiping) || !::RemoveDirectoryW(sub.c_str())) return false;
    }
    return true;
}

}  // namespace

double WineFloorWipe(const char* path, unsigned rounds, unsigned* files) {
    g_setInformation = reinterpret_cast<NtSetInformationFileFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    if (g_setInformation == nullptr) return -1;
    std::memset(g_patterns[1], 0xFF, kBlock);
    for (DWORD i = 0; i < kBlock; ++i) g_patterns[2][i] = static_cast<unsigned char>(std::rand() & 0xFF);
    g_rounds = rounds;
    g_files = 0;
    const std::wstring top = Extended(path);
    const double start = Now();
    const bool ok = !top.empty() && Walk(top, true) && ::RemoveDirectoryW(top.c_str());
    *files = g_files;
    return ok ? Now() - start : -1;
}

double WineFloorClean(const char* path, unsigned* files) {
    g_files = 0;
    const std::wstring top = Extended(path);
    const double start = Now();
    const bool ok = !top.empty() && Walk(top, false);
    *files = g_files;
    return ok ? Now() - start : -1;
}

}  // namespace kbench
