#include "tests/support/wide_files.h"

#include <algorithm>

#include "frame/win_handle.h"
#include "tests/support/child_process.h"

namespace kt {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::vector<std::wstring> Names(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    kestrune::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find.get(), &data));
    return names;
}

void ListInto(const std::wstring& root, const std::wstring& prefix, std::vector<std::wstring>* out) {
    const std::wstring folder = prefix.empty() ? root : root + L"\\" + prefix.substr(0, prefix.size() - 1);
    for (const std::wstring& name : Names(folder)) {
        const std::wstring relative = prefix + name;
        const DWORD a = ::GetFileAttributesW((root + L"\\" + relative).c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            out->push_back(relative + L"\\");
            if ((a & FILE_ATTRIBUTE_REPARSE_POINT) == 0) ListInto(root, relative + L"\\", out);
        } else {
            out->push_back(relative);
        }
    }
}

std::wstring FinalPath(const std::wstring& path, DWORD flags) {
    kestrune::UniqueFile handle(
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
    wchar_t buffer[32768];
    const DWORD n = handle ? ::GetFinalPathNameByHandleW(handle.get(), buffer, 32768, 0) : 0;
    return n != 0 && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

// A Linux file symlink, which Wine lists as a plain file: what it opens
// lives under another name.
bool IsUnixFileLink(const std::wstring& full, DWORD attributes) {
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return false;
    const auto slash = full.find_last_of(L'\\');
    const std::wstring folder = FinalPath(full.substr(0, slash), FILE_FLAG_BACKUP_SEMANTICS);
    const std::wstring file = FinalPath(full, 0);
    if (folder.empty() || file.empty()) return false;
    // Wine's final path drops a name's trailing dots and blanks: compared
    // name by name without them.
    const auto names = [](const std::wstring& path) {
        std::vector<std::wstring> parts;
        std::size_t at = 0;
        while (at <= path.size()) {
            const std::size_t slash = std::min(path.find(L'\\', at), path.size());
            std::wstring part = path.substr(at, slash - at);
            while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
            if (!part.empty()) parts.push_back(part);
            at = slash + 1;
        }
        return parts;
    };
    const std::vector<std::wstring> a = names(file);
    const std::vector<std::wstring> b = names(folder + full.substr(slash));
    if (a.size() != b.size()) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (::CompareStringOrdinal(a[i].c_str(), -1, b[i].c_str(), -1, TRUE) != CSTR_EQUAL) return true;
    }
    return false;
}

}  // namespace

std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, "?", nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), &narrow[0], n,
                          "?", nullptr);
    return narrow;
}

std::wstring LibraryPath(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) return path;
    std::vector<wchar_t> buffer(32768);
    const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0 || n >= buffer.size()) return std::wstring();
    const std::wstring full(buffer.data(), n);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring LibraryPath(const std::string& path) { return LibraryPath(Wide(path)); }

std::wstring ShownPath(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

bool WriteFileW(const std::wstring& path, const std::string& bytes) {
    kestrune::UniqueFile file(
        ::CreateFileW(LibraryPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return bytes.empty() ||
           (::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size());
}

std::string ReadFileW(const std::wstring& path) {
    kestrune::UniqueFile file(
        ::CreateFileW(LibraryPath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    if (!file) return bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got != 0) bytes.append(buffer, got);
    return bytes;
}

bool ExistsW(const std::wstring& path) {
    return ::GetFileAttributesW(LibraryPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFoldersW(const std::wstring& path) {
    const std::wstring full = LibraryPath(path);
    const DWORD a = ::GetFileAttributesW(full.c_str());
    if (a != INVALID_FILE_ATTRIBUTES) return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const auto slash = full.find_last_of(L'\\');
    if (slash != std::wstring::npos && slash > 7) MakeFoldersW(full.substr(0, slash));
    return ::CreateDirectoryW(full.c_str(), nullptr) || ::GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTreeW(const std::wstring& path) {
    const std::wstring full = LibraryPath(path);
    const DWORD a = ::GetFileAttributesW(full.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return;
    // Wine removes a Linux symlink through no Win32 call (and deletes the
    // target of a file symlink): such links go from the Linux side.
    if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || IsUnixFileLink(full, a)) {
        if (!::RemoveDirectoryW(full.c_str()) && ((a & FILE_ATTRIBUTE_DIRECTORY) != 0 || IsUnixFileLink(full, a)) &&
            ::GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) {
            const std::string unix = UnixPathW(full);
            if (!unix.empty() && StartUnix({"/bin/rm", "-f", unix})) {
                WaitUntil([&] { return ::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES; });
            }
        }
        return;
    }
    ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::DeleteFileW(full.c_str());
        return;
    }
    for (const std::wstring& name : Names(full)) RemoveTreeW(full + L"\\" + name);
    ::RemoveDirectoryW(full.c_str());
}

std::vector<std::wstring> ListTreeW(const std::wstring& root) {
    std::vector<std::wstring> entries;
    ListInto(LibraryPath(root), L"", &entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string UnixPathW(const std::wstring& path) {
    using WineGetUnixFileName = char*(__cdecl*)(const wchar_t*);
    static const auto convert = reinterpret_cast<WineGetUnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (convert == nullptr) return std::string();
    char* unix = convert(ShownPath(LibraryPath(path)).c_str());
    if (unix == nullptr) return std::string();
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

}  // namespace kt
