// Setting the private disk up from the installer's current directory.
#include <gtest/gtest.h>

#include <string>

#include "privatedisk/tests/disk_sandbox.h"
#include "tests/support/files.h"
#include "tests/support/text_lines.h"
#include "tests/support/registry.h"
#include "tests/support/system_kind.h"

namespace kt::disk {
namespace {

constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValue[] = "Ombrel Helper";
constexpr char kBrowserKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
constexpr char kBrowserValue[] = "Enable Browser Extensions";

std::string OptionLetters(const std::string& file, const char* section) {
    std::string letters;
    for (const char* key : kKeys) letters += ReadIni(file, section, key) + " ";
    return letters;
}

// The registry values installation writes, put back as they were.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both keys are opened, not created: they exist on every Windows.
        ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, kRunKey));
        ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, kBrowserKey));
        DeleteValue(HKEY_CURRENT_USER, kRunKey, kRunValue);
        DeleteValue(HKEY_CURRENT_USER, kBrowserKey, kBrowserValue);
    }
    std::optional<std::string> RunValue() const { return GetString(HKEY_CURRENT_USER, kRunKey, kRunValue); }
    std::optional<std::string> BrowserValue() const {
        return GetString(HKEY_CURRENT_USER, kBrowserKey, kBrowserValue);
    }

    RegistryValueGuard runKey_{HKEY_CURRENT_USER, kRunKey, kRunValue};
    RegistryValueGuard browser_{HKEY_CURRENT_USER, kBrowserKey, kBrowserValue};
};

TEST_F(InstallTest, FoldersLogOnEntryAndLettersFromTheHighestFreeDown) {
    struct Case {
        const char* name;
        DiskOptions options;
        const char* letters;
    };
    const Case cases[] = {
        {"A to E in use", {.answer = "ABCDE"}, "Z Y X W V "},
        {"only B, Q and Z free", {.answer = "ACDEFGHIJKLMNOPRSTUVWXY"}, "Z Q B Z Z "},
        // After a failed query the drives the system lists (Wine's C: and
        // Z:) are not chosen.
        {"the query failed", {.silentHelper = true}, "Y X W V U "},
        {"no launcher", {.launchers = false}, "Y X W V U "},
        {"Windows XP: Wine's C: and Z:", {.hostName = "kt_xp_host.exe", .version = "winxp", .launchers = false,
                                          .helper = false}, "Y X W V U "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskSandbox sandbox(c.options);
        const Call call = sandbox.Run({"InstallMountDisk"});
        EXPECT_EQ(call.code, 0u) << call.output;
        for (int index = 0; index < 5; ++index) {
            SCOPED_TRACE(index);
            EXPECT_TRUE(IsHidden(sandbox.PrivatePath(index)));
            EXPECT_EQ(sandbox.Record(index, "path"), sandbox.PrivatePath(index));
            EXPECT_EQ(sandbox.Record(index, "driver"), "none");
        }
        const std::string options = sandbox / "options.ini";
        EXPECT_EQ(OptionLetters(options, "PrivateDisk"), c.letters);
        EXPECT_EQ(OptionLetters(options, "PrivateDisk_Default"), c.letters);
        EXPECT_EQ(RunValue().value_or("<absent>"), "\"" + (sandbox / "OmbrelHelp.exe") + "\" UnmountDisk");
        EXPECT_EQ(BrowserValue().value_or("<absent>"), "Yes");
    }
}

TEST_F(InstallTest, EverythingIsFoundThroughTheCurrentDirectory) {
    DiskSandbox sandbox({.launchers = false, .helper = false});
    // The installer's folder holds the launcher and the drive helper.
    const std::string installer = sandbox / "installer dir";
    ASSERT_TRUE(MakeFolders(installer));
    // Only the launcher of this system: the library must pick that one.
    ASSERT_TRUE(CopyFileTo(ProgramFolder() + SystemLauncher(), installer + "\\" + SystemLauncher()));
    ASSERT_TRUE(CopyFileTo(ProgramFolder() + "kt_drive_helper.exe", installer + "\\OmbrelHelp.exe"));
    ASSERT_TRUE(WriteFileBytes(installer + "\\kt_drives.txt", "CDEFGHIJKLMNOPQRSTUVWXYZ"));

    EXPECT_EQ(sandbox.Run({"InstallMountDisk"}, installer).code, 0u);
    EXPECT_EQ(RunValue().value_or("<absent>"), "\"" + installer + "\\OmbrelHelp.exe\" UnmountDisk");
    EXPECT_EQ(OptionLetters(installer + "\\options.ini", "PrivateDisk"), "B A Z Z Z ");
    EXPECT_EQ(ReadIni(installer + "\\mount.ini", "PVF_MyGame", "driver"), "none");
    EXPECT_FALSE(FileExists(sandbox / "options.ini"));
    EXPECT_FALSE(FileExists(sandbox.MountFile()));
}

TEST_F(InstallTest, BrowserExtensionsAreEnabledUnlessTheyAre) {
    struct Case {
        const char* before;  // null: absent
        const char* after;
    };
    const Case cases[] = {{nullptr, "Yes"}, {"yes", "yes"}, {"YES", "YES"}, {"No", "Yes"}, {"", "Yes"},
                          {"Yes please", "Yes"}};
    DiskSandbox sandbox({.silentHelper = true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "(absent)");
        DeleteValue(HKEY_CURRENT_USER, kBrowserKey, kBrowserValue);
        if (c.before != nullptr) {
            ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kBrowserKey, kBrowserValue, c.before));
        }
        EXPECT_EQ(sandbox.Run({"InstallMountDisk"}).code, 0u);
        EXPECT_EQ(BrowserValue().value_or("<absent>"), c.after);
    }
}

TEST_F(InstallTest, FailureOfTheThirdFolderStopsEverythingAfterIt) {
    // The stand-in hiding library locks mount.ini when the third folder is
    // hidden, so its record cannot be written.
    DiskSandbox sandbox({.answer = "CZ", .standInCloakra = true});
    ASSERT_TRUE(WriteFileBytes(sandbox / "kt_cloakra_lock.txt", "PVF_MyAudio"));
    EXPECT_EQ(sandbox.Run({"InstallMountDisk"}).code, 0x051FA001u);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(FolderExists(sandbox.PrivatePath(index)));
        EXPECT_EQ(sandbox.Record(index, "driver"), "none");
    }
    EXPECT_EQ(sandbox.Record(2, "path"), "<absent>");
    EXPECT_FALSE(FolderExists(sandbox.PrivatePath(3)));
    EXPECT_FALSE(RunValue().has_value());
    EXPECT_FALSE(BrowserValue().has_value());
    EXPECT_FALSE(FileExists(sandbox / "options.ini"));
    EXPECT_FALSE(FileExists(sandbox / "kt_drive_helper.log"));  // no drive query either
}

}  // namespace
}  // namespace kt::disk
