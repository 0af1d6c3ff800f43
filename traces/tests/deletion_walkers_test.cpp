// The two deletion walkers on fixture trees, with canaries beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "traces/deletion_walkers.h"

namespace kestrune::traces {
namespace {

// What the callback saw, and the file (name ending) at which it stops.
struct CallbackLog {
    std::vector<std::string> paths;
    std::string stopAt;
    unsigned stopValue = 1;
    std::vector<std::size_t> sizes;
    bool nameEmpty = true;
};
CallbackLog g_log;

unsigned int KESTRUNE_CALL Record(ScanItem item) {
    const std::string path = item.path;
    g_log.paths.push_back(path);
    g_log.sizes.push_back(static_cast<std::size_t>(item.size));
    if (item.name[0] != '\0') g_log.nameEmpty = false;
    if (!g_log.stopAt.empty() && path.size() >= g_log.stopAt.size() &&
        path.compare(path.size() - g_log.stopAt.size(), g_log.stopAt.size(), g_log.stopAt) == 0) {
        return g_log.stopValue;
    }
    return 0;
}

class DeletionWalkers : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = CallbackLog{};
        ASSERT_TRUE(kt::MakeTree(tree_, {"a.txt", "b.tmp", "sub\\c.txt", "sub\\deep\\d.tmp", "sub\\empty\\",
                                         "x.tmp\\inside.txt"}));
        ASSERT_TRUE(kt::MakeTree(canary_, {"keep.txt", "keep.tmp"}));
    }
    void TearDown() override {
        EXPECT_EQ(kt::ListTree(canary_), (std::vector<std::string>{"keep.tmp", "keep.txt"}));
    }
    std::string Pattern(const std::string& name = "*.*") const { return tree_ + "\\" + name; }

    kt::ScratchFolder scratch_;
    std::string tree_ = scratch_ / "tree";
    std::string canary_ = scratch_ / "canary";
};

TEST_F(DeletionWalkers, DeleteEverythingBelowAndKeepTheTop) {
    EXPECT_EQ(DeleteByPattern(Pattern().c_str(), nullptr), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
    EXPECT_TRUE(kt::FolderExists(tree_));
}

TEST_F(DeletionWalkers, EraseEverythingBelowAndKeepTheTop) {
    EXPECT_EQ(EraseFolderTree(Pattern().c_str()), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
    EXPECT_TRUE(kt::FolderExists(tree_));
}

TEST_F(DeletionWalkers, NarrowPatternAppliesToTheTopLevelOnly) {
    using Walk = std::uint32_t (*)(const char*);
    const Walk walks[] = {[](const char* p) { return DeleteByPattern(p, nullptr); },
                          [](const char* p) { return EraseFolderTree(p); }};
    for (Walk walk : walks) {
        SetUp();
        EXPECT_EQ(walk(Pattern("*.tmp").c_str()), 1u);
        // b.tmp and the folder x.tmp with everything inside it are gone; the
        // .tmp file below sub is not reached by the pattern.
        EXPECT_EQ(kt::ListTree(tree_), (std::vector<std::string>{"a.txt", "sub\\", "sub\\c.txt", "sub\\deep\\",
                                                                  "sub\\deep\\d.tmp", "sub\\empty\\"}));
        kt::RemoveTree(tree_);
    }
}

TEST_F(DeletionWalkers, ResetsAttributesFirst) {
    ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\b.tmp").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\sub\\c.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(DeleteByPattern(Pattern().c_str(), nullptr), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
    ASSERT_TRUE(kt::MakeTree(tree_, {"r.txt"}));
    ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\r.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(EraseFolderTree(Pattern().c_str()), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
}

TEST_F(DeletionWalkers, CallbackSeesEveryFileBeforeItGoes) {
    EXPECT_EQ(DeleteByPattern(Pattern().c_str(), &Record), 1u);
    std::vector<std::string> seen = g_log.paths;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{tree_ + "\\a.txt", tree_ + "\\b.tmp", tree_ + "\\sub\\c.txt",
                                              tree_ + "\\sub\\deep\\d.tmp", tree_ + "\\x.tmp\\inside.txt"}));
    EXPECT_TRUE(g_log.nameEmpty);
    for (std::size_t size : g_log.sizes) EXPECT_EQ(size, 0u);
}

TEST_F(DeletionWalkers, StopByTheLowByteOfTheCallback) {
    struct Case {
        unsigned value;
        bool stops;
    };
    for (const Case c : {Case{1, true}, Case{0x101, true}, Case{0xFF, true}, Case{256, false}, Case{0x12300, false}}) {
        SCOPED_TRACE(c.value);
        kt::RemoveTree(tree_);
        SetUp();
        g_log.stopAt = "\\deep\\d.tmp";
        g_log.stopValue = c.value;
        const std::uint32_t result = DeleteByPattern(Pattern().c_str(), &Record);
        if (!c.stops) {
            EXPECT_EQ(result, 1u);
            EXPECT_TRUE(kt::ListTree(tree_).empty());
            continue;
        }
        EXPECT_EQ(result, 0u);
        // The file that stopped the walk and the folders down to it stay.
        EXPECT_TRUE(kt::FileExists(tree_ + "\\sub\\deep\\d.tmp"));
        EXPECT_TRUE(kt::FolderExists(tree_ + "\\sub\\deep"));
        // Nothing is touched after the stop: every file not yet seen is there.
        for (const char* file : {"a.txt", "b.tmp", "sub\\c.txt", "x.tmp\\inside.txt"}) {
            const std::string path = tree_ + "\\" + file;
            const bool seen = std::find(g_log.paths.begin(), g_log.paths.end(), path) != g_log.paths.end();
            EXPECT_EQ(kt::FileExists(path), !seen) << file;
        }
    }
}

TEST_F(DeletionWalkers, EmptyFolderAndMissingFolder) {
    kt::RemoveTree(tree_);
    ASSERT_TRUE(kt::MakeFolders(tree_));
    EXPECT_EQ(DeleteByPattern(Pattern().c_str(), &Record), 1u);
    EXPECT_TRUE(g_log.paths.empty());
    EXPECT_EQ(EraseFolderTree(Pattern().c_str()), 1u);

    const std::string missing = scratch_ / "absent\\*.*";
    EXPECT_EQ(DeleteByPattern(missing.c_str(), nullptr), static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(EraseFolderTree(missing.c_str()), static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    const std::string noMatch = tree_ + "\\*.none";
    EXPECT_EQ(DeleteByPattern(noMatch.c_str(), nullptr), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

TEST_F(DeletionWalkers, FileInUseIsPassedOverAndTraced) {
    kt::DebugOutputCapture debug;
    ASSERT_TRUE(debug.ok());
    {
        kt::OpenFileHold hold(tree_ + "\\sub\\c.txt", 0);
        ASSERT_TRUE(hold.ok());
        EXPECT_EQ(DeleteByPattern(Pattern().c_str(), nullptr), 1u);
    }
    EXPECT_EQ(kt::ListTree(tree_), (std::vector<std::string>{"sub\\", "sub\\c.txt"}));
    Sleep(100);
    const std::vector<std::string> lines = debug.Messages(::GetCurrentProcessId());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DeleteFile Failed!"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RemoveDirectory Failed!"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SHFileOperation Dir Failed!"), lines.end());

    {
        kt::OpenFileHold hold(tree_ + "\\sub\\c.txt", 0);
        EXPECT_EQ(EraseFolderTree(Pattern().c_str()), 1u);
    }
    EXPECT_EQ(kt::ListTree(tree_), (std::vector<std::string>{"sub\\", "sub\\c.txt"}));
}

TEST_F(DeletionWalkers, LinksAreNeverFollowed) {
    using Walk = std::uint32_t (*)(const char*);
    const Walk walks[] = {[](const char* p) { return DeleteByPattern(p, &Record); },
                          [](const char* p) { return EraseFolderTree(p); }};
    int round = 0;
    for (Walk walk : walks) {
        SCOPED_TRACE(round);
        const std::string tree = scratch_ / ("round" + std::to_string(round++));
        ASSERT_TRUE(kt::MakeTree(tree, {"a.txt", "sub\\b.txt"}));
        ASSERT_TRUE(kt::MakeDirectoryLink(tree + "\\sub\\link", canary_));
        ASSERT_TRUE(kt::MakeDirectoryLink(tree + "\\toplink", canary_));
        ASSERT_NE(kt::Attributes(tree + "\\toplink") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
        g_log = CallbackLog{};
        EXPECT_EQ(walk((tree + "\\*.*").c_str()), 1u);
        for (const std::string& path : g_log.paths) EXPECT_EQ(path.find("link"), std::string::npos) << path;
        // The files are gone; a link is removed as a link where the platform
        // can (Wine cannot), and with it its folder.
        for (const std::string& left : kt::ListTree(tree)) {
            EXPECT_TRUE(left == "sub\\" || left == "sub\\link\\" || left == "toplink\\") << left;
        }
        EXPECT_EQ(kt::ListTree(canary_), (std::vector<std::string>{"keep.tmp", "keep.txt"}));
        EXPECT_EQ(kt::ReadFileOrEmpty(canary_ + "\\keep.txt"), "keep.txt");
    }
}

TEST_F(DeletionWalkers, PathsThatDoNotFitArePassedOver) {
    // A folder whose entries' paths would pass 259 characters.
    std::string deep = tree_;
    while (deep.size() < 240) deep += "\\folder_of_twenty__";
    ASSERT_TRUE(kt::MakeFolders(deep));
    const std::string longName(259 - deep.size() - 1 + 5, 'n');  // 5 characters too long
    // Made through the Linux side: Windows paths of that length do not open.
    const std::string unixDeep = kt::UnixPath(deep);
    ASSERT_FALSE(unixDeep.empty());
    ASSERT_TRUE(kt::StartUnix({"/usr/bin/touch", unixDeep + "/" + longName}));
    ASSERT_TRUE(kt::WaitUntil([&] { return kt::ListFolder(deep).size() == 1; }));
    ASSERT_TRUE(kt::WriteFileBytes(deep + "\\short", "s"));
    EXPECT_EQ(DeleteByPattern(Pattern().c_str(), &Record), 1u);
    for (const std::string& path : g_log.paths) EXPECT_LE(path.size(), 259u);
    EXPECT_FALSE(kt::FileExists(deep + "\\short"));
    std::string longPattern(300, 'p');
    EXPECT_NE(DeleteByPattern(longPattern.c_str(), nullptr), 1u);
    EXPECT_NE(DeleteByPattern(nullptr, nullptr), 1u);
    EXPECT_NE(EraseFolderTree(nullptr), 1u);
}

}  // namespace
}  // namespace kestrune::traces
