// Kestrune2 on fixture trees: every form of path it takes, with canaries
// beside the tree that must survive.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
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

// ---- What becomes of the folders' names, seen through the system calls ----

struct NameLog {
    struct Rename {
        std::string folder;   // the folder the new name is given in
        std::string name;     // the new name
        bool ofFolder;        // what is renamed is a folder
        std::uint64_t index;  // the file index of what is renamed
        std::vector<std::string> listing;  // what that folder lists at that moment
    };
    std::vector<Rename> renames;
    std::vector<std::string> flushedFolders;  // in the order of the flushes
    std::vector<std::size_t> flushedAt;       // how many renames came before each
    bool refuseFolderRemoval = false;
    std::string refuseSecondOf;               // the deletion of the second file renamed to this fails
    std::uint64_t firstIndex = 0, secondIndex = 0;
};
NameLog g_names;

using NtSetInformationFileFn = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
using GetProcFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
using FlushFn = BOOL(WINAPI*)(HANDLE);
using hooks::FinalPathOf;
using hooks::RenameInformation;
NtSetInformationFileFn g_realNtSetInformation = nullptr;
GetProcFn g_realGetProc = nullptr;
FlushFn g_realFlush = nullptr;

bool IsFolderHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::uint64_t IndexOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) return 0;
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// A name the renames give: one capital letter in every place but the dots.
bool IsObscured(const std::string& name) {
    const std::size_t letter = name.find_first_not_of('.');
    return letter != std::string::npos && name[letter] >= 'A' && name[letter] <= 'Z' &&
           name.find_first_not_of(std::string(".") + name[letter]) == std::string::npos;
}

LONG WINAPI RecordRename(HANDLE file, void* status, void* information, ULONG size, int kind) {
    if (kind == 10) {
        const auto* rename = static_cast<const RenameInformation*>(information);
        char name[600] = {};
        ::WideCharToMultiByte(CP_ACP, 0, rename->fileName, static_cast<int>(rename->fileNameLength / sizeof(WCHAR)),
                              name, sizeof name - 1, nullptr, nullptr);
        const std::string folder = FinalPathOf(rename->rootDirectory);
        const std::uint64_t index = IndexOf(file);
        g_names.renames.push_back({folder, name, IsFolderHandle(file), index, kt::ListFolder(folder)});
        if (!g_names.refuseSecondOf.empty() && name == g_names.refuseSecondOf) {
            if (g_names.firstIndex == 0) g_names.firstIndex = index;
            if (index != g_names.firstIndex && g_names.secondIndex == 0) g_names.secondIndex = index;
        }
    }
    return g_realNtSetInformation(file, status, information, size, kind);
}

// The library looks the native rename up once per process: this hook is in
// place before its first rename.
FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name) {
    FARPROC found = g_realGetProc(module, name);
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && std::strcmp(name, "NtSetInformationFile") == 0) {
        g_realNtSetInformation = reinterpret_cast<NtSetInformationFileFn>(reinterpret_cast<void*>(found));
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordRename));
    }
    return found;
}

BOOL WINAPI RecordFlush(HANDLE file) {
    if (IsFolderHandle(file)) {
        g_names.flushedFolders.push_back(FinalPathOf(file));
        g_names.flushedAt.push_back(g_names.renames.size());
    }
    return g_realFlush(file);
}

BOOL WINAPI MaybeRefuseFolderRemoval(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size) {
    if (kind == FileDispositionInfo &&
        ((g_names.refuseFolderRemoval && IsFolderHandle(file)) ||
         (g_names.secondIndex != 0 && IndexOf(file) == g_names.secondIndex))) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return g_realSetInformation(file, kind, information, size);
}

class FolderNames : public WipeTree {
protected:
    void SetUp() override {
        WipeTree::SetUp();
        g_names = NameLog{};
        ASSERT_TRUE(getProc_.ok() && flush_.ok() && byHandle_.ok());
        g_realGetProc = reinterpret_cast<GetProcFn>(getProc_.original());
        g_realFlush = reinterpret_cast<FlushFn>(flush_.original());
        g_realSetInformation = reinterpret_cast<SetInformationFn>(byHandle_.original());
    }

    // The folders of the fixture, each with the entries it holds before a wipe.
    std::vector<std::pair<std::string, std::size_t>> FolderSizes() const {
        std::vector<std::pair<std::string, std::size_t>> sizes;
        for (const std::string& folder : {tree_, tree_ + "\\sub", tree_ + "\\sub\\deep", tree_ + "\\sub\\empty",
                                          tree_ + "\\x.tmp"}) {
            sizes.emplace_back(folder, kt::ListFolder(folder).size());
        }
        return sizes;
    }

    // The renames of folders, as "folder\new name".
    static std::vector<std::string> FolderRenames() {
        std::vector<std::string> renames;
        for (const NameLog::Rename& rename : g_names.renames) {
            if (rename.ofFolder) renames.push_back(rename.folder + "\\" + rename.name);
        }
        return renames;
    }

    hooks::ImportHook getProc_{"kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&HookGetProcAddress)};
    hooks::ImportHook flush_{"kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&RecordFlush)};
    hooks::ImportHook byHandle_{"kernel32.dll", "SetFileInformationByHandle",
                                reinterpret_cast<void*>(&MaybeRefuseFolderRemoval)};
};

// The names a folder passes through: one letter in every place but the dots.
std::vector<std::string> ThroughTheLetters(const std::string& parent, const std::string& name) {
    std::vector<std::string> names;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string renamed = name;
        for (char& c : renamed) {
            if (c != '.') c = letter;
        }
        names.push_back(parent + "\\" + renamed);
    }
    return names;
}

TEST_F(FolderNames, RemovedFoldersAreRenamedThroughTheLettersOnceEmpty) {
    struct Case {
        std::string pathText;         // below the tree
        std::string held;             // held open without delete sharing ("" none)
        std::string stopAt;           // where the callback stops ("" never)
        std::vector<std::string> renamed;  // the folders renamed and removed, below the scratch folder
    };
    const Case cases[] = {
        {"", "", "", {"tree\\sub\\deep", "tree\\sub\\empty", "tree\\sub", "tree\\x.tmp", "tree"}},
        // The named folder stays, and keeps its name.
        {"\\*.*", "", "", {"tree\\sub\\deep", "tree\\sub\\empty", "tree\\sub", "tree\\x.tmp"}},
        {"\\*.tmp", "", "", {}},
        // A file left keeps its folders, under their names; the empty ones go.
        {"", "sub\\d.tmp", "", {"tree\\sub\\deep", "tree\\sub\\empty", "tree\\x.tmp"}},
        // So does a folder held open by another program without delete sharing.
        {"", "sub\\empty", "", {"tree\\sub\\deep", "tree\\x.tmp"}},
        // A stop keeps every folder still holding something.
        {"", "", "\\sub\\d.tmp", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tree" + c.pathText + (c.held.empty() ? "" : ", held " + c.held) +
                     (c.stopAt.empty() ? "" : ", stopped at " + c.stopAt));
        MakeFixture();
        g_log = ProgressLog{};
        g_log.stopAt = c.stopAt;
        g_names = NameLog{};
        const std::vector<std::pair<std::string, std::size_t>> sizes = FolderSizes();
        {
            std::unique_ptr<kt::OpenFileHold> hold;
            if (!c.held.empty()) {
                hold = std::make_unique<kt::OpenFileHold>(tree_ + "\\" + c.held, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                          GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS);
                ASSERT_TRUE(hold->ok());
            }
            (void)Kestrune2((tree_ + c.pathText).c_str(), 1, &Record);
        }
        std::vector<std::string> renamed = c.renamed;
        // Where the stop comes, x.tmp may already be gone: it goes renamed.
        const std::string inside = tree_ + "\\x.tmp\\inside.txt";
        if (!c.stopAt.empty() && std::find(g_log.paths.begin(), g_log.paths.end(), inside) != g_log.paths.end()) {
            renamed.push_back("tree\\x.tmp");
        }

        const std::vector<std::string> folderRenames = FolderRenames();
        EXPECT_EQ(folderRenames.size(), 26 * renamed.size());
        for (const std::string& folder : renamed) {
            SCOPED_TRACE(folder);
            const std::string full = scratch_ / folder;
            const std::size_t cut = full.rfind('\\');
            const std::vector<std::string> expected = ThroughTheLetters(full.substr(0, cut), full.substr(cut + 1));
            // Its 26 names one after the other, within its parent.
            const auto first = std::find(folderRenames.begin(), folderRenames.end(), expected.front());
            ASSERT_NE(first, folderRenames.end());
            ASSERT_GE(folderRenames.end() - first, 26);
            EXPECT_EQ(std::vector<std::string>(first, first + 26), expected);
            EXPECT_FALSE(kt::FolderExists(full));
            // Once empty: after every rename in it, and after its emptied
            // entries were written out.
            std::size_t firstRename = 0;
            for (; firstRename < g_names.renames.size(); ++firstRename) {
                const NameLog::Rename& rename = g_names.renames[firstRename];
                if (rename.ofFolder && rename.folder + "\\" + rename.name == expected.front()) break;
            }
            for (std::size_t i = firstRename; i < g_names.renames.size(); ++i) {
                EXPECT_NE(g_names.renames[i].folder, full) << "a rename in the folder after its own";
            }
            const auto flushed = std::find(g_names.flushedFolders.begin(), g_names.flushedFolders.end(), full);
            ASSERT_NE(flushed, g_names.flushedFolders.end());
            EXPECT_LE(g_names.flushedAt[flushed - g_names.flushedFolders.begin()], firstRename);
        }
        // The folders that stay have their names.
        for (const auto& [folder, size] : sizes) {
            const bool gone = std::find(renamed.begin(), renamed.end(), folder.substr(scratch_.path().size() + 1)) !=
                              renamed.end();
            EXPECT_EQ(kt::FolderExists(folder), !gone) << folder;
        }
    }
}

TEST_F(FolderNames, EveryNameOfAFolderIsObscuredBeforeAnyOfItGoes) {
    // Folders that hold a name NTFS sorts after the runs of one letter
    // ("~" of an editor's lock file, "_"): names of different
    // shapes and of one shape (which pass through the same names, so that
    // one waits for the other to go on), files and folders among them.
    const std::string names = scratch_ / "names";
    ASSERT_TRUE(kt::MakeTree(names, {"one.txt", "three.txt", "~$seventeen.doc", "inner\\x.bin", "same\\a1.txt",
                                     "same\\b2.txt", "same\\c3.txt", "same\\d4.txt\\", "same\\_e5.txt"}));
    const std::size_t whole = kt::ListFolder(names).size();
    const std::size_t wholeSame = kt::ListFolder(names + "\\same").size();
    EXPECT_EQ(Kestrune2(names.c_str(), 1, &Record), 0u);
    EXPECT_FALSE(kt::FolderExists(names));

    // Nothing leaves a folder while an original name is still in it.
    std::map<std::uint64_t, std::vector<std::string>> byFile;  // each one's names, in order
    for (const NameLog::Rename& rename : g_names.renames) {
        const std::size_t size = rename.folder == names ? whole : rename.folder == names + "\\same" ? wholeSame : 0;
        if (size == 0) continue;
        byFile[rename.index].push_back(rename.name);
        if (rename.listing.size() == size) continue;
        for (const std::string& name : rename.listing) {
            EXPECT_TRUE(IsObscured(name)) << name << " still there while " << rename.folder << " lost an entry";
        }
    }
    // Each one through all 26 names of its shape, in order.
    EXPECT_EQ(byFile.size(), whole + wholeSame);
    std::size_t ofTheShape = 0;
    for (const auto& [index, passed] : byFile) {
        ASSERT_EQ(passed.size(), 26u);
        std::vector<std::string> expected;
        for (const std::string& path : ThroughTheLetters("", passed.front())) expected.push_back(path.substr(1));
        EXPECT_EQ(passed, expected);
        if (passed.front() == "AA.AAA") ++ofTheShape;
    }
    EXPECT_EQ(ofTheShape, 4u);
}

TEST_F(FolderNames, AFileThatWaitedAndCannotGoStaysUnderItsName) {
    // Of two files of one shape in a folder that holds a name sorting after
    // the runs, the second waits for the first to go; its deletion fails.
    const std::string same = scratch_ / "same";
    ASSERT_TRUE(kt::MakeTree(same, {"a1.txt", "b2.txt", "_c3.txt"}));
    g_names.refuseSecondOf = "AA.AAA";

    EXPECT_EQ(Kestrune2(same.c_str(), 1, &Record), kKestrune2FilesLeft);
    const std::vector<std::string> left = kt::ListFolder(same);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0] == "a1.txt" || left[0] == "b2.txt") << left[0];
    // Through all 26 names, then its own again.
    std::vector<std::string> passed;
    for (const NameLog::Rename& rename : g_names.renames) {
        if (rename.index == g_names.secondIndex) passed.push_back(same + "\\" + rename.name);
    }
    std::vector<std::string> expected = ThroughTheLetters(same, left[0]);
    expected.push_back(same + "\\" + left[0]);
    EXPECT_EQ(passed, expected);
}

TEST_F(FolderNames, AFolderThatCannotGoGetsItsNameBack) {
    g_names.refuseFolderRemoval = true;
    EXPECT_EQ(Kestrune2(tree_.c_str(), 1, &Record), 0u);
    // Every file is gone; every folder stays under its own name. Only the
    // empty ones were renamed: the others never were empty.
    EXPECT_EQ(Left(), (std::vector<std::string>{"sub\\", "sub\\deep\\", "sub\\empty\\", "x.tmp\\"}));
    const std::vector<std::string> folderRenames = FolderRenames();
    EXPECT_EQ(folderRenames.size(), 3u * 27u);
    for (const std::string& folder : {tree_ + "\\sub\\deep", tree_ + "\\sub\\empty", tree_ + "\\x.tmp"}) {
        SCOPED_TRACE(folder);
        const std::size_t cut = folder.rfind('\\');
        std::vector<std::string> expected = ThroughTheLetters(folder.substr(0, cut), folder.substr(cut + 1));
        expected.push_back(folder);
        const auto first = std::find(folderRenames.begin(), folderRenames.end(), expected.front());
        ASSERT_GE(folderRenames.end() - first, 27);
        EXPECT_EQ(std::vector<std::string>(first, first + 27), expected);
        // Once only.
        EXPECT_EQ(std::count(folderRenames.begin(), folderRenames.end(), expected.front()), 1);
    }
}

TEST_F(WipeTree, RemovingAFolderAddsNoTraceLine) {
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    const std::string folder = tree_ + "\\x.tmp";
    EXPECT_EQ(Kestrune2(folder.c_str(), 0, nullptr), 0u);
    EXPECT_FALSE(kt::FolderExists(folder));
    const std::string file = folder + "\\inside.txt";
    EXPECT_EQ(capture.Messages(::GetCurrentProcessId()),
              (std::vector<std::string>{"Founding File:", folder, "Founding File:", file, "SecureDelete IN: " + file,
                                        "SecureDelete 1", "SecureDelete 2", "SecureDelete 3", "SecureDelete 4"}));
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
