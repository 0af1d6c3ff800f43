// The exports through the import library (kt_host.exe), and the host
// program's account and startup subcommands.
#include <gtest/gtest.h>

#include <string>

#include "kestrune.h"
#include "settings/account_store.h"
#include "settings/startup_registration.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace kestrune::settings {
namespace {

const HKEY kRoot = HKEY_CURRENT_USER;

class SettingsHost : public ::testing::Test {
protected:
    void SetUp() override { kt::DeleteKeyTree(kRoot, "software\\Quenfold"); }

    static kt::ChildResult Host(const std::vector<std::string>& arguments) {
        return kt::RunProgram(kt::ProgramFolder() + "kestrune-host.exe", arguments);
    }

    kt::RegistryTreeGuard account_{kRoot, "software\\Quenfold"};
    kt::RegistryTreeGuard run_{kRoot, kRunKey};
};

TEST_F(SettingsHost, AccountRoundTripThroughTheImportLibrary) {
    kt::HostSandbox sandbox;
    ASSERT_TRUE(sandbox.AddHost());
    const kt::ChildResult result =
        sandbox.Run("kt_host.exe", "AccountRoundTrip", {"Ann Lee", "pass word 20 chars!!", "ann@example.org"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_EQ(result.output, "Ann Lee|pass word 20 chars!!|ann@example.org|Ann Lee|pass word 20 chars!!");
}

TEST_F(SettingsHost, AccountShowHidesThePasswordUnlessAsked) {
    const std::string password = "Zebra-42-secret";
    ASSERT_EQ(SetUserPw("Ann Lee", password.c_str()), 0u);
    ASSERT_EQ(SetUserEmail("ann@example.org"), 0u);
    struct Case {
        std::vector<std::string> arguments;
        bool shows;
    };
    const Case cases[] = {
        {{"account", "show"}, false},
        {{"account", "show", "--library-texts"}, false},
        {{"account", "show", "--show-password"}, true},
        {{"account", "show", "--library-texts", "--show-password"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const kt::ChildResult result = Host(c.arguments);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        EXPECT_NE(result.output.find("Ann Lee"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("ann@example.org"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find(password) != std::string::npos, c.shows) << result.output;
    }
}

TEST_F(SettingsHost, AccountSetAndDelete) {
    kt::ChildResult result =
        Host({"account", "set", "--user", "Bo Ek", "--password", "pw one", "--email", "bo@example.org"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_STREQ(GetUser(), "Bo Ek");
    EXPECT_STREQ(GetPw(), "pw one");

    // A name alone is refused by the library, which the host reports.
    result = Host({"account", "set", "--user", "Other"});
    EXPECT_NE(result.exitCode, 0u);
    EXPECT_NE(result.output.find("0x023DA002"), std::string::npos) << result.output;
    EXPECT_STREQ(GetUser(), "Bo Ek");

    result = Host({"account", "delete"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_STREQ(GetUser(), "");
    result = Host({"account", "show"});
    EXPECT_NE(result.output.find("(none)"), std::string::npos) << result.output;
}

TEST_F(SettingsHost, StartupInstall) {
    ASSERT_TRUE(kt::CreateKey(kRoot, kRunKey));
    kt::ChildResult result = Host({"startup", "install", "C:\\Program Files\\Tool Box\\QDM.exe"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_EQ(kt::GetString(kRoot, kRunKey, kStartupValue), "\"C:\\Program Files\\Tool Box\\QDM.exe\" StartUp");

    result = Host({"startup", "install", "C:\\a\"b.exe"});
    EXPECT_NE(result.exitCode, 0u) << result.output;
    EXPECT_EQ(kt::GetString(kRoot, kRunKey, kStartupValue), "\"C:\\Program Files\\Tool Box\\QDM.exe\" StartUp");

    result = Host({"startup", "install"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_EQ(kt::GetString(kRoot, kRunKey, kStartupValue), "\"" + kt::ProgramFolder() + "QDM.exe\" StartUp");
}

}  // namespace
}  // namespace kestrune::settings
