#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "wipe/engine_text.h"
#include "wipe/option_value.h"
#include "wipe/path_form.h"

namespace kestrune::wipe {
namespace {

TEST(ObscuredName, EveryUnitOfTheNameButDots) {
    struct Case {
        const wchar_t* path;
        wchar_t letter;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\x\\report.doc", L'A', L"C:\\x\\AAAAAA.AAA"},
        {L"C:\\x\\report.doc", L'Z', L"C:\\x\\ZZZZZZ.ZZZ"},
        {L"C:\\x.y\\noext", L'B', L"C:\\x.y\\BBBBB"},          // dots of the folder part stay as they are
        {L"C:\\x\\.hidden.tar.gz", L'Q', L"C:\\x\\.QQQQQQ.QQQ.QQ"},
        {L"C:\\x\\name.", L'C', L"C:\\x\\CCCC."},
        {L"C:\\x\\100%.%s", L'D', L"C:\\x\\DDDD.DD"},
        {L"C:\\x\\\u65E5\u672C\u8A9E.txt", L'E', L"C:\\x\\EEE.EEE"},  // any script
        {L"C:\\x\\\u03A9mega.doc", L'E', L"C:\\x\\EEEEE.EEE"},
        // A surrogate pair is two units where wide text is UTF-16 (Windows).
        {L"C:\\x\\\U0001F600.png", L'E', sizeof(wchar_t) == 2 ? L"C:\\x\\EE.EEE" : L"C:\\x\\E.EEE"},
        {L"\\\\?\\C:\\\u65E5\\a.b", L'F', L"\\\\?\\C:\\\u65E5\\F.F"},     // the folder part keeps its name
        {L"Z:/tmp/a.b", L'F', L"Z:/tmp/F.F"},                  // a slash separates as well
        {L"C:a.b", L'G', L"C:G.G"},                            // drive-relative: the name after the colon
        {L"plain", L'H', L"HHHHH"},
        {L"C:\\x\\", L'I', L"C:\\x\\"},                        // no name part: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(ObscuredName(c.path, c.letter), c.expected);
    }
}

TEST(ObscuredName, RunsAndWhereNamesSortAgainstThem) {
    struct Case {
        const wchar_t* name;
        bool letterRun;    // a name the renames could give
        bool sortsAfter;   // after every run of one letter, in capitals
    };
    const Case cases[] = {
        {L"AAAAAA.AAA", true, false},
        {L"zz.zzz", true, false},           // in any case
        {L".QQQ.Q", true, false},
        {L"ZZZZ", true, false},
        {L"AAAB.AAA", false, false},
        {L"report.doc", false, false},
        {L"...", false, false},             // no letter at all
        {L"A1.AAA", false, false},
        {L"\u00C4\u00C4.txt", false, true},   // letters beyond ASCII are no run, and sort after
        {L"\u0416\u0443\u043A.txt", false, true},
        {L"\u65E5\u672C", false, true},
        {L"~$draft.docx", false, true},
        {L"_notes", false, true},
        {L"zz_top", false, true},           // after the 'Z's, a character beyond 'Z'
        {L"zzz.txt", false, false},         // the dot comes before 'Z'
        {L"Zebra", false, false},
        {L"0001.jpg", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(IsLetterRun(c.name), c.letterRun);
        EXPECT_EQ(SortsAfterLetterRuns(c.name), c.sortsAfter);
    }
}

TEST(NamePartStart, AfterTheLastSeparator) {
    EXPECT_EQ(NamePartStart(L"C:\\a\\b.txt"), 5u);
    EXPECT_EQ(NamePartStart(L"C:\\a/b\\c"), 7u);
    EXPECT_EQ(NamePartStart(L"\\\\server\\share\\f"), 15u);
    EXPECT_EQ(NamePartStart(L"C:f"), 2u);
    EXPECT_EQ(NamePartStart(L"f"), 0u);
    EXPECT_EQ(NamePartStart(L""), 0u);
}

// The percentages a file reports, from its size, as the engine's loop makes
// them: the last byte apart, then blocks of 65,536 over the size - 1 before it.
std::vector<int> PercentsOfSize(std::uint64_t size) {
    std::vector<int> percents;
    if (size == 0) return percents;
    const std::uint64_t last = size - 1;
    for (std::uint64_t done = 0; done < last;) {
        done += std::min<std::uint64_t>(last - done, 65536);
        percents.push_back(ProgressPercent(done, last));
    }
    return percents;
}

TEST(ProgressPercent, ByFileSize) {
    struct Case {
        std::uint64_t size;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {100}},
        {65536, {100}},
        {65537, {100}},
        {65538, {99, 100}},
        {200000, {32, 65, 98, 100}},
        {4ull << 30, {}},  // checked below by count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        if (c.size == 4ull << 30) {
            // A file beyond 32 bits: percents still climb to 100, truncated.
            const std::vector<int> percents = PercentsOfSize(c.size);
            ASSERT_EQ(percents.size(), 65536u);
            EXPECT_EQ(percents.front(), 0);
            EXPECT_EQ(percents[655], 1);
            EXPECT_EQ(percents.back(), 100);
            EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
            continue;
        }
        EXPECT_EQ(PercentsOfSize(c.size), c.expected);
    }
}

TEST(WipePathForm, FormOfThePath) {
    struct Case {
        const wchar_t* pathText;
        PathForm form;
    };
    const Case cases[] = {
        {L"C:\\f\\name.ext", PathForm::kPath},
        {L"C:\\f\\sub", PathForm::kPath},
        {L"C:\\f\\file?.txt", PathForm::kPath},  // only "*" makes a pattern
        {L"C:\\f\\*.*", PathForm::kAllFiles},
        {L"C:\\f\\*", PathForm::kAllFiles},
        {L"C:\\f\\*.tmp", PathForm::kSomeFiles},
        {L"C:\\f\\a*", PathForm::kSomeFiles},
        {L"C:\\f\\*.*.*", PathForm::kSomeFiles},
        {L"*.tmp", PathForm::kBarePattern},
        {L"*", PathForm::kBarePattern},
        {L"Z:/f/*.tmp", PathForm::kSomeFiles},
        {L"C:*.tmp", PathForm::kSomeFiles},  // the current folder of drive C
        {L"C:\\\u65E5\u672C\\*.*", PathForm::kAllFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pathText)));
        EXPECT_EQ(ClassifyPath(c.pathText), c.form);
    }
}

TEST(WipePathForm, WhatTheFirstLevelLists) {
    struct Case {
        const wchar_t* pathText;
        const wchar_t* folderText;  // "" is the current folder
        const wchar_t* filePattern;
        const wchar_t* folderPattern;
        const wchar_t* walkPattern;
        bool removeFolders;
    };
    const Case cases[] = {
        {L"C:\\f\\name.ext", L"C:\\f", L"name.ext", L"name.ext", L"*.*", true},
        {L"C:\\f\\sub", L"C:\\f", L"sub", L"sub", L"*.*", true},
        {L"C:\\f\\*.*", L"C:\\f", L"*.*", L"*.*", L"*.*", true},
        {L"C:\\f\\*", L"C:\\f", L"*", L"*.*", L"*", true},
        {L"C:\\f\\*.tmp", L"C:\\f", L"*.tmp", L"*.*", L"*.tmp", false},
        {L"*.tmp", L"", L"*.tmp", L"*.*", L"*.tmp", false},
        {L"name.ext", L"", L"name.ext", L"name.ext", L"*.*", true},
        {L"100%\\*%s.tmp", L"100%", L"*%s.tmp", L"*.*", L"*%s.tmp", false},
        {L"Z:/f/*.tmp", L"Z:/f", L"*.tmp", L"*.*", L"*.tmp", false},
        {L"C:*.tmp", L"C:", L"*.tmp", L"*.*", L"*.tmp", false},
        {L"C:\\*.*", L"C:\\", L"*.*", L"*.*", L"*.*", true},        // a root keeps its backslash
        {L"C:\\f\\", L"C:\\f", L"", L"", L"*.*", true},          // listed as written: it lists nothing
        {L"\\\\srv\\share\\*.*", L"\\\\srv\\share", L"*.*", L"*.*", L"*.*", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pathText)));
        const TopLevel top = TopLevelOf(c.pathText);
        EXPECT_EQ(top.folderText, c.folderText);
        EXPECT_EQ(top.filePattern, c.filePattern);
        EXPECT_EQ(top.folderPattern, c.folderPattern);
        EXPECT_EQ(top.walkPattern, c.walkPattern);
        EXPECT_EQ(top.removeFolders, c.removeFolders);
    }
}

TEST(OptionCount, StoredTextsAsCounts) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"", 7},     {"7", 7},       {"3", 3},          {"0", 0},
        {"-2", -2},  {"+4", 4},      {"  12", 12},      {"\t5", 5},
        {"12abc", 12}, {"abc", 0},   {"-", 0},          {" - 3", 0},
        {"2147483647", INT_MAX},     {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},    {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(OptionCount(c.stored), c.expected);
    }
    EXPECT_EQ(OptionText(-2), "-2");
    EXPECT_EQ(OptionText(INT_MIN), "-2147483648");
}

}  // namespace
}  // namespace kestrune::wipe
