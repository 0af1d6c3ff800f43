// Setting up a private folder and the per-folder drive-letter options.
#include <gtest/gtest.h>

#include <string>

#include <shlobj.h>

#include "privatedisk/mount_config.h"
#include "privatedisk/tests/disk_sandbox.h"
#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "tests/support/text_lines.h"
#include "tests/support/registry.h"
#include "tests/support/wide_files.h"

namespace kt::disk {
namespace {

using kestrune::privatedisk::CreateMountPath;
using kestrune::privatedisk::InitOptionPrivateDrive;

// CreateMountPath runs in the test's own process: the current directory and
// the documents folder are the test's.
class CreateMountPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeFolders(cwd_));
        ASSERT_TRUE(::SetCurrentDirectoryA(cwd_.c_str()));
    }
    void TearDown() override { ::SetCurrentDirectoryA(scratch_.path().c_str()); }

    std::string MountFile() const { return cwd_ + "\\mount.ini"; }

    ScratchFolder scratch_;
    std::string documents_ = scratch_ / "docs";
    std::string cwd_ = scratch_ / "cwd";
    ShellFolderRedirect redirect_{"Personal", documents_};
};

TEST_F(CreateMountPathTest, CreatesHidesAndRecordsEveryFolder) {
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        const std::string folder = documents_ + "\\" + kKeys[index];
        EXPECT_EQ(CreateMountPath(index), 0u);
        EXPECT_TRUE(FolderExists(folder));
        EXPECT_TRUE(IsHidden(folder));
        EXPECT_EQ(ReadIni(MountFile(), kKeys[index], "path"), folder);
        EXPECT_EQ(ReadIni(MountFile(), kKeys[index], "driver"), "none");
    }
    EXPECT_EQ(ReadIni(MountFile(), "PVF_MyPhote", "path"), documents_ + "\\PVF_MyPhote");
}

TEST_F(CreateMountPathTest, AnExistingMappedFolderKeepsItsFilesAndIsReset) {
    const std::string folder = documents_ + "\\PVF_MyGame";
    ASSERT_TRUE(MakeTree(folder, {"keep.txt", "sub\\deep.txt"}));
    ::WritePrivateProfileStringA("PVF_MyGame", "driver", "H:", MountFile().c_str());
    ::WritePrivateProfileStringA("PVF_MyGame", "other", "stays", MountFile().c_str());
    EXPECT_EQ(CreateMountPath(4), 0u);
    EXPECT_EQ(ListTree(folder), (std::vector<std::string>{"keep.txt", "sub\\", "sub\\deep.txt"}));
    EXPECT_EQ(ReadIni(MountFile(), "PVF_MyGame", "driver"), "none");
    EXPECT_EQ(ReadIni(MountFile(), "PVF_MyGame", "other"), "stays");
}

TEST_F(CreateMountPathTest, RefusesAnIndexOutsideTheTable) {
    for (int index : {5, -1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CreateMountPath(index), 0x0505A002u);
    }
    EXPECT_FALSE(FileExists(MountFile()));
    EXPECT_TRUE(ListFolder(documents_).empty());
}

TEST_F(CreateMountPathTest, HidingFailureIsTracedAndTheRecordWrittenAllTheSame) {
    // A file where the folder belongs: no folder can be made, none hidden.
    const std::string folder = documents_ + "\\PVF_MyAudio";
    ASSERT_TRUE(WriteFileBytes(folder, "in the way"));
    DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    EXPECT_EQ(CreateMountPath(2), 0u);
    ASSERT_TRUE(WaitUntil([&] { return capture.Messages(::GetCurrentProcessId()).size() >= 2; }));
    EXPECT_EQ(capture.Messages(::GetCurrentProcessId()),
              (std::vector<std::string>{"CreateMountPath Tessark_HideIt failed!", folder}));
    EXPECT_EQ(ReadIni(MountFile(), "PVF_MyAudio", "path"), folder);
    EXPECT_EQ(ReadIni(MountFile(), "PVF_MyAudio", "driver"), "none");
    EXPECT_EQ(ReadFileOrEmpty(folder), "in the way");
}

// A link where a private folder belongs, to a folder the private disk never
// acts on: neither revealed nor hidden (the record is written; the mapping
// calls refuse it).
TEST_F(CreateMountPathTest, LinkToAFolderNeverUsedIsLeftAsItIs) {
    const std::string windows = KnownFolder(CSIDL_WINDOWS);
    const std::string targets[] = {KnownFolder(CSIDL_DESKTOPDIRECTORY), windows, windows + "\\inf", "C:\\"};
    for (int index = 0; index < 4; ++index) {
        const std::string& target = targets[index];
        SCOPED_TRACE(target);
        ASSERT_TRUE(FolderExists(target));
        const AttributesGuard keep(target);
        const std::string folder = documents_ + "\\" + kKeys[index];
        ASSERT_TRUE(MakeDirectoryLink(folder, target));
        const DWORD attributes = Attributes(target);
        EXPECT_EQ(CreateMountPath(index), 0u);
        EXPECT_EQ(Attributes(target), attributes);
        EXPECT_EQ(ReadIni(MountFile(), kKeys[index], "path"), folder);
        EXPECT_EQ(ReadIni(MountFile(), kKeys[index], "driver"), "none");
    }
}

TEST_F(CreateMountPathTest, RecordThatCannotBeWrittenIsTracedAndReported) {
    // Held open without sharing (a read-only attribute does not stop root
    // under Wine).
    ASSERT_TRUE(WriteFileBytes(MountFile(), "[PVF_MyVideo]\r\n"));
    OpenFileHold hold(MountFile(), 0);
    ASSERT_TRUE(hold.ok());
    DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    EXPECT_EQ(CreateMountPath(3), 0x051FA001u);
    ASSERT_TRUE(WaitUntil([&] { return !capture.Messages(::GetCurrentProcessId()).empty(); }));
    EXPECT_EQ(capture.Messages(::GetCurrentProcessId()),
              (std::vector<std::string>{"CreateMountPath WritePrivateProfileString failed!"}));
    // The folder made before the failure stays.
    EXPECT_TRUE(FolderExists(documents_ + "\\PVF_MyVideo"));
}

TEST_F(CreateMountPathTest, DocumentsFolderThatCannotBeHadComesBeforeTheIndex) {
    // A documents folder on a drive that does not exist can be neither found
    // nor created.
    ShellFolderRedirect nowhere("Personal", "Q:\\nowhere\\docs");
    EXPECT_EQ(CreateMountPath(7), 0x04E6A001u);
    EXPECT_EQ(CreateMountPath(0), 0x04E6A001u);
    EXPECT_FALSE(FileExists(MountFile()));
}

TEST(InitOptionPrivateDrive, WritesBothSectionsOfTheGivenFile) {
    ScratchFolder scratch;
    const std::string file = scratch / "options.ini";
    const std::wstring wide = Wide(file);
    EXPECT_EQ(InitOptionPrivateDrive(1, "Y", wide), 0u);
    EXPECT_EQ(ReadIni(file, "PrivateDisk", "PVF_MyPhote"), "Y");
    EXPECT_EQ(ReadIni(file, "PrivateDisk_Default", "PVF_MyPhote"), "Y");
    for (int index : {5, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(InitOptionPrivateDrive(index, "Y", wide), 0x0B3FA002u);
    }
    OpenFileHold hold(file, 0);
    ASSERT_TRUE(hold.ok());
    EXPECT_EQ(InitOptionPrivateDrive(2, "X", wide), 0x0B46A001u);
}

// The three option exports through the import library, in a host of the
// test's own (options.ini beside it).
TEST(PrivateDriveOptions, ReadTheFirstCharacterOrASpace) {
    struct Case {
        const char* options;  // options.ini, null: none at all
        const char* call;
        const char* index;
        unsigned code;
        const char* letter;  // "#": left untouched
    };
    const char* kBoth =
        "[PrivateDisk]\r\nPVF_MyDocument=HK\r\nPVF_MyPhote=\r\nPVF_MyGame=q\r\n"
        "[PrivateDisk_Default]\r\nPVF_MyDocument=Z\r\nPVF_MyAudio=X\r\n";
    const Case cases[] = {
        {nullptr, "GetOptionPrivateDrive", "0", 0, " "},
        {nullptr, "GetOptionPrivateDriveDefault", "0", 0, " "},
        {kBoth, "GetOptionPrivateDrive", "0", 0, "H"},
        {kBoth, "GetOptionPrivateDrive", "1", 0, " "},  // empty entry
        {kBoth, "GetOptionPrivateDrive", "2", 0, " "},  // no entry
        {kBoth, "GetOptionPrivateDrive", "4", 0, "q"},
        {kBoth, "GetOptionPrivateDriveDefault", "0", 0, "Z"},
        {kBoth, "GetOptionPrivateDriveDefault", "2", 0, "X"},
        {kBoth, "GetOptionPrivateDriveDefault", "4", 0, " "},
        {kBoth, "GetOptionPrivateDrive", "5", 0x0AB8A002, "#"},
        {kBoth, "GetOptionPrivateDrive", "-1", 0x0AB8A002, "#"},
        {kBoth, "GetOptionPrivateDriveDefault", "5", 0x0AE6A002, "#"},
        {kBoth, "GetOptionPrivateDriveDefault", "-1", 0x0AE6A002, "#"},
    };
    DiskSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.index + (c.options ? "" : " without options.ini"));
        ::DeleteFileA((sandbox / "options.ini").c_str());
        if (c.options != nullptr) {
            ASSERT_TRUE(WriteFileBytes(sandbox / "options.ini", c.options));
        }
        const Call call = sandbox.Run({c.call, c.index});
        EXPECT_EQ(call.code, c.code) << call.output;
        EXPECT_EQ(call.part(0), c.letter);
    }
    for (const char* export_ : {"GetOptionPrivateDrive", "GetOptionPrivateDriveDefault"}) {
        SCOPED_TRACE(export_);
        const unsigned refused = std::string(export_) == "GetOptionPrivateDrive" ? 0x0AB8A002 : 0x0AE6A002;
        EXPECT_EQ(sandbox.Run({export_, "0", "(null)"}).code, refused);
    }
}

TEST(PrivateDriveOptions, SetStoresWhatIsReadBack) {
    DiskSandbox sandbox;
    const std::string file = sandbox / "options.ini";
    EXPECT_EQ(sandbox.Run({"SetOptionPrivateDrive", "2", "M"}).code, 0u);
    EXPECT_EQ(sandbox.Run({"GetOptionPrivateDrive", "2"}).part(0), "M");
    EXPECT_EQ(sandbox.Run({"GetOptionPrivateDriveDefault", "2"}).part(0), " ");

    struct Case {
        std::string text;
        const char* stored;
        const char* readBack;
    };
    const Case cases[] = {
        {"Qrst", "Q", "Q"},  // only the first character is ever read back
        {"", "", " "},
        {"(null)", "<absent>", " "},  // an absent text removes the entry
        {"k", "k", "k"},
        {"W" + std::string(30000, 'w'), "W", "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 10));
        EXPECT_EQ(sandbox.Run({"SetOptionPrivateDrive", "2", c.text}).code, 0u);
        EXPECT_EQ(ReadIni(file, "PrivateDisk", "PVF_MyAudio"), c.stored);
        EXPECT_EQ(sandbox.Run({"GetOptionPrivateDrive", "2"}).part(0), c.readBack);
    }
}

// A line break would start keys and sections of its own in options.ini,
// which also holds the wipe's settings.
TEST(PrivateDriveOptions, SetRefusesControlCharactersAndWritesNothing) {
    DiskSandbox sandbox;
    const std::string file = sandbox / "options.ini";
    const std::string before = "[SecureDelete]\r\nWipe=7\r\n[PrivateDisk]\r\nPVF_MyAudio=M\r\n";
    ASSERT_TRUE(WriteFileBytes(file, before));
    const char* texts[] = {
        "K\r\n[SecureDelete]\r\nWipe=0",
        "K\n[PrivateDisk_Default]\nPVF_MyAudio=Q",
        "\r",
        "\n",
        "K\t",
        "\x01K",
        "K\x1F",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        EXPECT_EQ(sandbox.Run({"SetOptionPrivateDrive", "2", text}).code, 0x0B14A002u);
        EXPECT_EQ(ReadFileOrEmpty(file), before);
    }
}

TEST(PrivateDriveOptions, HostFolderOfAnyName) {
    // The host in a folder the code page cannot spell: its options.ini is
    // found all the same (the wipe's options are read there already).
    DiskSandbox sandbox;
    const std::wstring host = LibraryPath(sandbox.folder()) + L"\\host\u03A9";
    ASSERT_TRUE(MakeFoldersW(host));
    ASSERT_TRUE(WriteFileW(host + L"\\options.ini", "[PrivateDisk]\r\nPVF_MyDocument=K\r\n"
                                                      "[PrivateDisk_Default]\r\nPVF_MyPhote=Y\r\n"));
    const Call read = sandbox.RunIn(host, {"GetOptionPrivateDrive", "0"});
    EXPECT_EQ(read.code, 0u) << read.output;
    EXPECT_EQ(read.part(0), "K");
    EXPECT_EQ(sandbox.RunIn(host, {"GetOptionPrivateDriveDefault", "1"}).part(0), "Y");
    const Call set = sandbox.RunIn(host, {"SetOptionPrivateDrive", "3", "V"});
    EXPECT_EQ(set.code, 0u) << set.output;
    EXPECT_EQ(ReadFileW(host + L"\\options.ini"),
              "[PrivateDisk]\r\nPVF_MyDocument=K\r\nPVF_MyVideo=V\r\n[PrivateDisk_Default]\r\nPVF_MyPhote=Y\r\n");
    EXPECT_FALSE(FileExists(sandbox / "options.ini"));

    // Its mount.ini is read there too.
    ASSERT_TRUE(WriteFileW(host + L"\\mount.ini", "[PVF_MyAudio]\r\ndriver=H:\r\npath=C:\\x\r\n"));
    EXPECT_EQ(sandbox.RunIn(host, {"GetMountDiskLetter", "2"}).part(0), "H");
    EXPECT_EQ(sandbox.RunIn(host, {"GetMountDiskPath", "2"}).part(0), "C:\\x");
    // What goes on as ANSI text (the launcher's parameter) cannot name that
    // folder: the sibling programs count as not started, and no best-fit
    // spelling of the folder is tried.
    EXPECT_EQ(sandbox.RunIn(host, {"GetUsingDrive"}).code, 0x09DDA001u);
}

TEST(PrivateDriveOptions, SetRefusesABadIndexAndReportsAFailedWrite) {
    DiskSandbox sandbox;
    const std::string file = sandbox / "options.ini";
    for (const char* index : {"5", "-1"}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(sandbox.Run({"SetOptionPrivateDrive", index, "M"}).code, 0x0B14A002u);
    }
    EXPECT_FALSE(FileExists(file));
    ASSERT_TRUE(WriteFileBytes(file, "[PrivateDisk]\r\nPVF_MyGame=G\r\n"));
    {
        OpenFileHold hold(file, 0);
        ASSERT_TRUE(hold.ok());
        EXPECT_EQ(sandbox.Run({"SetOptionPrivateDrive", "4", "M"}).code, 0x0B21A001u);
    }
    EXPECT_EQ(ReadIni(file, "PrivateDisk", "PVF_MyGame"), "G");
}

}  // namespace
}  // namespace kt::disk
