// The host program's browser subcommands and the test host's view of the
// exports, run as separate programs from the build's folder.
#include <gtest/gtest.h>

#include <windows.h>

#include "browsers/tests/browser_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/registry.h"

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;
using testing::FilesLeft;

kt::ChildResult Host(const std::vector<std::string>& arguments) {
    return kt::RunProgram(kt::ProgramFolder() + "kestrune-host.exe", arguments);
}

TEST(BrowserCommands, CleanEachBrowser) {
    BrowserFolders folders;
    ASSERT_TRUE(kt::MakeTree(folders.chromeProfile() + "\\Cache", {"data_0", "sub\\data_1"}));
    ASSERT_TRUE(kt::MakeTree(folders.roamingProfiles() + "\\p.default-release", {"cookies.sqlite", "prefs.js"}));
    ASSERT_TRUE(kt::MakeTree(folders.internetCache(), {"a.htm", "Content.IE5\\b.gif"}));
    struct Case {
        std::vector<std::string> arguments;
        DWORD exitCode;
        const char* output;
    };
    const Case cases[] = {
        {{"clean", "chrome", "TempDir"}, 0, "Google_Delete_History: 0x00000000"},
        {{"clean", "firefox", "cookies"}, 0, "Firefox_Delete_History: 0x00000000"},
        {{"clean", "ie", "TEMPDIR"}, 0, "IE_Delete_History: 0 (done)"},
        {{"clean", "ie", ""}, 1, "IE_Delete_History: 0x0E5AA002"},
        {{"clean", "firefox", ""}, 1, "Firefox_Delete_History: 0x0E7DA002"},
        {{"clean", "chrome", ""}, 1, "Google_Delete_History: 0x0E9CA002"},
        {{"clean", "ie", "TypedUrl"}, 1, "IE_Delete_History: Win32 error 2"},
        {{"ie", "typedurls"}, 1, "DeleteLocalUserInternetTypedUrls: Win32 error 2"},
        {{"ie", "mediaplaylist"}, 0, "DeleteLocalUserAppMediaPlayList: 0 (done)"},
        {{"ie", "indexfiles"}, 0, "DeleteLocalUserInternetIndexFiles: 0 (done)"},
    };
    kt::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\TypedURLs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const kt::ChildResult run = Host(c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
    EXPECT_TRUE(FilesLeft(folders.chromeProfile()).empty());
    EXPECT_EQ(FilesLeft(folders.roamingProfiles()), (std::vector<std::string>{"p.default-release\\prefs.js"}));
    EXPECT_TRUE(kt::ListTree(folders.internetCache()).empty());

    const kt::ChildResult wrong = Host({"clean", "netscape", "TempDir"});
    EXPECT_NE(wrong.exitCode, 0u);
    folders.ExpectCanaryIntact();
}

TEST(BrowserCommands, ListAndDeleteCookies) {
    BrowserFolders folders;
    ASSERT_TRUE(kt::MakeTree(folders.cookies(), {"user@a.txt", "Low\\user@b.txt"}));
    kt::ChildResult run = Host({"ie", "scan-cookies"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find(folders.cookies() + "\\user@a.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("user@b.txt"), std::string::npos) << run.output;
    run = Host({"ie", "cookies"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(FilesLeft(folders.cookies()), (std::vector<std::string>{"Low\\user@b.txt"}));
}

TEST(BrowserCommands, TheTestHostReachesEveryExportThroughTheImportLibrary) {
    const kt::ChildResult run =
        kt::RunProgram(kt::ProgramFolder() + "kt_host.exe", {"--kt-scenario", "BrowserEntryPoints"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

}  // namespace
}  // namespace kestrune::browsers
