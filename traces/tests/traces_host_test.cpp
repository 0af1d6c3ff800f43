// The usage-trace subcommands of kestrune-host.exe, run from a folder of
// their own as a user runs them, and the export table's second name.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace {

const HKEY kUser = HKEY_CURRENT_USER;
constexpr char kRunMru[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr char kApplets[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets";
constexpr char kExplorerBar[] =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}";
constexpr char kOpenSave[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
constexpr char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

class TracesHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.Add("kestrune-host.exe"));
        ASSERT_TRUE(sandbox_.AddShipped());
    }
    kt::ChildResult Host(const std::vector<std::string>& args) const {
        return kt::RunProgram(sandbox_ / "kestrune-host.exe", args, sandbox_.folder());
    }
    static bool Has(const kt::ChildResult& run, const std::string& line) {
        return run.output.find(line + "\n") != std::string::npos || run.output.find(line + "\r\n") != std::string::npos;
    }
    kt::HostSandbox sandbox_;
};

TEST_F(TracesHost, CacheListsEachItemAsReported) {
    const std::string tree = sandbox_ / "data";
    ASSERT_TRUE(kt::MakeTree(tree, {"one.txt", "sub\\two.bin"}));
    const kt::ChildResult run = Host({"cache", tree + "\\*.*"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Has(run, "name=\"one.txt\" path=\"" + tree + "\\one.txt\" size=7")) << run.output;
    EXPECT_TRUE(Has(run, "name=\"two.bin\" path=\"" + tree + "\\sub\\two.bin\" size=11")) << run.output;
    EXPECT_TRUE(Has(run, "ScanInternetTempFiles: 0 (2 items)")) << run.output;
    EXPECT_EQ(kt::ListTree(tree).size(), 3u);

    const kt::ChildResult missing = Host({"cache", sandbox_ / "absent\\*.*"});
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_NE(missing.output.find("ScanInternetTempFiles: Win32 error 3"), std::string::npos) << missing.output;
}

TEST_F(TracesHost, CleanTempEmptiesTheRecordedFolder) {
    const std::string temp = sandbox_ / "temp";
    ASSERT_TRUE(kt::MakeTree(temp, {"a.tmp", "sub\\b.tmp"}));
    ASSERT_TRUE(kt::WriteFileBytes(sandbox_ / "UserPath.ini", "[Path]\r\nTEMP=" + temp + "\r\n"));
    const kt::ChildResult run = Host({"clean-temp"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Has(run, "name=\"\" path=\"" + temp + "\\a.tmp\" size=0")) << run.output;
    EXPECT_TRUE(Has(run, "name=\"\" path=\"" + temp + "\\sub\\b.tmp\" size=0")) << run.output;
    EXPECT_NE(run.output.find("DeleteLocalUserTmpFiles: 0 (2 files, "), std::string::npos) << run.output;
    EXPECT_TRUE(kt::ListTree(temp).empty());

    ASSERT_TRUE(kt::MakeTree(temp, {"c.tmp"}));
    const kt::ChildResult quiet = Host({"clean-temp", "--quiet"});
    EXPECT_EQ(quiet.output.find("path="), std::string::npos) << quiet.output;
    EXPECT_NE(quiet.output.find("(1 files, "), std::string::npos) << quiet.output;
}

TEST_F(TracesHost, SaveTempPathWritesBesideTheHost) {
    const kt::ChildResult run = Host({"save-temp-path"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Has(run, "SaveUserPathCfg: 0x00000000 (success)")) << run.output;
    char value[260] = {};
    ::GetPrivateProfileStringA("Path", "TEMP", "", value, sizeof value, (sandbox_ / "UserPath.ini").c_str());
    EXPECT_NE(value[0], '\0');
    ASSERT_TRUE(::DeleteFileA((sandbox_ / "UserPath.ini").c_str()));

    ASSERT_TRUE(kt::MakeFolders(sandbox_ / "UserPath.ini"));
    const kt::ChildResult refused = Host({"save-temp-path"});
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_NE(refused.output.find("SaveUserPathCfg: 0x12C4A001 (failed: "), std::string::npos) << refused.output;
}

TEST_F(TracesHost, TypedUrlsUnderBothNames) {
    kt::RegistryTreeGuard guard(kUser, kTypedUrls);
    kt::DeleteKeyTree(kUser, kTypedUrls);
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "url1", "http://typed.example/"));
    for (const char* name : {"ScanLocalUserInternetTypedUrls", "ScanInternetTypedUrl"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> args = {"typed-urls"};
        if (std::string(name) == "ScanInternetTypedUrl") args.push_back("--second-name");
        const kt::ChildResult run = Host(args);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_TRUE(Has(run, "name=\"http://typed.example/\" path=\"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet "
                             "Explorer\\TypedURLs\" size=0"))
            << run.output;
        EXPECT_TRUE(Has(run, std::string(name) + ": 0 (1 items)")) << run.output;
    }
}

TEST_F(TracesHost, ListCleanersOnePerExport) {
    struct Case {
        const char* command;
        const char* line;
        std::string key;    // a fixture key that must be gone ("" : none)
        const char* value;  // ... or just this value of it
    };
    const Case cases[] = {
        {"clean-run", "DeleteLocalUserRun: 0", kRunMru, "a"},
        {"clean-find-files", "DeleteLocalUserFindFiles: 0", std::string(kExplorerBar) + "\\FilesNamedMRU", nullptr},
        {"clean-open-save", "DeleteLocalUserOpenSave: 0", kOpenSave, nullptr},
        {"clean-paint-list", "DeleteLocalUserAppPaintList: 0", std::string(kApplets) + "\\Paint\\Recent File List",
         nullptr},
        {"clean-wordpad-list", "DeleteLocalUserAppNotePadList: 0",
         std::string(kApplets) + "\\WordPad\\Recent File List", nullptr},
        {"empty-recycle-bin", "DeleteLocalUserRecyleBin: 0", "", nullptr},
        {"clear-clipboard", "DeleteLocalUserClipBoard: 0", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::unique_ptr<kt::RegistryTreeGuard> guard;
        if (!c.key.empty()) {
            guard = std::make_unique<kt::RegistryTreeGuard>(kUser, c.key);
            ASSERT_TRUE(kt::SetString(kUser, c.key, c.value != nullptr ? c.value : "a", "C:\\secret.txt"));
        }
        const kt::ChildResult run = Host({c.command});
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_TRUE(Has(run, c.line)) << run.output;
        if (c.key.empty()) continue;
        if (c.value != nullptr) {
            EXPECT_FALSE(kt::GetString(kUser, c.key, c.value).has_value());
        } else {
            EXPECT_FALSE(kt::KeyExists(kUser, c.key));
        }
    }
}

TEST_F(TracesHost, CleanRecentListsWhatWent) {
    const std::string recent = sandbox_ / "Recent";
    kt::ShellFolderRedirect redirect("Recent", recent);
    ASSERT_TRUE(kt::MakeTree(recent, {"doc.lnk", "sub\\stays.lnk"}));
    const kt::ChildResult run = Host({"clean-recent"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Has(run, "name=\"doc.lnk\" path=\"" + recent + "\\doc.lnk\" size=7")) << run.output;
    EXPECT_TRUE(Has(run, "DeleteLocalUserDocument: 0 (1 items)")) << run.output;
    EXPECT_EQ(kt::ListTree(recent), (std::vector<std::string>{"sub\\", "sub\\stays.lnk"}));
}

TEST(TracesExports, SecondNameIsTheSameFunction) {
    HMODULE library = ::LoadLibraryA((kt::ProgramFolder() + "Kestrune.dll").c_str());
    ASSERT_NE(library, nullptr);
    const FARPROC first = ::GetProcAddress(library, "ScanLocalUserInternetTypedUrls");
    const FARPROC second = ::GetProcAddress(library, "ScanInternetTypedUrl");
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    for (const char* name : {"DeleteLocalUserRun", "DeleteLocalUserFindFiles", "DeleteLocalUserOpenSave",
                             "DeleteLocalUserAppPaintList", "DeleteLocalUserAppNotePadList", "ScanInternetTempFiles",
                             "DeleteLocalUserDocument", "DeleteLocalUserClipBoard", "DeleteLocalUserRecyleBin",
                             "DeleteLocalUserTmpFiles", "SaveUserPathCfg"}) {
        EXPECT_NE(::GetProcAddress(library, name), nullptr) << name;
    }
    ::FreeLibrary(library);
}

}  // namespace
