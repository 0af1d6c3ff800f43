#include "tests/support/files.h"

#include <gtest/gtest.h>

#include "tests/support/wide_files.h"

#include <algorithm>
#include <cstdlib>

namespace kt {

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string CurrentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "scenario";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised names carry '/', which is no part of a file name.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

ScratchFolder::ScratchFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + "kt";
    ::CreateDirectoryA(root.c_str(), nullptr);
    path_ = root + "\\" + name;
    RemoveTree(path_);
    MakeFolders(path_);
}

ScratchFolder::~ScratchFolder() {
    if (std::getenv("KT_KEEP") == nullptr) RemoveTree(path_);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    const kestrune::UniqueFile file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    const BOOL ok =
        bytes.empty() || ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return ok && written == bytes.size();
}

bool ReadFileBytes(const std::string& path, std::string* bytes) {
    const kestrune::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    bytes->clear();
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) != 0) && got != 0) {
        bytes->append(buffer, got);
    }
    return ok;
}

std::string ReadFileOrEmpty(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, &bytes);
    return bytes;
}

DWORD Attributes(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

bool FileExists(const std::string& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeFolders(const std::string& path) {
    if (path.empty() || FolderExists(path)) return true;
    const auto slash = path.find_last_of('\\');
    if (slash != std::string::npos && slash > 2) MakeFolders(path.substr(0, slash));
    return ::CreateDirectoryA(path.c_str(), nullptr) || FolderExists(path);
}

// In wide form: a fixture's names of any script and depth go too.
void RemoveTree(const std::string& path) { RemoveTreeW(Wide(path)); }

bool CopyFileTo(const std::string& from, const std::string& to) {
    return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    const kestrune::UniqueFind find(::FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find.get(), &data));
    std::sort(names.begin(), names.end());
    return names;
}

bool MakeTree(const std::string& root, const std::vector<std::string>& entries) {
    bool ok = MakeFolders(root);
    for (const std::string& entry : entries) {
        const std::string path = root + "\\" + entry;
        if (!entry.empty() && entry.back() == '\\') {
            ok = MakeFolders(path.substr(0, path.size() - 1)) && ok;
        } else {
            const auto slash = path.find_last_of('\\');
            ok = MakeFolders(path.substr(0, slash)) && WriteFileBytes(path, entry) && ok;
        }
    }
    return ok;
}

namespace {
void ListTreeInto(const std::string& root, const std::string& prefix, std::vector<std::string>* out) {
    for (const std::string& name : ListFolder(root + (prefix.empty() ? "" : "\\" + prefix.substr(0, prefix.size() - 1)))) {
        const std::string relative = prefix + name;
        const DWORD a = Attributes(root + "\\" + relative);
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            out->push_back(relative + "\\");
            if ((a & FILE_ATTRIBUTE_REPARSE_POINT) == 0) ListTreeInto(root, relative + "\\", out);
        } else {
            out->push_back(relative);
        }
    }
}
}  // namespace

std::vector<std::string> ListTree(const std::string& root) {
    std::vector<std::string> entries;
    ListTreeInto(root, "", &entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string UnixPath(const std::string& windowsPath) {
    using WineGetUnixFileName = char*(__cdecl*)(const wchar_t*);
    static const auto convert = reinterpret_cast<WineGetUnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (convert == nullptr) return std::string();
    wchar_t wide[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    char* unix = convert(wide);
    if (unix == nullptr) return std::string();
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

OpenFileHold::OpenFileHold(const std::string& path, DWORD share, DWORD access, DWORD flags)
    : handle_(::CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr)) {}

}  // namespace kt
