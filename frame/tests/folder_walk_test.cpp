// The one folder walk and what the walks do with what it finds: every entry
// classified once (file, folder or link), names that no Windows name can be
// never used, links removed only as themselves, folders compared by what
// they are.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/wide_path.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/wide_files.h"

namespace kestrune::frame {
namespace {

constexpr DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;

TEST(FolderWalk, KindByAttributesAndReparseTag) {
    struct Case {
        const char* what;
        DWORD attributes;
        DWORD tag;
        EntryKind kind;
    };
    const Case cases[] = {
        {"file", FILE_ATTRIBUTE_ARCHIVE, 0, EntryKind::kFile},
        {"read-only hidden file", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, 0, EntryKind::kFile},
        {"folder", kDir, 0, EntryKind::kFolder},
        {"file symbolic link", kReparse, IO_REPARSE_TAG_SYMLINK, EntryKind::kLink},
        {"folder symbolic link", kDir | kReparse, IO_REPARSE_TAG_SYMLINK, EntryKind::kLink},
        {"junction", kDir | kReparse, IO_REPARSE_TAG_MOUNT_POINT, EntryKind::kLink},
        {"Linux symlink of the subsystem", kReparse, 0xA000001D, EntryKind::kLink},
        {"reparse point of no known tag (Wine's directory symlink)", kDir | kReparse, 0, EntryKind::kLink},
        {"file reparse point with tag 0", kReparse, 0, EntryKind::kLink},
        // Data of the user behind a reparse point: wiped or deleted as a file.
        {"cloud-file placeholder", kReparse | FILE_ATTRIBUTE_ARCHIVE, 0x9000001A, EntryKind::kFile},
        {"deduplicated file", kReparse, 0x80000013, EntryKind::kFile},
        {"folder reparse point of a cloud provider", kDir | kReparse, 0x9000001A, EntryKind::kLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KindOfListedEntry(c.attributes, c.tag), c.kind);
    }
}

class FolderWalkOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kt::MakeFoldersW(folder_));
        ASSERT_TRUE(kt::MakeFoldersW(canary_));
    }
    void TearDown() override {
        for (const std::wstring& link : links_) RemoveUnix(link);
    }

    // Linux names and links, made from the Linux side as Wine shows them.
    bool Unix(const std::vector<std::string>& argv, const std::wstring& made) {
        return kt::StartUnix(argv) && kt::WaitUntil([&] { return kt::ExistsW(made); });
    }
    bool Link(const std::wstring& link, const std::wstring& target) {
        links_.push_back(link);
        return Unix({"/bin/ln", "-s", kt::UnixPathW(target), kt::UnixPathW(link)}, link);
    }
    static void RemoveUnix(const std::wstring& path) {
        if (!kt::ExistsW(path)) return;
        kt::StartUnix({"/bin/rm", "-f", kt::UnixPathW(path)});
        kt::WaitUntil([&] { return !kt::ExistsW(path); });
    }

    // The entries of the folder, sorted, each with the link form that an
    // open of it relative to the folder shows.
    std::vector<FolderEntry> List(const std::wstring& folder) {
        HeldFolder held;
        std::vector<FolderEntry> entries;
        EXPECT_EQ(HeldFolder::Open(folder, &held), OpenOutcome::kOpened);
        EXPECT_TRUE(held.List(&entries));
        for (FolderEntry& entry : entries) {
            if (entry.kind != EntryKind::kFile) continue;
            HeldFile file;
            if (held.OpenFile(entry, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &file) ==
                OpenOutcome::kLink) {
                entry.kind = EntryKind::kLink;
                entry.link = file.link;
            }
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        return entries;
    }

    kt::ScratchFolder scratch_;
    std::wstring folder_ = kt::LibraryPath(scratch_ / "walked");
    std::wstring canary_ = kt::LibraryPath(scratch_ / "canary");
    std::vector<std::wstring> links_;
};

TEST_F(FolderWalkOnDisk, EveryEntryOnceClassifiedAndLinksFound) {
    ASSERT_TRUE(kt::WriteFileW(canary_ + L"\\keep.txt", "canary"));
    ASSERT_TRUE(kt::WriteFileW(folder_ + L"\\\u65E5\u672C\u8A9E.txt", "a"));
    ASSERT_TRUE(kt::WriteFileW(folder_ + L"\\x\uFF3C..\uFF3Cy.txt", "b"));
    ASSERT_TRUE(kt::WriteFileW(folder_ + L"\\name.", "c"));
    ASSERT_TRUE(kt::MakeFoldersW(folder_ + L"\\\u65E5\u672C"));
    ASSERT_TRUE(Link(folder_ + L"\\dir-link", canary_));
    ASSERT_TRUE(Link(folder_ + L"\\file-link.txt", canary_ + L"\\keep.txt"));
    ASSERT_TRUE(Link(folder_ + L"\\sibling-link.txt", folder_ + L"\\\u65E5\u672C\u8A9E.txt"));

    const std::vector<FolderEntry> entries = List(folder_);
    struct Expected {
        const wchar_t* name;
        EntryKind kind;
        LinkForm link;
    };
    const Expected expected[] = {
        {L"dir-link", EntryKind::kLink, LinkForm::kMarked},
        {L"file-link.txt", EntryKind::kLink, LinkForm::kHidden},  // listed as a plain file
        {L"name.", EntryKind::kFile, LinkForm::kNone},
        {L"sibling-link.txt", EntryKind::kLink, LinkForm::kHidden},  // its data lie under another name
        {L"x\uFF3C..\uFF3Cy.txt", EntryKind::kFile, LinkForm::kNone},
        {L"\u65E5\u672C", EntryKind::kFolder, LinkForm::kNone},
        {L"\u65E5\u672C\u8A9E.txt", EntryKind::kFile, LinkForm::kNone},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(kt::Narrow(entries[i].name));
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].link, expected[i].link);
    }
    HeldFolder held;
    ASSERT_EQ(HeldFolder::Open(folder_, &held), OpenOutcome::kOpened);
    EXPECT_EQ(held.PathOf(entries.back()), folder_ + L"\\\u65E5\u672C\u8A9E.txt");
}

TEST_F(FolderWalkOnDisk, NamesNoWindowsNameCanHoldAreNeverUsed) {
    // Linux allows "\\" and ":" in a name; Wine lists such a name as it is,
    // and joined to its folder it would name another place.
    ASSERT_TRUE(kt::WriteFileW(canary_ + L"\\victim.txt", "canary"));
    const std::string unixFolder = kt::UnixPathW(folder_);
    ASSERT_TRUE(Unix({"/usr/bin/touch", unixFolder + "/..\\canary\\victim.txt", unixFolder + "/a\\b",
                      unixFolder + "/p:q", unixFolder + "/plain.txt"},
                     folder_ + L"\\plain.txt"));
    const std::vector<FolderEntry> entries = List(folder_);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, L"plain.txt");
    // The folder cannot go whole, and nothing outside it is touched.
    EXPECT_FALSE(RemoveTreeAt(folder_, TreeRemoval::kEverything));
    EXPECT_EQ(kt::ReadFileW(canary_ + L"\\victim.txt"), "canary");
    kt::StartUnix({"/bin/rm", "-rf", unixFolder});
    kt::WaitUntil([&] { return !kt::ExistsW(folder_); });
}

TEST_F(FolderWalkOnDisk, OpeningSaysWhy) {
    HeldFolder held;
    EXPECT_EQ(HeldFolder::Open(folder_ + L"\\absent", &held), OpenOutcome::kMissing);
    EXPECT_EQ(HeldFolder::Open(folder_ + L"\\absent\\deeper", &held), OpenOutcome::kMissing);
    ASSERT_TRUE(kt::WriteFileW(folder_ + L"\\a.tmp", "a"));
    EXPECT_EQ(HeldFolder::Open(folder_ + L"\\a.tmp", &held), OpenOutcome::kChanged);  // a file, not a folder
    EXPECT_FALSE(held);
    ASSERT_EQ(HeldFolder::Open(folder_, &held), OpenOutcome::kOpened);
    FolderEntry entry;
    ASSERT_TRUE(held.Find(L"A.TMP", &entry));  // without regard to case where nothing has the exact name
    EXPECT_EQ(entry.name, L"a.tmp");
    EXPECT_EQ(entry.size, 1u);
    DWORD error = 0;
    EXPECT_FALSE(held.Find(L"a.tm", &entry, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HeldFolder asFolder;
    EXPECT_EQ(held.OpenFolder(entry, &asFolder), OpenOutcome::kChanged);
}

TEST_F(FolderWalkOnDisk, DeepPathsAreListedAndRemoved) {
    std::wstring deep = folder_;
    for (int level = 0; level < 7; ++level) deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + level));
    ASSERT_TRUE(kt::MakeFoldersW(deep));
    ASSERT_TRUE(kt::WriteFileW(deep + L"\\bottom.txt", "deep"));
    ASSERT_GT(deep.size(), 430u);
    const std::vector<FolderEntry> entries = List(deep);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, L"bottom.txt");
    EXPECT_TRUE(RemoveTreeAt(folder_ + L"\\a" + std::wstring(59, L'a'), TreeRemoval::kEverything));
    EXPECT_EQ(kt::ListTreeW(folder_), std::vector<std::wstring>{});
}

TEST_F(FolderWalkOnDisk, RemovalNeverReachesALinksTarget) {
    ASSERT_TRUE(kt::WriteFileW(canary_ + L"\\keep.txt", "canary"));
    ASSERT_TRUE(::SetFileAttributesW((canary_ + L"\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(kt::MakeFoldersW(folder_ + L"\\tree\\sub"));
    ASSERT_TRUE(kt::WriteFileW(folder_ + L"\\tree\\sub\\file.txt", "x"));
    ASSERT_TRUE(::SetFileAttributesW((folder_ + L"\\tree\\sub\\file.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(Link(folder_ + L"\\tree\\sub\\linked", canary_));
    ASSERT_TRUE(Link(folder_ + L"\\tree\\file-link.txt", canary_ + L"\\keep.txt"));
    const DWORD canaryAttributes = ::GetFileAttributesW(canary_.c_str());
    const DWORD keepAttributes = ::GetFileAttributesW((canary_ + L"\\keep.txt").c_str());
    ASSERT_NE(keepAttributes & FILE_ATTRIBUTE_READONLY, 0u);

    // A tree that holds links cannot go whole: the files go, the links and
    // the folders that hold them stay, the targets are untouched.
    EXPECT_FALSE(RemoveTreeAt(folder_ + L"\\tree", TreeRemoval::kEverything));
    EXPECT_EQ(kt::ListTreeW(folder_ + L"\\tree"),
              (std::vector<std::wstring>{L"file-link.txt", L"sub\\", L"sub\\linked\\"}));
    EXPECT_EQ(kt::ReadFileW(canary_ + L"\\keep.txt"), "canary");
    EXPECT_EQ(::GetFileAttributesW((canary_ + L"\\keep.txt").c_str()), keepAttributes);
    EXPECT_EQ(::GetFileAttributesW(canary_.c_str()), canaryAttributes);
    // Removing a link leaves its target's attributes as they were.
    HeldFolder sub;
    FolderEntry linked;
    ASSERT_EQ(HeldFolder::Open(folder_ + L"\\tree\\sub", &sub), OpenOutcome::kOpened);
    ASSERT_TRUE(sub.Find(L"linked", &linked));
    EXPECT_FALSE(sub.RemoveLink(linked)) << "Wine cannot remove one";
    HeldFolder tree;
    FolderEntry fileLink;
    ASSERT_EQ(HeldFolder::Open(folder_ + L"\\tree", &tree), OpenOutcome::kOpened);
    ASSERT_TRUE(tree.Find(L"file-link.txt", &fileLink));
    EXPECT_FALSE(tree.RemoveLink(fileLink));
    EXPECT_FALSE(tree.DeleteFile(fileLink, true));
    EXPECT_EQ(::GetFileAttributesW(canary_.c_str()), canaryAttributes);
    EXPECT_EQ(kt::ReadFileW(canary_ + L"\\keep.txt"), "canary");
    // A link as the folder itself is never emptied.
    EXPECT_FALSE(RemoveTreeAt(folder_ + L"\\tree\\sub\\linked", TreeRemoval::kEverything));
    EXPECT_TRUE(kt::ExistsW(canary_ + L"\\keep.txt"));
}

TEST_F(FolderWalkOnDisk, OnlyEmptyFoldersGoWhenFilesMustStay) {
    ASSERT_TRUE(kt::MakeFoldersW(folder_ + L"\\empty\\a\\b"));
    ASSERT_TRUE(kt::MakeFoldersW(folder_ + L"\\kept\\a"));
    ASSERT_TRUE(kt::WriteFileW(folder_ + L"\\kept\\a\\left.bin", "not overwritten"));
    EXPECT_TRUE(RemoveTreeAt(folder_ + L"\\empty", TreeRemoval::kEmptyFoldersOnly));
    EXPECT_FALSE(RemoveTreeAt(folder_ + L"\\kept", TreeRemoval::kEmptyFoldersOnly));
    EXPECT_EQ(kt::ListTreeW(folder_), (std::vector<std::wstring>{L"kept\\", L"kept\\a\\", L"kept\\a\\left.bin"}));
    EXPECT_TRUE(RemoveTreeAt(folder_ + L"\\absent", TreeRemoval::kEverything));
}

TEST_F(FolderWalkOnDisk, FoldersComparedByWhatTheyAre) {
    ASSERT_TRUE(kt::MakeFoldersW(folder_ + L"\\Program Data Like\\inner"));
    const std::wstring target = folder_ + L"\\Program Data Like";
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_NE(::GetShortPathNameW(target.c_str(), shortName, MAX_PATH), 0u);
    const std::wstring shown = kt::ShownPath(target);
    const std::wstring spellings[] = {
        shortName,
        shown,
        shown + L"\\",
        shown + L"\\inner\\..",
        kt::ShownPath(folder_) + L"\\PROGRAM DATA LIKE",
        kt::ShownPath(folder_) + L"/Program Data Like/",
    };
    for (const std::wstring& spelling : spellings) {
        SCOPED_TRACE(kt::Narrow(spelling));
        EXPECT_TRUE(IsSameFolder(target, FullPathOf(spelling)));
    }
    // The library keeps a trailing dot: it names another folder, absent here.
    EXPECT_FALSE(IsSameFolder(target, FullPathOf(shown + L".")));
    EXPECT_FALSE(IsSameFolder(target, target + L"\\inner"));
    EXPECT_FALSE(IsSameFolder(target, folder_));
}

TEST_F(FolderWalkOnDisk, RootsOfDrivesAndShares) {
    EXPECT_TRUE(IsVolumeRoot(L"C:\\"));
    EXPECT_TRUE(IsVolumeRoot(L"\\\\?\\C:\\"));
    EXPECT_TRUE(IsVolumeRoot(L"C:\\windows\\.."));
    EXPECT_FALSE(IsVolumeRoot(L"C:\\windows"));
    EXPECT_FALSE(IsVolumeRoot(folder_));
    EXPECT_FALSE(IsVolumeRoot(L""));
}

}  // namespace
}  // namespace kestrune::frame
