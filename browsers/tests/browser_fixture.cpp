#include "browsers/tests/browser_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/child_process.h"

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
    HANDLE file = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::SetFileTime(file, nullptr, nullptr, &utc) != FALSE;
    ::CloseHandle(file);
    return ok;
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
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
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

}  // namespace kestrune::browsers::testing
