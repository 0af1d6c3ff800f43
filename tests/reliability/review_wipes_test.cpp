// What the two wipes (Kestrune2 in the host's process, Kestrune through the
// wiper program) do when a name they act on is swapped after its checks:
// while a file is open and overwritten, or while a wiped file waits in its
// folder for the last of its names. Wine renames an open file by the name
// it was opened by, so a swapped name would take the rename, and what it
// leads to would go. And a link a wipe cannot remove is reported.
// Links are made from the Linux side, where Wine cannot.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "tests/reliability/snapshot.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/host_sandbox.h"

namespace kt::reliability {
namespace {

constexpr unsigned kKestrune2FilesLeft = 0x0292A001;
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

// A scratch folder for the tree and what lies outside it, and a host of its own.
class SwappedNames : public ::testing::Test {
protected:
    SwappedNames() : sandbox_(CurrentTestName() + ".host") {}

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
    int Shell(const std::string& script) const { return RunUnixShell("cd " + ShellQuote(unix_) + " && " + script); }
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

// 8 MiB: a file that reports about a hundred times, more than the wiper's
// pipe holds unread, so the wiper is still at it when the script runs.
std::string BigContent() { return std::string(8u << 20, 'o'); }

TEST_F(SwappedNames, ANameSwappedForALinkAfterItsChecksLeadsNowhereOutside) {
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
            ASSERT_TRUE(WriteFileBytes(*this / c.big, BigContent()));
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

TEST_F(SwappedNames, AFolderLinkThatStaysIsReportedLeft) {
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
TEST_F(SwappedNames, AFolderThatCannotBeOpenedIsReportedLeft) {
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
