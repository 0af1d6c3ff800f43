// Kestrune2 on fixture trees: every form of path it takes, with canaries
// beside the tree that must survive.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "kestrune.h"
#include "wipe/wipe_codes.h"
#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/expect_code.h"
#include "tests/support/files.h"
#include "wipe/overwrite_engine.h"
#include "wipe/tests/import_hook.h"

namespace kestrune::wipe {
namespace {

struct ProgressLog {
    std::vector<std::string> paths;  // one per report
    std::vector<int> percents;
    std::string stopAt;              // a path ending at which the callback stops
    bool stopAtFirst = false;
};
ProgressLog g_log;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

unsigned char KESTRUNE_CALL Record(WipeProgress* progress) {
    g_log.paths.push_back(progress->path);
    g_log.percents.push_back(progress->percent);
    if (g_log.stopAtFirst) return 1;
    return !g_log.stopAt.empty() && EndsWith(progress->path, g_log.stopAt) ? 1 : 0;
}

// Every file of the tree is longer than one byte, so that each reports.
const std::vector<std::string> kTree = {
    "a.txt",         "b.tmp",           "50%.txt",       "sub\\c.txt",     "sub\\d.tmp",
    "sub\\%s%n.tmp", "sub\\deep\\e.tmp", "sub\\empty\\", "x.tmp\\inside.txt",
};

class WipeTree : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = ProgressLog{};
        MakeFixture();
    }
    void TearDown() override {
        EXPECT_EQ(kt::ListTree(canary_), (std::vector<std::string>{"keep.tmp", "keep.txt"}));
        EXPECT_EQ(kt::ReadFileOrEmpty(canary_ + "\\keep.txt"), "keep.txt");
        EXPECT_EQ(kt::ReadFileOrEmpty(scratch_ / "beside.tmp"), "beside.tmp");
        ::SetCurrentDirectoryA(scratch_.path().c_str());
    }
    void MakeFixture() {
        kt::RemoveTree(tree_);
        ASSERT_TRUE(kt::MakeTree(tree_, kTree));
        // Guarded files are wiped like any other.
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\sub\\c.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\sub\\deep\\e.tmp").c_str(),
                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(kt::MakeTree(canary_, {"keep.txt", "keep.tmp"}));
        ASSERT_TRUE(kt::WriteFileBytes(scratch_ / "beside.tmp", "beside.tmp"));
    }
    // What is left of the tree, canaries apart.
    std::vector<std::string> Left() const { return kt::ListTree(tree_); }

    kt::ScratchFolder scratch_;
    std::string tree_ = scratch_ / "tree";
    std::string canary_ = scratch_ / "canary";
};

std::vector<std::string> Without(std::vector<std::string> entries, const std::vector<std::string>& gone) {
    std::vector<std::string> all;
    for (const std::string& entry : entries) {
        // Folders of the fixture, with the folders above every entry.
        std::string path;
        for (std::size_t i = 0; i < entry.size(); ++i) {
            if (entry[i] == '\\') all.push_back(entry.substr(0, i + 1));
        }
        if (entry.back() != '\\') all.push_back(entry);
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const std::string& e) { return std::find(gone.begin(), gone.end(), e) != gone.end(); }),
              all.end());
    return all;
}

TEST_F(WipeTree, EveryFormOfPath) {
    struct Case {
        std::string pathText;      // relative to the tree's parent folder unless it is a bare pattern
        bool fromTree;         // run with the tree as the current folder
        bool treeRemains;
        std::vector<std::string> gone;
    };
    const std::vector<std::string> all = Without(kTree, {});
    const std::vector<std::string> tmpFiles = {"b.tmp", "sub\\d.tmp", "sub\\%s%n.tmp", "sub\\deep\\e.tmp"};
    const Case cases[] = {
        {"tree", false, false, all},
        {"tree\\*.*", false, true, all},
        {"tree\\*", false, true, all},
        {"tree\\*.tmp", false, true, tmpFiles},        // x.tmp is a folder: passed over, never removed
        {"tree\\a.txt", false, true, {"a.txt"}},
        {"tree\\50%.txt", false, true, {"50%.txt"}},
        {"tree\\sub", false, true, {"sub\\", "sub\\c.txt", "sub\\d.tmp", "sub\\%s%n.tmp", "sub\\deep\\", "sub\\deep\\e.tmp", "sub\\empty\\"}},
        {"tree\\%s*", false, true, {"sub\\%s%n.tmp"}},
        {"tree\\sub\\*.*", false, true, {"sub\\c.txt", "sub\\d.tmp", "sub\\%s%n.tmp", "sub\\deep\\", "sub\\deep\\e.tmp", "sub\\empty\\"}},
        {"*.tmp", true, true, tmpFiles},              // the current folder and below
        {"tree\\missing.txt", false, true, {}},
        {"tree\\missing\\*.*", false, true, {}},
        {"tree/sub/*.tmp", false, true, {"sub\\d.tmp", "sub\\%s%n.tmp", "sub\\deep\\e.tmp"}},
        {"tree/a.txt", false, true, {"a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathText);
        MakeFixture();
        const std::string pathText = c.fromTree ? c.pathText : scratch_ / c.pathText;
        ASSERT_TRUE(::SetCurrentDirectoryA(c.fromTree ? tree_.c_str() : scratch_.path().c_str()));

        EXPECT_EQ(Kestrune2(pathText.c_str(), 1, &Record), 0u);

        ::SetCurrentDirectoryA(scratch_.path().c_str());
        EXPECT_EQ(kt::FolderExists(tree_), c.treeRemains);
        if (c.treeRemains) {
            EXPECT_EQ(Left(), Without(kTree, c.gone));
        }
        EXPECT_EQ(WipeCancelled, 0);
    }
}

TEST_F(WipeTree, FilesBeforeSubfoldersAndEachReported) {
    EXPECT_EQ(Kestrune2(tree_.c_str(), 1, &Record), 0u);
    EXPECT_FALSE(kt::FolderExists(tree_));
    // Each file reports 100 once (all are below 65,537 bytes), with its path.
    std::vector<std::string> reported = g_log.paths;
    EXPECT_EQ(std::count(g_log.percents.begin(), g_log.percents.end(), 100), 8);
    std::vector<std::string> expected;
    for (const std::string& entry : kTree) {
        if (entry.back() != '\\') expected.push_back(tree_ + "\\" + entry);
    }
    std::vector<std::string> sortedReported = reported;
    std::sort(sortedReported.begin(), sortedReported.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedReported, expected);
    // The files of a folder come before those of its subfolders.
    const auto position = [&](const std::string& entry) {
        return std::find(reported.begin(), reported.end(), tree_ + "\\" + entry) - reported.begin();
    };
    EXPECT_LT(position("b.tmp"), position("sub\\c.txt"));
    EXPECT_LT(position("a.txt"), position("x.tmp\\inside.txt"));
    EXPECT_LT(position("sub\\d.tmp"), position("sub\\deep\\e.tmp"));
}

TEST_F(WipeTree, StopAtTheFirstReportKeepsEverything) {
    g_log.stopAtFirst = true;
    EXPECT_EQ(Kestrune2(tree_.c_str(), 1, &Record), 0u);
    EXPECT_EQ(g_log.paths.size(), 1u);
    EXPECT_EQ(Left(), Without(kTree, {}));
    EXPECT_EQ(WipeCancelled, 1);

    // The next run starts afresh.
    g_log.stopAtFirst = false;
    EXPECT_EQ(Kestrune2((tree_ + "\\b.tmp").c_str(), 1, &Record), 0u);
    EXPECT_FALSE(kt::FileExists(tree_ + "\\b.tmp"));
    EXPECT_EQ(WipeCancelled, 0);
}

TEST_F(WipeTree, StopInASubfolderEndsEveryLevel) {
    g_log.stopAt = "\\sub\\d.tmp";
    EXPECT_EQ(Kestrune2(tree_.c_str(), 1, &Record), 0u);
    ASSERT_FALSE(g_log.paths.empty());
    EXPECT_TRUE(EndsWith(g_log.paths.back(), "\\sub\\d.tmp")) << "no report after the stop";
    // The file at which the stop came stays, and so do the folders above it;
    // no file is reported twice.
    const std::vector<std::string> left = Left();
    EXPECT_NE(std::find(left.begin(), left.end(), "sub\\d.tmp"), left.end());
    EXPECT_TRUE(kt::FolderExists(tree_ + "\\sub"));
    std::vector<std::string> paths = g_log.paths;
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
    // Whatever was not reported is still there.
    for (const std::string& entry : kTree) {
        if (entry.back() == '\\') continue;
        const bool reported = std::find(g_log.paths.begin(), g_log.paths.end(), tree_ + "\\" + entry) != g_log.paths.end();
        if (!reported) {
            EXPECT_TRUE(kt::FileExists(tree_ + "\\" + entry)) << entry;
        }
    }
}

TEST_F(WipeTree, AbsentEmptyAndOverlongPathsDoNothing) {
    const std::string overlong = scratch_ / std::string(300, 'x');
    EXPECT_EQ(Kestrune2(nullptr, 1, &Record), 0u);
    EXPECT_EQ(Kestrune2("", 1, &Record), 0u);
    EXPECT_EQ(Kestrune2(overlong.c_str(), 1, &Record), 0u);
    EXPECT_TRUE(g_log.paths.empty());
    EXPECT_EQ(Left(), Without(kTree, {}));
}

TEST_F(WipeTree, MissingPathIsTraced) {
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    const std::string missing = tree_ + "\\100% missing %s.txt";
    EXPECT_EQ(Kestrune2(missing.c_str(), 1, &Record), 0u);
    EXPECT_EQ(capture.Messages(::GetCurrentProcessId()), (std::vector<std::string>{"FindFirstFile failed", missing}));
}

TEST_F(WipeTree, FoundFilesAreTraced) {
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    const std::string file = tree_ + "\\50%.txt";
    EXPECT_EQ(Kestrune2(file.c_str(), 0, nullptr), 0u);
    const std::vector<std::string> lines = capture.Messages(::GetCurrentProcessId());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Founding File:");
    EXPECT_EQ(lines[1], file);
    EXPECT_EQ(lines[2], "SecureDelete IN: " + file);
    EXPECT_FALSE(kt::FileExists(file));
}

TEST_F(WipeTree, NoPassesRenamesAndDeletesOnly) {
    EXPECT_EQ(Kestrune2((tree_ + "\\*.*").c_str(), 0, &Record), 0u);
    EXPECT_TRUE(Left().empty());
    EXPECT_EQ(WipePasses, 0u);
}

TEST_F(WipeTree, NegativePassCountsAreRefusedAndNothingIsWiped) {
    // Empty files, which any count wipes at once: on a refusal they stay.
    const std::string empties = scratch_ / "empties";
    ASSERT_TRUE(kt::MakeTree(empties, {"a.bin", "sub\\b.bin"}));
    for (const char* file : {"a.bin", "sub\\b.bin"}) ASSERT_TRUE(kt::WriteFileBytes(empties + "\\" + file, ""));
    const std::string file = empties + "\\a.bin";
    WipePasses = 5;
    for (const int passes : {-1, -2, -7, INT_MIN}) {
        SCOPED_TRACE(passes);
        kt::DebugOutputCapture capture;
        ASSERT_TRUE(capture.ok());
        EXPECT_CODE(Kestrune2(file.c_str(), passes, &Record), 0x0287A002u);
        EXPECT_CODE(Kestrune2(empties.c_str(), passes, &Record), 0x0287A002u);
        const std::string line = "Kestrune2 passes below 0 refused: " + std::to_string(passes);
        EXPECT_EQ(capture.Messages(::GetCurrentProcessId()), (std::vector<std::string>{line, line}));
        EXPECT_EQ(kt::ListTree(empties), (std::vector<std::string>{"a.bin", "sub\\", "sub\\b.bin"}));
        EXPECT_EQ(WipePasses, 5u);  // the engine's state is not touched
    }
    // The path is looked at first: an absent one still does nothing and gives 0.
    EXPECT_CODE(Kestrune2(nullptr, -1, &Record), 0u);
    // The largest count is a count (the empty files need no round).
    EXPECT_CODE(Kestrune2(empties.c_str(), INT_MAX, &Record), 0u);
    EXPECT_FALSE(kt::FolderExists(empties));
    EXPECT_TRUE(g_log.paths.empty());
}

TEST_F(WipeTree, LinksAreNeverFollowed) {
    // A folder link and a file link into the canary folder.
    ASSERT_TRUE(kt::MakeDirectoryLink(tree_ + "\\sub\\dirlink", canary_));
    ASSERT_TRUE(kt::StartUnix({"/bin/ln", "-s", kt::UnixPath(canary_ + "\\keep.tmp"),
                               kt::UnixPath(tree_) + "/filelink.tmp"}));
    ASSERT_TRUE(kt::WaitUntil([&] { return kt::FileExists(tree_ + "\\filelink.tmp"); }));
    const struct {
        const char* pathText;
    } cases[] = {{"\\*.tmp"}, {"\\*.*"}, {""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pathText);
        // The file link stays: the result says a file was left.
        EXPECT_EQ(Kestrune2((tree_ + c.pathText).c_str(), 1, &Record), kKestrune2FilesLeft);
        EXPECT_EQ(kt::ReadFileOrEmpty(canary_ + "\\keep.tmp"), "keep.tmp");
    }
    // Wine can remove neither link without touching its target: both stay,
    // and with them the folders that hold them. Everything else is gone.
    EXPECT_EQ(Left(), (std::vector<std::string>{"filelink.tmp", "sub\\", "sub\\dirlink\\"}));
}

// While g_attributesLocked is set no file's attributes can be changed, as
// for a read-only file that a medium or a policy keeps so.
using SetInformationFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
SetInformationFn g_realSetInformation = nullptr;
bool g_attributesLocked = false;

BOOL WINAPI RefuseAttributeChange(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size) {
    if (g_attributesLocked && kind == FileBasicInfo) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return g_realSetInformation(file, kind, information, size);
}

TEST_F(WipeTree, AFileThatCannotBeWipedStaysWithItsFolders) {
    enum class Fault {
        kHeldUnshared,
        kWrittenWithoutDeleteSharing,
        kReadWithoutDeleteSharing,
        kHeldWithoutWriteSharing,
        kReadOnlyLocked,
    };
    struct Case {
        const char* label;
        Fault fault;
        std::vector<std::string> faulty;  // the files the fault concerns
        std::vector<std::string> left;    // what is left below the tree, which stays
        bool bytesKept;                   // the faulty files were not even overwritten
    };
    const Case cases[] = {
        {"held open without sharing", Fault::kHeldUnshared, {"sub\\d.tmp"}, {"sub\\", "sub\\d.tmp"}, true},
        // Another program writes to it: nobody may write while it is
        // overwritten, so it is not; it keeps its name and its folder.
        {"held open for writing without delete sharing", Fault::kWrittenWithoutDeleteSharing, {"sub\\d.tmp"},
         {"sub\\", "sub\\d.tmp"}, true},
        // Read elsewhere: overwritten, but neither renamed nor deleted.
        {"held open for reading without delete sharing", Fault::kReadWithoutDeleteSharing, {"sub\\d.tmp"},
         {"sub\\", "sub\\d.tmp"}, false},
        // Not overwritten, yet it could be deleted: removing its folder
        // would take the name and leave the data on the disk.
        {"held open sharing deletion, not writing", Fault::kHeldWithoutWriteSharing, {"sub\\d.tmp"},
         {"sub\\", "sub\\d.tmp"}, true},
        // Windows does not open such a file for writing; Wine run by root
        // does and overwrites it, then the deletion fails: the file gets its
        // name back.
        {"read-only, the attribute cannot be changed", Fault::kReadOnlyLocked, {"a.txt", "sub\\deep\\e.tmp"},
         {"a.txt", "sub\\", "sub\\deep\\", "sub\\deep\\e.tmp"}, false},
    };
    hooks::ImportHook hook("kernel32.dll", "SetFileInformationByHandle",
                           reinterpret_cast<void*>(&RefuseAttributeChange));
    ASSERT_TRUE(hook.ok());
    g_realSetInformation = reinterpret_cast<SetInformationFn>(hook.original());
    for (const Case& c : cases) {
        for (const char* form : {"", "\\*.*"}) {
            SCOPED_TRACE(std::string(c.label) + ", tree" + form);
            MakeFixture();
            g_log = ProgressLog{};
            {
                std::vector<std::unique_ptr<kt::OpenFileHold>> holds;
                if (c.fault != Fault::kReadOnlyLocked) {
                    const DWORD share = c.fault == Fault::kHeldUnshared               ? 0
                                        : c.fault == Fault::kHeldWithoutWriteSharing ? FILE_SHARE_READ | FILE_SHARE_DELETE
                                                                                     : FILE_SHARE_READ | FILE_SHARE_WRITE;
                    const DWORD access =
                        c.fault == Fault::kReadWithoutDeleteSharing ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
                    for (const std::string& file : c.faulty) {
                        holds.push_back(std::make_unique<kt::OpenFileHold>(tree_ + "\\" + file, share, access));
                        ASSERT_TRUE(holds.back()->ok()) << file;
                    }
                }
                g_attributesLocked = c.fault == Fault::kReadOnlyLocked;
                const ResultCode result = Kestrune2((tree_ + form).c_str(), 1, &Record);
                g_attributesLocked = false;
                EXPECT_EQ(result, kKestrune2FilesLeft);
            }
            EXPECT_TRUE(kt::FolderExists(tree_));
            EXPECT_EQ(Left(), c.left);
            for (const std::string& file : c.faulty) {
                if (c.bytesKept) {
                    EXPECT_EQ(kt::ReadFileOrEmpty(tree_ + "\\" + file), file);
                }
                if (c.fault == Fault::kReadOnlyLocked) {
                    EXPECT_NE(kt::Attributes(tree_ + "\\" + file) & FILE_ATTRIBUTE_READONLY, 0u) << file;
                }
            }
            EXPECT_EQ(WipeCancelled, 0);
        }
    }
}

TEST_F(WipeTree, PathsBeyond259CharactersAreSkipped) {
    // A file whose path is too long for the walk, made through Linux.
    const std::string deepName(170, 'd');
    const std::string deep = tree_ + "\\sub\\" + deepName;
    ASSERT_LT(deep.size() + 10, 259u);
    ASSERT_GT(deep.size() + 1 + 80, 259u);
    ASSERT_TRUE(kt::MakeFolders(deep));
    const std::string longName(80, 'L');
    ASSERT_TRUE(kt::StartUnix({"/bin/cp", kt::UnixPath(tree_ + "\\a.txt"), kt::UnixPath(deep) + "/" + longName}));
    ASSERT_TRUE(kt::WaitUntil([&] {
        const std::vector<std::string> names = kt::ListFolder(deep);
        return std::find(names.begin(), names.end(), longName) != names.end();
    }));
    ASSERT_TRUE(kt::WriteFileBytes(deep + "\\short.txt", "short"));

    EXPECT_EQ(Kestrune2(tree_.c_str(), 1, &Record), 0u);

    // The reachable files are wiped; the one beyond the limit is never
    // reported (its folder may then go through the shell's delete).
    for (const std::string& path : g_log.paths) EXPECT_LE(path.size(), 259u);
    EXPECT_NE(std::find(g_log.paths.begin(), g_log.paths.end(), deep + "\\short.txt"), g_log.paths.end());
    EXPECT_FALSE(kt::FileExists(tree_ + "\\a.txt"));
    EXPECT_FALSE(kt::FileExists(deep + "\\short.txt"));
}

}  // namespace
}  // namespace kestrune::wipe
