#include "browsers/tests/browser_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "frame/win_handle.h"
#include "tests/support/child_process.h"
#include "tests/support/wide_files.h"

namespace kestrune::browsers::testing {

BrowserFolders::BrowserFolders()
    : appData_(scratch_ / "Roaming"),
      localAppData_(scratch_ / "Local"),
      internetCache_(scratch_ / "Local\\Microsoft\\Windows\\INetCache"),
      cookies_(scratch_ / "Local\\Microsoft\\Windows\\INetCookies"),
      canary_(scratch_ / "canary"),
      appDataRedirect_("AppData", appData_),
      localAppDataRedirect_("Local AppData", localAppData_),
      cacheRedirect_("Cache", internetCache_),
      cookiesRedirect_("Cookies", cookies_) {
    kt::MakeTree(canary_, {"keep.txt", "cache2\\entries\\keep.bin", "thumbnails\\keep.png", "cookies.sqlite",
                           "sub\\keep.dat"});
}

BrowserFolders::~BrowserFolders() = default;

void BrowserFolders::ExpectCanaryIntact() const {
    EXPECT_EQ(FilesLeft(canary_), (std::vector<std::string>{"cache2\\entries\\keep.bin", "cookies.sqlite",
                                                             "keep.txt", "sub\\keep.dat", "thumbnails\\keep.png"}));
    EXPECT_EQ(kt::ReadFileOrEmpty(canary_ + "\\keep.txt"), "keep.txt");
}

std::string FixtureFolder(const std::string& name) { return kt::ProgramFolder() + "fixtures\\" + name; }

bool CopyFixture(const std::string& name, const std::string& top, const std::string& target) {
    const std::string source = FixtureFolder(name) + "\\" + top;
    if (!kt::FolderExists(source) || !kt::MakeFolders(target)) return false;
    for (const std::string& entry : kt::ListTree(source)) {
        const bool folder = entry.back() == '\\';
        const std::string relative = folder ? entry.substr(0, entry.size() - 1) : entry;
        if (folder ? !kt::MakeFolders(target + "\\" + relative)
                   : !kt::CopyFileTo(source + "\\" + relative, target + "\\" + relative)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> FilesLeft(const std::string& root) {
    std::vector<std::string> files;
    for (const std::string& entry : kt::ListTree(root)) {
        if (!entry.empty() && entry.back() != '\\') files.push_back(entry);
    }
    return files;
}

bool SetLocalWriteTime(const std::string& path, WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME local{};
    local.wYear = year;
    local.wMonth = month;
    local.wDay = day;
    local.wHour = hour;
    local.wMinute = minute;
    FILETIME localTime{};
    FILETIME utc{};
    if (!::SystemTimeToFileTime(&local, &localTime) || !::LocalFileTimeToFileTime(&localTime, &utc)) return false;
    const UniqueFile file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    return file && ::SetFileTime(file.get(), nullptr, nullptr, &utc) != FALSE;
}

std::vector<std::string> TraceLines(const kt::DebugOutputCapture& capture, DWORD processId) {
    ::Sleep(100);
    return capture.Messages(processId == 0 ? ::GetCurrentProcessId() : processId);
}

bool HoldsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
    auto at = lines.begin();
    for (const std::string& line : want) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

std::vector<std::string> ListingOrder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const UniqueFind search(::FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (!search) return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(search.get(), &entry));
    return names;
}

std::vector<std::string> MakeManyFiles(const std::string& root, int folders, int count) {
    std::vector<std::string> paths;
    for (int f = 0; f < folders; ++f) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "f%02d", f);
        kt::MakeFolders(root + "\\" + folder);
        for (int n = 0; n < count; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "%s\\n%03d.bin", folder, n);
            const std::string path = root + "\\" + name;
            if (kt::WriteFileBytes(path, "x")) paths.push_back(path);
        }
    }
    return paths;
}

bool LinkToCanary(const BrowserFolders& folders, const std::string& link) {
    const std::size_t slash = link.find_last_of('\\');
    if (slash != std::string::npos) kt::MakeFolders(link.substr(0, slash));
    return kt::MakeDirectoryLink(link, folders.canary()) &&
           (kt::Attributes(link) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool LinkFileToCanary(const BrowserFolders& folders, const std::string& link) {
    const std::size_t slash = link.find_last_of('\\');
    if (slash != std::string::npos) kt::MakeFolders(link.substr(0, slash));
    const std::string unixLink = kt::UnixPath(link);
    const std::string unixTarget = kt::UnixPath(folders.canary() + "\\keep.txt");
    if (unixLink.empty() || unixTarget.empty() || !kt::StartUnix({"/bin/ln", "-s", unixTarget, unixLink})) return false;
    return kt::WaitUntil([&] { return kt::FileExists(link); });
}

const std::vector<std::wstring>& UnusualFiles() {
    static const std::vector<std::wstring> files = [] {
        // No name starts with a dot: Wine shows such a file as hidden, and
        // the cleaners' scans never select a hidden file.
        std::vector<std::wstring> list = {
            L"\u7f13\u5b58\u6570\u636e.bin",  // CJK
            L"\u03b4\u03b5\u03b4\u03bf\u03bc\u03ad\u03bd\u03b1.bin",  // Greek
            L"\U0001F36A\U0001F5C2.bin",  // emoji, outside the BMP
            L"a\uFF3C..\uFF3Cb.bin",  // fullwidth reverse solidus
            L"\uFF0E\uFF0E",  // fullwidth full stops
            L"\u2024\u2024",  // one dot leaders
            L"\u2024\u2024\u2215\u2024\u2024\u2215c.bin",  // and division slashes
            L"\u30d5\u30a9\u30eb\u30c0\\\u0394\u03b5\u03af\u03b3\u03bc\u03b1.txt",  // in a subfolder
        };
        // Six levels of 50 characters: deeper than 300 below the folder.
        std::wstring deep;
        for (wchar_t level = L'1'; level <= L'6'; ++level) deep += std::wstring(49, L'd') + level + L"\\";
        list.push_back(deep + L"deep.bin");
        return list;
    }();
    return files;
}

bool MakeUnusualFiles(const std::wstring& folder) {
    for (const std::wstring& relative : UnusualFiles()) {
        const std::wstring path = folder + L"\\" + relative;
        const std::size_t slash = path.find_last_of(L'\\');
        if (!kt::MakeFoldersW(path.substr(0, slash)) || !kt::WriteFileW(path, kt::Narrow(relative))) return false;
    }
    return true;
}

std::vector<bool> UnusualFilesLeft(const std::wstring& folder) {
    std::vector<bool> left;
    for (const std::wstring& relative : UnusualFiles()) left.push_back(kt::ExistsW(folder + L"\\" + relative));
    return left;
}

bool MakeClimbingName(const std::wstring& folder, ClimbingName* made) {
    const std::wstring full = kt::LibraryPath(folder);
    const std::size_t slash = full.find_last_of(L'\\');
    made->inside = full + L"\\X\uFF3C..\uFF3C..\uFF3Coutside\\inside.bin";
    made->outside = full.substr(0, slash) + L"\\outside\\keep.txt";
    return kt::MakeFoldersW(made->inside.substr(0, made->inside.find_last_of(L'\\'))) &&
           kt::WriteFileW(made->inside, "inside") && kt::MakeFoldersW(full.substr(0, slash) + L"\\outside") &&
           kt::WriteFileW(made->outside, "keep");
}

}  // namespace kestrune::browsers::testing
