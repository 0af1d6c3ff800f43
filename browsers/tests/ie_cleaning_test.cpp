// The Internet Explorer cleaners and IE_Delete_History on redirected user
// folders, with canaries beside them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browsers/cancel_flag.h"
#include "browsers/tests/browser_fixture.h"
#include "kestrune.h"
#include "tests/support/expect_code.h"
#include "tests/support/pe_image.h"
#include "tests/support/registry.h"
#include "tests/support/wide_files.h"

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;
using testing::FilesLeft;

constexpr char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

class InternetExplorer : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCancel();
        ASSERT_TRUE(kt::MakeTree(folders_.internetCache(),
                                 {"a.htm", "Content.IE5\\X1\\b.gif", "Content.IE5\\X1\\c.js", "Low\\d.css",
                                  "empty\\"}));
        ASSERT_TRUE(::SetFileAttributesA((folders_.internetCache() + "\\a.htm").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(::SetFileAttributesA((folders_.internetCache() + "\\Low\\d.css").c_str(),
                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        ASSERT_TRUE(kt::MakeTree(History(), {"h1.dat", "History.IE5\\index.dat", "History.IE5\\MSHist01\\x.dat"}));
        ASSERT_TRUE(kt::MakeTree(folders_.cookies(), {"user@a.txt", "user@b.txt", "Low\\user@c.txt"}));
        ASSERT_TRUE(::SetFileAttributesA((folders_.cookies() + "\\user@b.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        // Beside the cleaned folders: must stay.
        ASSERT_TRUE(kt::MakeTree(Windows(), {"Explorer\\thumbcache.db", "INetCacheOld\\keep.htm"}));
        kt::DeleteKeyTree(HKEY_CURRENT_USER, kTypedUrls);
        ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, kTypedUrls, "url1", "https://a.example/"));
        ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, kTypedUrls, "url2", "https://b.example/"));
        ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, std::string(kTypedUrls) + "\\Sub", "x", "y"));
    }
    void TearDown() override {
        folders_.ExpectCanaryIntact();
        EXPECT_EQ(FilesLeft(Windows() + "\\Explorer"), (std::vector<std::string>{"thumbcache.db"}));
        EXPECT_EQ(FilesLeft(Windows() + "\\INetCacheOld"), (std::vector<std::string>{"keep.htm"}));
        kt::DeleteKeyTree(HKEY_CURRENT_USER, kTypedUrls);
    }
    std::string Windows() const { return folders_.localAppData() + "\\Microsoft\\Windows"; }
    std::string History() const { return Windows() + "\\History"; }
    void ExpectCacheUntouched() const {
        EXPECT_EQ(FilesLeft(folders_.internetCache()),
                  (std::vector<std::string>{"Content.IE5\\X1\\b.gif", "Content.IE5\\X1\\c.js", "Low\\d.css", "a.htm"}));
    }
    void ExpectHistoryUntouched() const { EXPECT_EQ(FilesLeft(History()).size(), 3u); }
    void ExpectCookiesUntouched() const { EXPECT_EQ(FilesLeft(folders_.cookies()).size(), 3u); }
    bool TypedUrlsThere() const { return kt::KeyExists(HKEY_CURRENT_USER, kTypedUrls); }

    BrowserFolders folders_;
};

TEST_F(InternetExplorer, AbsentOrEmptyNameIsRefusedAndLeavesTheCancelAlone) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Cancel_Delete_History();
        EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History(name); }), 0x0E5AA002u);
        EXPECT_TRUE(CancelRequested());
        ClearCancel();
        EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History(name); }), 0x0E5AA002u);
        EXPECT_FALSE(CancelRequested());
    }
    ExpectCacheUntouched();
    ExpectCookiesUntouched();
    EXPECT_TRUE(TypedUrlsThere());
}

TEST_F(InternetExplorer, ItemsWithoutACleanerClearTheCancelAndDoNothing) {
    for (const char* name : {"IndexDat", "indexdat", "FormData", "DownHistory", "Passwords", " TempDir"}) {
        SCOPED_TRACE(name);
        Cancel_Delete_History();
        EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History(name); }), 0u);
        EXPECT_FALSE(CancelRequested());
    }
    ExpectCacheUntouched();
    ExpectHistoryUntouched();
    ExpectCookiesUntouched();
    EXPECT_TRUE(TypedUrlsThere());
}

TEST_F(InternetExplorer, EachItemCleansItsOwnTraceOnly) {
    struct Case {
        const char* item;
        bool cache, history, cookies, typedUrls;  // what is cleaned
    };
    const Case cases[] = {
        {"TempDir", true, false, false, false},  {"tempdir", true, false, false, false},
        {"BrownHistory", false, true, false, false}, {"COOKIES", false, false, true, false},
        {"TypedUrl", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (const std::string& tree : {folders_.internetCache(), History(), folders_.cookies()}) kt::RemoveTree(tree);
        SetUp();
        Cancel_Delete_History();  // cleared by the entry point: the run goes ahead in full
        EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History(c.item); }), 0u);
        if (c.cache) {
            // Read-only and hidden files go too; the folder itself stays.
            EXPECT_TRUE(kt::ListTree(folders_.internetCache()).empty());
            EXPECT_TRUE(kt::FolderExists(folders_.internetCache()));
        } else {
            ExpectCacheUntouched();
        }
        if (c.history) {
            EXPECT_TRUE(kt::ListTree(History()).empty());
            EXPECT_TRUE(kt::FolderExists(History()));
        } else {
            ExpectHistoryUntouched();
        }
        if (c.cookies) {
            // Files directly in the folder go; a subfolder and its content stay.
            EXPECT_EQ(kt::ListTree(folders_.cookies()), (std::vector<std::string>{"Low\\", "Low\\user@c.txt"}));
        } else {
            ExpectCookiesUntouched();
        }
        EXPECT_EQ(TypedUrlsThere(), !c.typedUrls);
    }
}

TEST_F(InternetExplorer, TemporaryFilesAfterACancelWaitForAnEntryPoint) {
    Cancel_Delete_History();
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetTmpFiles(); }), 0u);
    ExpectCacheUntouched();
    EXPECT_TRUE(CancelRequested());  // the cleaner itself does not clear it
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetTmpFiles(); }), 0u);
    ExpectCacheUntouched();
    EXPECT_EQ(Google_Delete_History("IndexDat"), 0u);  // any browser entry point clears it
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetTmpFiles(); }), 0u);
    EXPECT_TRUE(kt::ListTree(folders_.internetCache()).empty());
}

TEST_F(InternetExplorer, TemporaryFilesNeverFollowALink) {
    ASSERT_TRUE(testing::LinkToCanary(folders_, folders_.internetCache() + "\\Content.IE5\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, folders_.internetCache() + "\\toplink"));
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetTmpFiles(); }), 0u);
    // Files are gone; links are removed as links where the platform can (Wine
    // cannot), and the folder that holds one is not handed to the shell.
    for (const std::string& left : kt::ListTree(folders_.internetCache())) {
        EXPECT_TRUE(left == "Content.IE5\\" || left == "Content.IE5\\linked\\" || left == "toplink\\") << left;
    }
}

TEST_F(InternetExplorer, MissingFoldersGiveTheLastError) {
    // Whether the lookup or the listing fails first is the platform's
    // business; the last error comes back either way.
    kt::RemoveTree(folders_.internetCache());
    const unsigned cacheError = DeleteLocalUserInternetTmpFiles();
    EXPECT_TRUE(cacheError == ERROR_FILE_NOT_FOUND || cacheError == ERROR_PATH_NOT_FOUND) << cacheError;
    EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History("TempDir"); }), cacheError);
    kt::RemoveTree(folders_.cookies());
    const unsigned cookiesError = DeleteLocalUserInternetCookies();
    EXPECT_TRUE(cookiesError == ERROR_FILE_NOT_FOUND || cookiesError == ERROR_PATH_NOT_FOUND) << cookiesError;
    EXPECT_CODE(kt::Poisoned([&] { return ScanLocalUserInternetCookies(nullptr); }), cookiesError);
    EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History("Cookies"); }), cookiesError);
    // Without the cache folder the history cannot be placed; without the
    // history folder the walker's failure is not used.
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetBroHistory(); }), cacheError);
    ASSERT_TRUE(kt::MakeFolders(folders_.internetCache()));
    kt::RemoveTree(History());
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetBroHistory(); }), 0u);
}

std::vector<ScanItem> g_items;
unsigned int KESTRUNE_CALL KeepItem(ScanItem item) {
    g_items.push_back(item);
    return 1;  // not used
}

TEST_F(InternetExplorer, ScanCookiesReportsTheFilesOnly) {
    g_items.clear();
    EXPECT_CODE(kt::Poisoned([&] { return ScanLocalUserInternetCookies(&KeepItem); }), 0u);
    std::vector<std::string> paths;
    for (const ScanItem& item : g_items) {
        paths.push_back(item.path);
        EXPECT_EQ(item.name[0], '\0');
        EXPECT_EQ(item.size, 0u);
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{folders_.cookies() + "\\user@a.txt", folders_.cookies() + "\\user@b.txt"}));
    EXPECT_CODE(kt::Poisoned([&] { return ScanLocalUserInternetCookies(nullptr); }), 0u);
    ExpectCookiesUntouched();
}

TEST_F(InternetExplorer, FilesOfAnyNameAndDepthGoAndNothingOutsideTheCleanedFolders) {
    const std::wstring cache = kt::LibraryPath(folders_.internetCache());
    const std::wstring cookies = kt::LibraryPath(folders_.cookies());
    ASSERT_TRUE(testing::MakeUnusualFiles(cache));
    ASSERT_TRUE(testing::MakeUnusualFiles(cookies));
    // Read as paths, both names lead to "Windows\outside" beside the folders.
    testing::ClimbingName cacheClimbing;
    testing::ClimbingName cookieClimbing;
    ASSERT_TRUE(testing::MakeClimbingName(cache, &cacheClimbing));
    ASSERT_TRUE(testing::MakeClimbingName(cookies, &cookieClimbing));

    // The cookie scan shows every name in the host's code page without a
    // look-alike separator: nothing after the folder reads as a path.
    g_items.clear();
    EXPECT_CODE(kt::Poisoned([&] { return ScanLocalUserInternetCookies(&KeepItem); }), 0u);
    std::size_t direct = 2;  // user@a.txt, user@b.txt
    for (const std::wstring& relative : testing::UnusualFiles()) direct += relative.find(L'\\') == std::wstring::npos;
    EXPECT_EQ(g_items.size(), direct);
    const std::string prefix = folders_.cookies() + "\\";
    for (const ScanItem& item : g_items) {
        const std::string path = item.path;
        ASSERT_EQ(path.compare(0, prefix.size(), prefix), 0) << path;
        EXPECT_EQ(path.find_first_of("\\/", prefix.size()), std::string::npos) << path;
    }

    EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History("TempDir"); }), 0u);
    EXPECT_TRUE(kt::ListTreeW(cache).empty());
    EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History("Cookies"); }), 0u);
    // Only the files directly in the cookie folder go.
    std::vector<bool> cookiesLeft;
    for (const std::wstring& relative : testing::UnusualFiles()) {
        cookiesLeft.push_back(relative.find(L'\\') != std::wstring::npos);
    }
    EXPECT_EQ(testing::UnusualFilesLeft(cookies), cookiesLeft);
    EXPECT_TRUE(kt::ExistsW(cookieClimbing.inside));
    EXPECT_TRUE(kt::FileExists(folders_.cookies() + "\\Low\\user@c.txt"));
    EXPECT_EQ(kt::ReadFileW(cacheClimbing.outside), "keep");
}

TEST_F(InternetExplorer, FoldersAtADriveRootAreNeverCleaned) {
    // The guard files at the drive's root; the last cases are folders below
    // it, which are cleaned: the redirection is in force.
    const std::vector<std::string> guard = {"Content.IE5\\X1\\b.gif", "guard.txt", "sub\\deep.txt", "user@a.txt"};
    ASSERT_TRUE(kt::MakeTree(folders_ / "drive", guard));
    ASSERT_TRUE(::SetFileAttributesA((folders_ / "drive\\guard.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    testing::ScratchDrive drive(folders_ / "drive");
    if (drive.root().empty()) GTEST_SKIP() << "no scratch drive letter could be made";
    const std::string root = drive.root();  // "R:\\"
    struct Case {
        const char* shellFolder;
        std::string redirect;
        const char* item;
        unsigned int(KESTRUNE_CALL* cleaner)();
        std::vector<std::string> left;
    };
    const std::vector<std::string> withoutDeep = {"Content.IE5\\X1\\b.gif", "guard.txt", "user@a.txt"};
    const Case cases[] = {
        {"Cache", root, "TempDir", &DeleteLocalUserInternetTmpFiles, guard},
        {"Cache", root + ".", "TempDir", &DeleteLocalUserInternetTmpFiles, guard},
        {"Cache", root + "sub\\..", "TempDir", &DeleteLocalUserInternetTmpFiles, guard},
        {"Cache", root.substr(0, 2) + "/", "TempDir", &DeleteLocalUserInternetTmpFiles, guard},
        {"Cookies", root, "Cookies", &DeleteLocalUserInternetCookies, guard},
        {"Cookies", root + ".", "Cookies", &DeleteLocalUserInternetCookies, guard},
        {"Cookies", root + "sub\\..", "Cookies", &DeleteLocalUserInternetCookies, guard},
        {"Cookies", root.substr(0, 2) + "/", "Cookies", &DeleteLocalUserInternetCookies, guard},
        {"Cookies", root + "sub", "Cookies", &DeleteLocalUserInternetCookies, withoutDeep},
        {"Cache", root + "Content.IE5", "TempDir", &DeleteLocalUserInternetTmpFiles, {"guard.txt", "user@a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shellFolder) + " at " + c.redirect);
        kt::ShellFolderRedirect redirect(c.shellFolder, c.redirect);
        EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History(c.item); }), 0u);
        EXPECT_EQ(c.cleaner(), 0u);
        EXPECT_EQ(FilesLeft(folders_ / "drive"), c.left);
        EXPECT_EQ(kt::ReadFileOrEmpty(root + "guard.txt"), "guard.txt");
    }
    // The scan of a cookie folder at a root only reports.
    kt::ShellFolderRedirect redirect("Cookies", root);
    g_items.clear();
    EXPECT_CODE(kt::Poisoned([&] { return ScanLocalUserInternetCookies(&KeepItem); }), 0u);
    EXPECT_EQ(g_items.size(), 2u);
}

TEST_F(InternetExplorer, TypedUrlsKeyDeletionResult) {
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetTypedUrls(); }), 0u);
    EXPECT_FALSE(TypedUrlsThere());
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserInternetTypedUrls(); }),
                static_cast<unsigned>(ERROR_FILE_NOT_FOUND));
    EXPECT_CODE(kt::Poisoned([&] { return IE_Delete_History("TypedUrl"); }),
                static_cast<unsigned>(ERROR_FILE_NOT_FOUND));
    // The parent key stays.
    EXPECT_TRUE(kt::KeyExists(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer"));
}

TEST_F(InternetExplorer, IndexFilesUnderBothNamesDoNothing) {
    Cancel_Delete_History();
    EXPECT_EQ(DeleteLocalUserInternetIndexFiles(), 0u);
    EXPECT_TRUE(CancelRequested());
    ExpectCacheUntouched();
    ExpectHistoryUntouched();
    ExpectCookiesUntouched();
    // One function under two exported names.
    const kt::PeImage image = kt::ReadPeImage(kt::ProgramFolder() + "Kestrune.dll");
    ASSERT_TRUE(image.ok);
    ASSERT_TRUE(image.exports.count("DeleteLocalUserInternetIndexFiles"));
    EXPECT_EQ(image.exports.at("DeleteLocalUserAppMediaPlayList"),
              image.exports.at("DeleteLocalUserInternetIndexFiles"));
}

}  // namespace
}  // namespace kestrune::browsers
