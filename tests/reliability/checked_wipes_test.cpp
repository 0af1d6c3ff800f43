// What the two wipes (Kestrune2 in the host's process, Kestrune through the
// wiper program) act on, reached through kt_host.exe as a product host
// calls them: only what the host's text names as the library reads it, and
// only through what was checked. A folder swapped for a link while the wipe
// runs, a second name of data outside the tree, a link whose target differs
// from its name by case or a trailing dot, device spellings of a path,
// names the platform reads its own way, data added while a file is
// overwritten, a name swapped after its checks (Wine renames an open file
// by the name it was opened by) and a drive's root: each leaves what lies
// outside untouched. What stays is reported.
// Links and odd names are made from the Linux side, where Wine cannot.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "tests/reliability/snapshot.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/wide_files.h"

namespace kt::reliability {
namespace {

constexpr unsigned kKestrune2FilesLeft = 0x0292A001;
constexpr unsigned kKestruneNoPath = 0x02A0A002;
constexpr unsigned kKestruneWiperFailed = 0x034EA001;

const char* const kBothWipes[] = {"Kestrune2", "Kestrune"};

// The result the host printed for the export, or ~0u.
unsigned ResultOf(const ChildResult& child, const std::string& exportName) {
    const std::string marker = "\n" + exportName + " -> 0x";
    const std::string output = "\n" + child.output;
    const std::size_t at = output.find(marker);
    if (at == std::string::npos) return ~0u;
    return static_cast<unsigned>(std::strtoul(output.c_str() + at + marker.size(), nullptr, 16));
}

// A scratch folder for the targets and canaries, and a host of its own.
class CheckedWipes : public ::testing::Test {
protected:
    CheckedWipes() : sandbox_(CurrentTestName() + ".host") {}

    void SetUp() override {
        ASSERT_TRUE(sandbox_.AddHost());
        unix_ = UnixPath(scratch_.path());
        // Every script below works in the scratch folder and nowhere else.
        ASSERT_GT(unix_.size(), 8u);
        ASSERT_NE(unix_.find(CurrentTestName()), std::string::npos) << unix_;
    }
    void TearDown() override {
        SetFirstReportScript("", "");
        Clear();
    }

    std::string operator/(const std::string& relative) const { return scratch_ / relative; }
    std::string Unix(const std::string& relative) const { return ShellQuote(unix_ + "/" + relative); }

    // A script run in the scratch folder; its exit status.
    int Shell(const std::string& script) const {
        return RunUnixShell("cd " + ShellQuote(unix_) + " && " + script);
    }
    // Everything in the scratch folder, links and names Windows cannot
    // spell included.
    void Clear() const {
        if (unix_.size() > 8) {
            EXPECT_EQ(Shell("find . -mindepth 1 -delete"), 0);
        }
    }

    ChildResult Wipe(const std::string& exportName, const std::string& path,
                     const std::string& callback = "@cb") const {
        return sandbox_.Run("kt_host.exe", "Call", {exportName, path, "1", callback});
    }

    // At the first progress report of the next wipe, the script runs in the
    // scratch folder; the wipe goes on once it has ended.
    void AtFirstReport(const std::string& script) const {
        ASSERT_TRUE(SetFirstReportScript("cd " + ShellQuote(unix_) + " && " + script, scratch_ / "first.done"));
    }

    Snapshot Take(const std::string& relative) const {
        Snapshot snapshot;
        AddTree(&snapshot, relative, scratch_ / relative);
        return snapshot;
    }

    ScratchFolder scratch_;
    HostSandbox sandbox_;
    std::string unix_;
};

// Bytes that no pass of the engine writes, 8 MiB of them: a file that
// reports about a hundred times, more than the wiper's pipe holds unread.
std::string BigContent(char fill) { return std::string(8u << 20, fill); }

// The names of a folder in the order the platform lists them.
std::vector<std::string> ListingOrder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    const kestrune::UniqueFind find(::FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find.get(), &data));
    return names;
}

TEST_F(CheckedWipes, AFolderSwappedForALinkWhileTheWipeRunsIsLeftAlone) {
    for (const char* exportName : kBothWipes) {
        SCOPED_TRACE(exportName);
        Clear();
        ASSERT_TRUE(MakeTree(*this / "tree", {"s1\\", "s2\\"}));
        // The folder listed first holds big.bin. While it is overwritten,
        // after the tree was listed and before the walk enters the other
        // folder, that one makes way for a link to a folder outside.
        const std::vector<std::string> order = ListingOrder(*this / "tree");
        ASSERT_EQ(order.size(), 2u);
        const std::string first = "tree/" + order[0];
        const std::string swapped = "tree/" + order[1];
        ASSERT_TRUE(MakeTree(*this / "tree", {order[1] + "\\a.txt", order[1] + "\\deep\\b.txt"}));
        ASSERT_TRUE(WriteFileBytes(*this / (first + "/big.bin"), BigContent('o')));
        ASSERT_TRUE(MakeTree(*this / "outside", {"dir\\keep.txt", "dir\\sub\\deeper.txt"}));
        const Snapshot before = Take("outside");
        // "early": big.bin was still there after the swap, so the walk had
        // not left its folder.
        AtFirstReport("mv " + swapped + " tree/away && ln -s " + Unix("outside/dir") + " " + swapped + " && if [ -e " +
                      first + "/big.bin ]; then echo early; else echo late; fi > swap.state");

        const ChildResult child = Wipe(exportName, *this / "tree", "@first");

        ASSERT_NE(child.output.find("at the first report: done"), std::string::npos) << child.output;
        EXPECT_EQ(ReadFileOrEmpty(*this / "swap.state"), "early\n") << "the swap came too late to test anything";
        const SnapshotDiff diff = Compare(before, Take("outside"));
        EXPECT_TRUE(diff.empty()) << "through the swapped-in link:" << Describe(diff) << "\n" << child.output;
        EXPECT_FALSE(FileExists(*this / (first + "/big.bin")));
        // What was the swapped folder is no name the walk listed: it stays.
        EXPECT_TRUE(FileExists(*this / "tree\\away\\deep\\b.txt"));
        if (std::string(exportName) == "Kestrune2") {
            EXPECT_EQ(ResultOf(child, exportName), kKestrune2FilesLeft);
        }
    }
}

TEST_F(CheckedWipes, AFolderSwappedAfterItsFileWasOpenedLeavesTheLinksTargetAlone) {
    for (const char* exportName : kBothWipes) {
        SCOPED_TRACE(exportName);
        Clear();
        ASSERT_TRUE(MakeFolders(*this / "tree"));
        ASSERT_TRUE(WriteFileBytes(*this / "tree\\f.bin", BigContent('o')));
        ASSERT_TRUE(MakeTree(*this / "outside", {"f.bin", "g.txt"}));
        const Snapshot before = Take("outside");
        // While f.bin is open and overwritten, the folder holding it makes
        // way for a link to a folder with a file of the same name.
        AtFirstReport("mv tree tree.away && ln -s outside tree");

        const ChildResult child = Wipe(exportName, *this / "tree", "@first");

        ASSERT_NE(child.output.find("at the first report: done"), std::string::npos) << child.output;
        const SnapshotDiff diff = Compare(before, Take("outside"));
        EXPECT_TRUE(diff.empty()) << "through the swapped-in link:" << Describe(diff) << "\n" << child.output;
        if (std::string(exportName) == "Kestrune2") {
            EXPECT_EQ(ResultOf(child, exportName), kKestrune2FilesLeft);
        }
        EXPECT_EQ(Shell("rm tree"), 0);
    }
}

TEST_F(CheckedWipes, AShortNameNamesTheFileWithThatShortName) {
    for (const std::string relative : {"tree\\longname_here.tmpfile", "tree\\longfoldername_here"}) {
        for (const char* exportName : kBothWipes) {
            SCOPED_TRACE(relative + ", " + exportName);
            Clear();
            ASSERT_TRUE(MakeTree(*this / "tree", {"longname_here.tmpfile", "longfoldername_here\\sub\\f.txt",
                                                  "other.txt"}));
            char shortPath[MAX_PATH] = {};
            const DWORD length = ::GetShortPathNameA((*this / relative).c_str(), shortPath, MAX_PATH);
            ASSERT_GT(length, 0u);
            const std::string shortName = std::string(shortPath).substr(std::string(shortPath).find_last_of('\\') + 1);
            if (shortName.find('~') == std::string::npos) GTEST_SKIP() << "no short names on this volume";

            const ChildResult child = Wipe(exportName, *this / ("tree\\" + shortName));

            EXPECT_EQ(Attributes(*this / relative), INVALID_FILE_ATTRIBUTES) << shortName << "\n" << child.output;
            EXPECT_TRUE(FileExists(*this / "tree\\other.txt"));
        }
    }
}

TEST_F(CheckedWipes, AHardLinkLosesOnlyItsNameNeverTheSharedData) {
    for (const char* exportName : kBothWipes) {
        SCOPED_TRACE(exportName);
        Clear();
        ASSERT_TRUE(MakeTree(*this / "tree", {"plain.txt", "sub\\other.txt"}));
        ASSERT_TRUE(MakeTree(*this / "outside", {"hard.txt"}));
        ASSERT_EQ(Shell("ln outside/hard.txt tree/sub/hard.txt"), 0);
        const Snapshot before = Take("outside");

        const ChildResult child = Wipe(exportName, *this / "tree");

        const SnapshotDiff diff = Compare(before, Take("outside"));
        EXPECT_TRUE(diff.empty()) << "through the second name:" << Describe(diff) << "\n" << child.output;
        EXPECT_EQ(ReadFileOrEmpty(*this / "outside\\hard.txt"), "hard.txt");
        EXPECT_FALSE(FolderExists(*this / "tree")) << child.output;
        if (std::string(exportName) == "Kestrune2") {
            EXPECT_EQ(ResultOf(child, exportName), 0u);
        }
    }
}

TEST_F(CheckedWipes, ALinkIsToldFromItsTargetByEveryLetterOfThePath) {
    struct Case {
        const char* label;
        std::string fixture;  // the script that makes the tree, its link and the target
        std::string text;     // what the host wipes, below the scratch folder
        std::string target;   // relative to the scratch folder
        bool plainWiped;      // tree/plain.txt, beside the link, is wiped
    };
    // Wine renders a name without its trailing dots and blanks: where two
    // names of a folder render alike, what either opens may be the other,
    // so neither is acted on.
    const Case cases[] = {
        // The file system tells TREE from tree.
        {"a target in a folder whose name differs by case",
         "mkdir TREE tree && printf target > TREE/x.txt && ln -s ../TREE/x.txt tree/x.txt", "tree", "TREE/x.txt",
         true},
        {"a target in a neighbour of the tree whose name has a trailing dot",
         "mkdir tree. tree && printf target > tree./y.txt && ln -s ../tree./y.txt tree/y.txt", "tree", "tree./y.txt",
         false},
        {"a named link to its neighbour without the trailing dot",
         "mkdir tree && printf target > tree/x.txt && ln -s x.txt tree/x.txt.", "tree\\x.txt.", "tree/x.txt", false},
        {"a link a pattern takes, to its neighbour that the pattern does not take",
         "mkdir tree && printf target > tree/a.tmp. && ln -s a.tmp. tree/a.tmp", "tree\\*.tmp", "tree/a.tmp.", false},
    };
    for (const Case& c : cases) {
        for (const char* exportName : kBothWipes) {
            SCOPED_TRACE(std::string(c.label) + ", " + exportName);
            Clear();
            ASSERT_EQ(Shell(c.fixture + " && printf plain > tree/plain.txt"), 0);

            const ChildResult child = Wipe(exportName, *this / c.text);

            EXPECT_EQ(Shell("[ \"$(cat " + ShellQuote(c.target) + ")\" = target ]"), 0)
                << c.target << " was changed\n" << child.output;
            EXPECT_EQ(FileExists(*this / "tree\\plain.txt"), !c.plainWiped) << child.output;
            if (std::string(exportName) == "Kestrune2") {
                EXPECT_EQ(ResultOf(child, exportName), kKestrune2FilesLeft);
            }
        }
    }
}

TEST_F(CheckedWipes, DeviceSpellingsOfAPathNameNothing) {
    const auto slashes = [](std::string text) {
        for (char& c : text) {
            if (c == '\\') c = '/';
        }
        return text;
    };
    const std::string tree = *this / "tree";
    const std::string link = *this / "tree\\link.txt";
    const std::vector<std::string> texts = {
        "\\\\.\\" + tree,
        "\\\\.\\" + link,
        slashes("\\\\.\\" + tree),
        slashes("\\\\.\\" + link),
        "\\\\?\\GLOBALROOT\\??\\" + tree,
        "\\\\?\\GLOBALROOT\\??\\" + link,
    };
    for (const std::string& text : texts) {
        for (const char* exportName : kBothWipes) {
            SCOPED_TRACE(text + ", " + exportName);
            Clear();
            ASSERT_TRUE(MakeTree(*this / "tree", {"plain.txt", "sub\\other.txt"}));
            ASSERT_TRUE(MakeTree(*this / "outside", {"target.txt"}));
            ASSERT_EQ(Shell("ln -s ../outside/target.txt tree/link.txt"), 0);
            const Snapshot tree = Take("tree");
            const Snapshot outside = Take("outside");

            const ChildResult child = Wipe(exportName, text);

            EXPECT_EQ(ResultOf(child, exportName), std::string(exportName) == "Kestrune" ? kKestruneNoPath : 0u)
                << child.output;
            EXPECT_TRUE(Compare(outside, Take("outside")).empty()) << "the link's target changed\n" << child.output;
            EXPECT_TRUE(Compare(tree, Take("tree")).empty()) << Describe(Compare(tree, Take("tree")));
        }
    }
}

TEST_F(CheckedWipes, EachTextNamesWhatItSaysForBothWipes) {
    // Made from the Linux side: Windows cannot make "a.", "d." or "nul.txt".
    const std::string fixture =
        "mkdir -p 'tree/\xE6\x97\xA5\xE6\x9C\xAC' tree/ab tree/sub tree/d tree/d. tree/e. && "
        "for f in '\xE6\x97\xA5\xE6\x9C\xAC/inside.txt' ab/keep.txt xy x.tmp x.tmpl sub/y.tmp "
        "sub/longname_here.tmpfile a a. b. d/f.txt d./f.txt e./g.txt nul.txt; do printf \"$f\" > \"tree/$f\"; done";
    const std::vector<std::wstring> all = [] {
        std::vector<std::wstring> entries = {
            L"a", L"a.", L"ab\\", L"ab\\keep.txt", L"b.", L"d\\", L"d\\f.txt", L"d.\\", L"d.\\f.txt", L"e.\\",
            L"e.\\g.txt", L"nul.txt",
            L"sub\\", L"sub\\longname_here.tmpfile", L"sub\\y.tmp", L"x.tmp", L"x.tmpl", L"xy",
            L"\u65E5\u672C\\", L"\u65E5\u672C\\inside.txt",
        };
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    struct Case {
        std::string text;                  // below the tree
        const char* exportName;
        std::vector<std::wstring> gone;    // of the fixture
    };
    const Case cases[] = {
        // "?" is a character like any other: no entry has that name.
        {"??", "Kestrune2", {}},
        {"??", "Kestrune", {}},
        // "*" matches long names only, never the platform's short ones
        // (X~1.TMP, LONGNA~1.TMP); the wiper program takes no pattern.
        {"*.tmp", "Kestrune2", {L"x.tmp", L"sub\\y.tmp"}},
        {"*.tmp", "Kestrune", {}},
        // A trailing dot and a device name are part of the name. Where a
        // neighbour renders alike (a and a., d and d.), the platform cannot
        // show which of the two an open reached: both stay.
        {"a.", "Kestrune2", {}},
        {"a.", "Kestrune", {}},
        {"b.", "Kestrune2", {L"b."}},
        {"b.", "Kestrune", {L"b."}},
        {"d.\\f.txt", "Kestrune2", {}},
        {"d.\\f.txt", "Kestrune", {}},
        {"e.\\g.txt", "Kestrune2", {L"e.\\g.txt"}},
        {"e.\\g.txt", "Kestrune", {L"e.\\g.txt"}},
        {"nul.txt", "Kestrune2", {L"nul.txt"}},
        {"nul.txt", "Kestrune", {L"nul.txt"}},
    };
    const std::wstring tree = L"\\\\?\\" + Wide(*this / "tree");
    for (const Case& c : cases) {
        SCOPED_TRACE("tree\\" + c.text + ", " + c.exportName);
        Clear();
        ASSERT_EQ(Shell(fixture), 0);
        ASSERT_EQ(ListTreeW(tree), all);

        const ChildResult child = Wipe(c.exportName, *this / ("tree\\" + c.text));

        std::vector<std::wstring> left;
        for (const std::wstring& entry : all) {
            bool gone = false;
            for (const std::wstring& g : c.gone) gone = gone || g == entry;
            if (!gone) left.push_back(entry);
        }
        EXPECT_EQ(ListTreeW(tree), left) << child.output;
    }
}

TEST_F(CheckedWipes, AFileNoWindowsNameCanReachIsReportedLeft) {
    // Linux names that no Windows name can be: never listed, never wiped.
    const std::string fixture =
        "mkdir -p tree/sub && printf a > tree/a.txt && printf b > 'tree/back\\slash.txt' && "
        "printf c > \"$(printf 'tree/sub/tab\\tname.txt')\"";
    const struct {
        const char* text;
        unsigned result;
    } cases[] = {
        {"tree", kKestrune2FilesLeft},
        {"tree\\*.*", kKestrune2FilesLeft},
        {"tree\\*.txt", kKestrune2FilesLeft},
        {"tree\\*.doc", 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        ASSERT_EQ(Shell(fixture), 0);
        ASSERT_EQ(Shell("[ -f 'tree/back\\slash.txt' ] && [ $(ls tree/sub | wc -l) = 1 ]"), 0);

        const ChildResult child = Wipe("Kestrune2", *this / c.text);

        EXPECT_EQ(ResultOf(child, "Kestrune2"), c.result) << child.output;
        EXPECT_EQ(Shell("[ -f 'tree/back\\slash.txt' ] && [ $(ls tree/sub | wc -l) = 1 ]"), 0);
    }
}

TEST_F(CheckedWipes, DataAddedWhileAFileIsOverwrittenIsOverwrittenToo) {
    const std::string marker = "APPENDED-WHILE-WIPED";
    for (const char* exportName : kBothWipes) {
        SCOPED_TRACE(exportName);
        Clear();
        ASSERT_TRUE(MakeFolders(*this / "tree"));
        ASSERT_TRUE(MakeFolders(*this / "outside"));
        ASSERT_TRUE(WriteFileBytes(*this / "tree\\grow.bin", BigContent('o')));
        // A second name keeps the data readable after the wipe has deleted
        // the file: what it reads then is what the wipe left on the disk.
        AtFirstReport("ln tree/grow.bin outside/held.bin && printf " + marker +
                      " >> tree/grow.bin && if [ -e tree/grow.bin ]; then echo early; else echo late; fi > grow.state");

        const ChildResult child = Wipe(exportName, *this / "tree", "@first");

        ASSERT_NE(child.output.find("at the first report: done"), std::string::npos) << child.output;
        EXPECT_EQ(ReadFileOrEmpty(*this / "grow.state"), "early\n") << "the data came too late to test anything";
        EXPECT_FALSE(FileExists(*this / "tree\\grow.bin")) << child.output;
        const std::string held = ReadFileOrEmpty(*this / "outside\\held.bin");
        EXPECT_EQ(held.size(), BigContent('o').size() + marker.size());
        EXPECT_EQ(held.find(marker), std::string::npos) << "the added data stayed readable";
        EXPECT_EQ(held.find(std::string(4096, 'o')), std::string::npos) << "the original data stayed readable";
    }
}

TEST_F(CheckedWipes, ADriveRootNamesNoFolderToWipe) {
    const auto fill = [this] {
        ::SetFileAttributesA((*this / "drive\\keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_TRUE(MakeTree(*this / "drive", {"keep.txt", "sub\\deep.txt", "sub\\deeper\\file.dat"}));
        ::SetFileAttributesA((*this / "drive\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    };
    fill();
    ScratchDrive drive(*this / "drive");
    ASSERT_FALSE(drive.root().empty()) << "no drive letter could be made";
    const std::string letter = drive.root().substr(0, 2);  // "R:"
    const Snapshot before = Take("drive");
    for (const std::string& text : {letter + "\\", letter, letter + "/", "\\\\?\\" + letter + "\\", letter + "\\.",
                                    letter + "\\sub\\.."}) {
        for (const char* exportName : kBothWipes) {
            SCOPED_TRACE(text + ", " + exportName);
            fill();
            const ChildResult child = Wipe(exportName, text);
            const SnapshotDiff diff = Compare(before, Take("drive"));
            EXPECT_TRUE(diff.empty()) << Describe(diff) << "\n" << child.output;
            if (std::string(exportName) == "Kestrune2") {
                EXPECT_EQ(ResultOf(child, exportName), 0u);
            }
        }
    }
    ::SetFileAttributesA((*this / "drive\\keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CheckedWipes, ANameSwappedForALinkAfterItsChecksLeadsNowhereOutside) {
    struct Case {
        const char* label;
        std::vector<std::string> tiny;  // one-byte files of the tree, reported by no block
        const char* big;                // the file whose first report runs the script
        std::string script;
    };
    // "~z.txt" sorts after the runs of one letter: its folder's removals
    // wait until the folder is done. p.bin and q.bin pass through the
    // same names; the second waits at Y.YYY for Z.ZZZ, which the first
    // holds until then, while the walk goes on into sub.
    const std::vector<std::string> waiting = {"p.bin", "q.bin", "~z.txt"};
    const Case cases[] = {
        {"the name of the file being overwritten", {}, "tree\\big.bin",
         "mv tree/big.bin tree/big.away && ln -s ../outside/keep.txt tree/big.bin"},
        {"the folder of a file that waits for its last names", waiting, "tree\\sub\\big.bin",
         "mv tree tree.away && ln -s outside tree"},
        {"the name a file waits under", waiting, "tree\\sub\\big.bin",
         "mv tree/Y.YYY tree/Y.YYY.away && ln -s ../outside/keep.txt tree/Y.YYY"},
    };
    for (const Case& c : cases) {
        for (const char* exportName : kBothWipes) {
            SCOPED_TRACE(std::string(c.label) + ", " + exportName);
            Clear();
            ASSERT_TRUE(MakeFolders(*this / "tree\\sub"));
            for (const std::string& name : c.tiny) ASSERT_TRUE(WriteFileBytes(*this / ("tree\\" + name), "x"));
            ASSERT_TRUE(WriteFileBytes(*this / c.big, BigContent('o')));
            // Y.YYY is where a rename by the swapped folder's path would go.
            ASSERT_TRUE(MakeTree(*this / "outside", {"keep.txt", "Y.YYY", "sub\\x.txt"}));
            const Snapshot before = Take("outside");
            AtFirstReport(c.script);

            const ChildResult child = Wipe(exportName, *this / "tree", "@first");

            ASSERT_NE(child.output.find("at the first report: done"), std::string::npos) << child.output;
            const SnapshotDiff diff = Compare(before, Take("outside"));
            EXPECT_TRUE(diff.empty()) << "through the swapped-in link:" << Describe(diff) << "\n" << child.output;
            // The file the name was taken from stays, and says so.
            EXPECT_EQ(ResultOf(child, exportName),
                      std::string(exportName) == "Kestrune2" ? kKestrune2FilesLeft : kKestruneWiperFailed)
                << child.output;
            EXPECT_EQ(Shell("[ ! -L tree ] || rm tree"), 0);
        }
    }
}

TEST_F(CheckedWipes, AFolderLinkThatStaysIsReportedLeft) {
    const struct {
        const char* text;  // below the scratch folder
        bool linkGoes;     // the text asks for the link to go
    } cases[] = {
        {"tree\\link", true},
        {"tree", true},
        {"tree\\*", true},
        // Only files: folders and links stay.
        {"tree\\*.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        ASSERT_TRUE(MakeTree(*this / "outside", {"keep.txt"}));
        ASSERT_TRUE(MakeTree(*this / "tree", {"a.txt"}));
        ASSERT_EQ(Shell("ln -s ../outside tree/link"), 0);
        const Snapshot before = Take("outside");

        const ChildResult child = Wipe("Kestrune2", *this / c.text);

        EXPECT_TRUE(Compare(before, Take("outside")).empty()) << child.output;
        // Removed as a link, or (where Wine cannot) left and reported.
        const bool stayed = Attributes(*this / "tree\\link") != INVALID_FILE_ATTRIBUTES;
        EXPECT_EQ(ResultOf(child, "Kestrune2"), c.linkGoes && stayed ? kKestrune2FilesLeft : 0u) << child.output;
        EXPECT_EQ(Shell("[ ! -L tree/link ] || rm tree/link"), 0);
    }
}

// A folder another program holds without sharing cannot be opened or
// listed: what it holds stays, and the wipe must not say it went.
TEST_F(CheckedWipes, AFolderThatCannotBeOpenedIsReportedLeft) {
    const char* const texts[] = {"tree\\*", "tree\\*.txt", "tree\\a.txt", "tree\\sub\\*"};
    for (const char* text : texts) {
        for (const char* exportName : kBothWipes) {
            SCOPED_TRACE(std::string(text) + ", " + exportName);
            Clear();
            ASSERT_TRUE(MakeTree(*this / "tree", {"a.txt", "sub\\b.txt"}));
            const bool inSub = std::string(text).find("sub") != std::string::npos;
            const std::string held = *this / (inSub ? "tree\\sub" : "tree");
            const kestrune::UniqueFile folder(::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            ASSERT_TRUE(folder) << ::GetLastError();

            const ChildResult child = Wipe(exportName, *this / text);

            EXPECT_NE(Attributes(*this / (inSub ? "tree\\sub\\b.txt" : "tree\\a.txt")), INVALID_FILE_ATTRIBUTES);
            EXPECT_EQ(ResultOf(child, exportName),
                      std::string(exportName) == "Kestrune2" ? kKestrune2FilesLeft : kKestruneWiperFailed)
                << child.output;
        }
    }
}

}  // namespace
}  // namespace kt::reliability
