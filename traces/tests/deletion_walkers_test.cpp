// The two deletion walkers on fixture trees, with canaries beside them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "tests/support/wide_files.h"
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
    bool terminated = true;  // every path ended by a NUL within its 260 bytes
};
CallbackLog g_log;

unsigned int KESTRUNE_CALL Record(ScanItem item) {
    const std::size_t length = strnlen(item.path, sizeof item.path);
    if (length == sizeof item.path) g_log.terminated = false;
    const std::string path(item.path, length);
    g_log.paths.push_back(path);
    g_log.sizes.push_back(static_cast<std::size_t>(item.size));
    if (item.name[0] != '\0') g_log.nameEmpty = false;
    if (!g_log.stopAt.empty() && path.size() >= g_log.stopAt.size() &&
        path.compare(path.size() - g_log.stopAt.size(), g_log.stopAt.size(), g_log.stopAt) == 0) {
        return g_log.stopValue;
    }
    return 0;
}

// Both walkers behind one form: the folder as the library takes it and the
// name pattern of its top level. The deleting one reports to Record.
struct Walker {
    const char* label;
    std::uint32_t (*walk)(const std::wstring& folder, std::wstring_view names);
    bool reports;
};
const Walker kWalkers[] = {
    {"DeleteByPattern", [](const std::wstring& f, std::wstring_view n) { return DeleteByPattern(f, n, &Record); },
     true},
    {"EraseFolderTree", [](const std::wstring& f, std::wstring_view n) { return EraseFolderTree(f, n); }, false},
};

// The host's view of a library path: no extended prefix, the code page's
// characters, "?" for the others.
std::string HostView(const std::wstring& libraryPath) { return kt::Narrow(kt::ShownPath(libraryPath)); }

// A path the host's 260-byte buffer holds: the whole text when it fits,
// else its start of 259 bytes (258 where a double-byte character would be
// split).
bool IsHostCutOf(const std::string& reported, const std::string& full) {
    if (full.size() <= 259) return reported == full;
    return reported.size() <= 259 && reported.size() >= 258 && full.compare(0, reported.size(), reported) == 0;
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
        kt::RemoveTreeW(Folder());  // names and depths the ANSI clean-up cannot reach
    }
    std::wstring Folder() const { return kt::LibraryPath(tree_); }

    kt::ScratchFolder scratch_;
    std::string tree_ = scratch_ / "tree";
    std::string canary_ = scratch_ / "canary";
};

TEST_F(DeletionWalkers, DeleteEverythingBelowAndKeepTheTop) {
    EXPECT_EQ(DeleteByPattern(Folder(), L"*.*", nullptr), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
    EXPECT_TRUE(kt::FolderExists(tree_));
}

TEST_F(DeletionWalkers, EraseEverythingBelowAndKeepTheTop) {
    EXPECT_EQ(EraseFolderTree(Folder(), L"*.*"), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
    EXPECT_TRUE(kt::FolderExists(tree_));
}

TEST_F(DeletionWalkers, NarrowPatternAppliesToTheTopLevelOnly) {
    for (const Walker& w : kWalkers) {
        SCOPED_TRACE(w.label);
        SetUp();
        EXPECT_EQ(w.walk(Folder(), L"*.tmp"), 1u);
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
    EXPECT_EQ(DeleteByPattern(Folder(), L"*.*", nullptr), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
    ASSERT_TRUE(kt::MakeTree(tree_, {"r.txt"}));
    ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\r.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(EraseFolderTree(Folder(), L"*.*"), 1u);
    EXPECT_TRUE(kt::ListTree(tree_).empty());
}

TEST_F(DeletionWalkers, CallbackSeesEveryFileBeforeItGoes) {
    EXPECT_EQ(DeleteByPattern(Folder(), L"*.*", &Record), 1u);
    std::vector<std::string> seen = g_log.paths;
    std::sort(seen.begin(), seen.end());
    // Full paths as the host writes them, without the extended prefix.
    EXPECT_EQ(seen, (std::vector<std::string>{tree_ + "\\a.txt", tree_ + "\\b.tmp", tree_ + "\\sub\\c.txt",
                                              tree_ + "\\sub\\deep\\d.tmp", tree_ + "\\x.tmp\\inside.txt"}));
    EXPECT_TRUE(g_log.nameEmpty);
    EXPECT_TRUE(g_log.terminated);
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
        const std::uint32_t result = DeleteByPattern(Folder(), L"*.*", &Record);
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
    EXPECT_EQ(DeleteByPattern(Folder(), L"*.*", &Record), 1u);
    EXPECT_TRUE(g_log.paths.empty());
    EXPECT_EQ(EraseFolderTree(Folder(), L"*.*"), 1u);
    ASSERT_TRUE(kt::MakeTree(tree_, {"stays.txt", "sub\\stays.txt"}));

    // A search that cannot start gives its Win32 error and touches nothing.
    // Expected 0: any failure (neither 1 nor 0) the platform names.
    struct Case {
        const char* label;
        std::wstring folder;
        std::wstring names;
        std::uint32_t error;
    };
    const Case cases[] = {
        {"missing folder", kt::LibraryPath(scratch_ / "absent"), L"*.*", ERROR_PATH_NOT_FOUND},
        {"missing folder, long", kt::LibraryPath(scratch_ / std::string(300, 'p')), L"*.*", ERROR_PATH_NOT_FOUND},
        {"nothing matches", Folder(), L"*.none", ERROR_FILE_NOT_FOUND},
        {"no folder", L"", L"*.*", ERROR_INVALID_PARAMETER},
        {"name pattern past any name's length", Folder(), std::wstring(300, L'p'), 0},
    };
    for (const Case& c : cases) {
        for (const Walker& w : kWalkers) {
            SCOPED_TRACE(std::string(c.label) + " " + w.label);
            g_log = CallbackLog{};
            const std::uint32_t result = w.walk(c.folder, c.names);
            if (c.error != 0) {
                EXPECT_EQ(result, c.error);
            } else {
                EXPECT_NE(result, 1u);
                EXPECT_NE(result, 0u);
            }
            EXPECT_TRUE(g_log.paths.empty());
            EXPECT_EQ(kt::ListTree(tree_), (std::vector<std::string>{"stays.txt", "sub\\", "sub\\stays.txt"}));
        }
    }
}

TEST_F(DeletionWalkers, FileInUseIsPassedOverAndTraced) {
    kt::DebugOutputCapture debug;
    ASSERT_TRUE(debug.ok());
    {
        kt::OpenFileHold hold(tree_ + "\\sub\\c.txt", 0);
        ASSERT_TRUE(hold.ok());
        EXPECT_EQ(DeleteByPattern(Folder(), L"*.*", nullptr), 1u);
    }
    EXPECT_EQ(kt::ListTree(tree_), (std::vector<std::string>{"sub\\", "sub\\c.txt"}));
    Sleep(100);
    const std::vector<std::string> lines = debug.Messages(::GetCurrentProcessId());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DeleteFile Failed!"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RemoveDirectory Failed!"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SHFileOperation Dir Failed!"), lines.end());

    {
        kt::OpenFileHold hold(tree_ + "\\sub\\c.txt", 0);
        EXPECT_EQ(EraseFolderTree(Folder(), L"*.*"), 1u);
    }
    EXPECT_EQ(kt::ListTree(tree_), (std::vector<std::string>{"sub\\", "sub\\c.txt"}));
}

TEST_F(DeletionWalkers, LinksAreNeverFollowed) {
    int round = 0;
    for (const Walker& w : kWalkers) {
        SCOPED_TRACE(w.label);
        const std::string tree = scratch_ / ("round" + std::to_string(round++));
        ASSERT_TRUE(kt::MakeTree(tree, {"a.txt", "sub\\b.txt"}));
        ASSERT_TRUE(kt::MakeDirectoryLink(tree + "\\sub\\link", canary_));
        ASSERT_TRUE(kt::MakeDirectoryLink(tree + "\\toplink", canary_));
        ASSERT_NE(kt::Attributes(tree + "\\toplink") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
        g_log = CallbackLog{};
        EXPECT_EQ(w.walk(kt::LibraryPath(tree), L"*.*"), 1u);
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

// Names no ANSI walk could reach or spell: other scripts, a character beyond
// the basic plane, and look-alikes of "\" and ".." ("..." is among the
// trailing dots below). As folders at the top
// of the tree, the last two would name the canary beside it if a look-alike
// were taken for a separator.
const wchar_t* const kUnusualNames[] = {
    L"\u6587\u4EF6.txt",                                // CJK
    L"\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF.tmp",       // Greek
    L"\xD83D\xDE00" L".dat",                            // emoji, a surrogate pair
    L"a\uFF3Cb.txt",                                    // fullwidth reverse solidus
    L"\uFF0E\uFF0E",                                    // fullwidth full stops
    L"\u2025",                                          // two dot leader
    L"X\uFF3C..\uFF3C..\uFF3Ccanary",
    L"..\uFF3Ccanary",
};

TEST_F(DeletionWalkers, NamesOfAnyScriptAreDeletedAndShownWithoutLookAlikes) {
    const std::size_t treeSeparators = std::count(tree_.begin(), tree_.end(), '\\');
    for (const Walker& w : kWalkers) {
        SCOPED_TRACE(w.label);
        kt::RemoveTreeW(Folder());
        SetUp();
        // Each name as a folder at the top holding a file, and as a file.
        std::vector<std::wstring> files;
        for (const wchar_t* name : kUnusualNames) {
            const std::wstring folder = Folder() + L"\\" + name;
            ASSERT_TRUE(kt::MakeFoldersW(folder)) << kt::Narrow(name);
            files.push_back(folder + L"\\inside.txt");
            files.push_back(Folder() + L"\\files\\" + name);
        }
        ASSERT_TRUE(kt::MakeFoldersW(Folder() + L"\\files"));
        for (const std::wstring& file : files) ASSERT_TRUE(kt::WriteFileW(file, "x")) << HostView(file);
        // The fixture's nine entries, "files\", and three for each name.
        ASSERT_EQ(kt::ListTreeW(Folder()).size(), 10 + 3 * std::size(kUnusualNames));

        g_log = CallbackLog{};
        EXPECT_EQ(w.walk(Folder(), L"*.*"), 1u);
        EXPECT_EQ(kt::ListTreeW(Folder()), std::vector<std::wstring>{});
        if (!w.reports) continue;

        EXPECT_TRUE(g_log.terminated);
        for (const std::wstring& file : files) {
            const std::string shown = HostView(file);
            SCOPED_TRACE(shown);
            EXPECT_EQ(std::count(g_log.paths.begin(), g_log.paths.end(), shown), 1);
            // Only the real separators are backslashes: no look-alike became one.
            EXPECT_EQ(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\\')), treeSeparators + 2);
            // "?" stands where the code page lacks a character, and only there.
            const std::wstring relative = file.substr(Folder().size());
            EXPECT_EQ(shown.find('?') != std::string::npos, kt::Wide(kt::Narrow(relative)) != relative);
        }
    }
}

TEST_F(DeletionWalkers, PathsBeyondTheHostBufferAreReachedAndShownCut) {
    // Files whose full paths pass the host's 259 characters a little, then
    // 300 by far, one of them with names the code page lacks. The far ones
    // lie on branches of their own, so that their cut paths differ.
    std::wstring shallow = Folder();
    while (kt::ShownPath(shallow).size() < 240) shallow += L"\\folder_of_twenty__";
    const std::wstring justPast = shallow + L"\\" + std::wstring(259 - kt::ShownPath(shallow).size() - 1 + 5, L'n');
    std::wstring plain = Folder() + L"\\plain";
    while (kt::ShownPath(plain).size() < 320) plain += L"\\folder_of_twenty__";
    std::wstring script = Folder() + L"\\script";
    while (kt::ShownPath(script).size() < 320) script += L"\\\u03B2\u03B1\u03B8\u03CD_\u6DF1\u3044";
    const std::vector<std::wstring> files = {justPast, plain + L"\\short",
                                             script + L"\\\xD83D\xDE00\uFF3C..\uFF3C" L"far.txt"};
    ASSERT_GT(kt::ShownPath(files[1]).size(), 300u);
    ASSERT_GT(kt::ShownPath(files[2]).size(), 300u);

    for (const Walker& w : kWalkers) {
        SCOPED_TRACE(w.label);
        for (const std::wstring& folder : {shallow, plain, script}) ASSERT_TRUE(kt::MakeFoldersW(folder));
        for (const std::wstring& file : files) ASSERT_TRUE(kt::WriteFileW(file, "deep")) << HostView(file);
        g_log = CallbackLog{};
        EXPECT_EQ(w.walk(Folder(), L"*.*"), 1u);
        EXPECT_EQ(kt::ListTreeW(Folder()), std::vector<std::wstring>{});
        if (!w.reports) continue;

        // Each file is reported once, its path cut to the host's buffer and
        // ended inside it.
        EXPECT_TRUE(g_log.terminated);
        EXPECT_EQ(g_log.paths.size(), std::size(files) + 5);  // and the five of the fixture
        for (const std::wstring& file : files) {
            const std::string shown = HostView(file);
            EXPECT_EQ(std::count_if(g_log.paths.begin(), g_log.paths.end(),
                                    [&](const std::string& path) { return IsHostCutOf(path, shown); }),
                      1)
                << shown;
        }
        for (const std::string& path : g_log.paths) EXPECT_LE(path.size(), 259u);
    }
}

// Names that end in dots or blanks, "..." among them: Windows keeps them on
// extended paths, and Wine lists Linux names so. Each is a file, and a
// folder whose file is data like any other.
TEST_F(DeletionWalkers, NamesWithTrailingDotsOrBlanksAreDeleted) {
    const wchar_t* const names[] = {L"a.", L"x..", L"...", L"b ", L"\uFF0E."};
    for (const Walker& w : kWalkers) {
        SCOPED_TRACE(w.label);
        std::vector<std::wstring> files;
        ASSERT_TRUE(kt::MakeFoldersW(Folder() + L"\\files"));
        for (const wchar_t* name : names) {
            const std::wstring folder = Folder() + L"\\" + name;
            ASSERT_TRUE(kt::MakeFoldersW(folder)) << kt::Narrow(name);
            files.push_back(folder + L"\\inside.txt");
            files.push_back(Folder() + L"\\files\\" + name);
        }
        for (const std::wstring& file : files) ASSERT_TRUE(kt::WriteFileW(file, "x")) << HostView(file);
        g_log = CallbackLog{};
        EXPECT_EQ(w.walk(Folder(), L"*.*"), 1u);
        EXPECT_EQ(kt::ListTreeW(Folder()), std::vector<std::wstring>{});
        if (!w.reports) continue;
        for (const std::wstring& file : files) {
            EXPECT_EQ(std::count(g_log.paths.begin(), g_log.paths.end(), HostView(file)), 1) << HostView(file);
        }
    }
}

}  // namespace
}  // namespace kestrune::traces
