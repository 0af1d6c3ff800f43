// The log-on start entry in the user's real Run key, which a guard puts back
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "settings/startup_registration.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace kestrune::settings {
namespace {

const HKEY kRoot = HKEY_CURRENT_USER;

std::vector<std::string> RunValueNames() {
    std::vector<std::string> names;
    kestrune::UniqueKey key;
    if (::RegOpenKeyExA(kRoot, kRunKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (::RegEnumValueA(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StartupRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        // The Run key as on a fresh system, with an entry of another program.
        kt::DeleteKeyTree(kRoot, kRunKey);
        ASSERT_TRUE(kt::CreateKey(kRoot, kRunKey));
        ASSERT_TRUE(kt::SetString(kRoot, kRunKey, "Other Program", "\"C:\\Other\\other.exe\" /min"));
    }
    void TearDown() override {
        if (kt::KeyExists(kRoot, kRunKey)) {
            EXPECT_EQ(kt::GetString(kRoot, kRunKey, "Other Program"), "\"C:\\Other\\other.exe\" /min");
        }
    }
    static std::optional<std::string> Entry(DWORD* type = nullptr) {
        return kt::GetRaw(kRoot, kRunKey, kStartupValue, type);
    }

    kt::RegistryTreeGuard guard_{kRoot, kRunKey};
};

TEST_F(StartupRegistration, InstallScheduleStartup2WritesTheQuotedPath) {
    const std::string longest = "C:\\" + std::string(252, 'p') + ".exe";  // 259 characters
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"blanks", "C:\\Program Files\\Tool Box\\QDM.exe"},
        {"plain", "C:\\Apps\\Tool\\QDM.exe"},
        {"259 characters", longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallScheduleStartup2(c.path.c_str()), 0);
        DWORD type = 0;
        // REG_SZ with its terminator.
        EXPECT_EQ(Entry(&type), "\"" + c.path + "\" StartUp" + std::string(1, '\0'));
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    }
}

TEST_F(StartupRegistration, InstallScheduleStartup2RefusesAndWritesNothing) {
    const std::string tooLong = "C:\\" + std::string(253, 'p') + ".exe";  // 260 characters
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"absent", nullptr},
        {"empty", ""},
        {"a quote inside", "C:\\Tool\" --evil \"x.exe"},
        {"a quote at the end", "C:\\Tool\\QDM.exe\""},
        {"260 characters", tooLong.c_str()},
        // The value is a command line started at log-on: a relative name would
        // be looked for wherever that starts, a line break starts a new line.
        {"a bare name", "QDM.exe"},
        {"relative", "Tool\\QDM.exe"},
        {"relative to the drive", "C:QDM.exe"},
        {"relative to the current drive", "\\Tool\\QDM.exe"},
        {"a line break", "C:\\Tool\\QDM.exe\r\nC:\\evil.exe"},
        {"a tab", "C:\\Tool\\Q\tDM.exe"},
        {"a control character", "C:\\Tool\\\x01QDM.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallScheduleStartup2(c.path), 1);
        EXPECT_FALSE(Entry());
    }
    // An entry that is there stays as it was.
    ASSERT_EQ(InstallScheduleStartup2("C:\\Kept\\QDM.exe"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallScheduleStartup2(c.path), 1);
        EXPECT_EQ(kt::GetString(kRoot, kRunKey, kStartupValue), "\"C:\\Kept\\QDM.exe\" StartUp");
    }
}

TEST_F(StartupRegistration, CallingTwiceLeavesOneValue) {
    EXPECT_EQ(InstallScheduleStartup2("C:\\First\\QDM.exe"), 0);
    EXPECT_EQ(InstallScheduleStartup2("C:\\Second Place\\QDM.exe"), 0);
    EXPECT_EQ(RunValueNames(), (std::vector<std::string>{"Other Program", "QF Schedule"}));
    EXPECT_EQ(kt::GetString(kRoot, kRunKey, kStartupValue), "\"C:\\Second Place\\QDM.exe\" StartUp");
}

TEST_F(StartupRegistration, TheRunKeyIsNeverCreated) {
    kt::DeleteKeyTree(kRoot, kRunKey);
    EXPECT_EQ(InstallScheduleStartup2("C:\\Tool\\QDM.exe"), 0);  // a failed write is not reported
    EXPECT_EQ(InstallScheduleStartup(), 0);
    EXPECT_FALSE(kt::KeyExists(kRoot, kRunKey));
}

TEST_F(StartupRegistration, InstallScheduleStartupNamesQdmBesideTheHost) {
    // A host in a folder with blanks, seen as HostProgramFolder by the child.
    kt::HostSandbox sandbox("settings Tool Box");
    ASSERT_TRUE(sandbox.AddHost());
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const kt::ChildResult result = sandbox.Run("kt_host.exe", "InstallScheduleStartup");
        ASSERT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        EXPECT_EQ(result.output, "0");
        EXPECT_EQ(kt::GetString(kRoot, kRunKey, kStartupValue), "\"" + sandbox.folder() + "\\QDM.exe\" StartUp");
        EXPECT_EQ(RunValueNames(), (std::vector<std::string>{"Other Program", "QF Schedule"}));
    }
}

}  // namespace
}  // namespace kestrune::settings
