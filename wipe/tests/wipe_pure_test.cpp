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

TEST(ObscuredName, EveryByteOfTheNameButDots) {
    struct Case {
        const char* path;
        char letter;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\x\\report.doc", 'A', "C:\\x\\AAAAAA.AAA"},
        {"C:\\x\\report.doc", 'Z', "C:\\x\\ZZZZZZ.ZZZ"},
        {"C:\\x.y\\noext", 'B', "C:\\x.y\\BBBBB"},          // dots of the folder part stay as they are
        {"C:\\x\\.hidden.tar.gz", 'Q', "C:\\x\\.QQQQQQ.QQQ.QQ"},
        {"C:\\x\\name.", 'C', "C:\\x\\CCCC."},
        {"C:\\x\\100%.%s", 'D', "C:\\x\\DDDD.DD"},
        {"C:\\x\\\xE4\xF6\x81\x40.txt", 'E', "C:\\x\\EEEE.EEE"},  // byte by byte, whatever the code page
        {"Z:/tmp/a.b", 'F', "Z:/tmp/F.F"},                  // a slash separates as well
        {"C:a.b", 'G', "C:G.G"},                            // drive-relative: the name after the colon
        {"plain", 'H', "HHHHH"},
        {"C:\\x\\", 'I', "C:\\x\\"},                        // no name part: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.path;
        std::vector<char> working(path.size() + 1, '#');
        ObscuredName(path, c.letter, working.data());
        EXPECT_EQ(std::string(working.data()), c.expected);
        EXPECT_EQ(working.back(), '\0');
    }
}

TEST(NamePartStart, AfterTheLastSeparator) {
    EXPECT_EQ(NamePartStart("C:\\a\\b.txt"), 5u);
    EXPECT_EQ(NamePartStart("C:\\a/b\\c"), 7u);
    EXPECT_EQ(NamePartStart("\\\\server\\share\\f"), 15u);
    EXPECT_EQ(NamePartStart("C:f"), 2u);
    EXPECT_EQ(NamePartStart("f"), 0u);
    EXPECT_EQ(NamePartStart(""), 0u);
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

TEST(PathSpec, FormOfThePath) {
    struct Case {
        const char* pathText;
        PathForm form;
    };
    const Case cases[] = {
        {"C:\\f\\name.ext", PathForm::kPath},
        {"C:\\f\\sub", PathForm::kPath},
        {"C:\\f\\file?.txt", PathForm::kPath},  // only "*" makes a pattern
        {"C:\\f\\*.*", PathForm::kAllFiles},
        {"C:\\f\\*", PathForm::kAllFiles},
        {"C:\\f\\*.tmp", PathForm::kSomeFiles},
        {"C:\\f\\a*", PathForm::kSomeFiles},
        {"C:\\f\\*.*.*", PathForm::kSomeFiles},
        {"*.tmp", PathForm::kBarePattern},
        {"*", PathForm::kBarePattern},
        {"Z:/f/*.tmp", PathForm::kSomeFiles},
        {"C:*.tmp", PathForm::kSomeFiles},  // the current folder of drive C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathText);
        EXPECT_EQ(ClassifyPath(c.pathText), c.form);
    }
}

TEST(PathSpec, TextsOfTheFirstLevel) {
    struct Case {
        const char* pathText;
        const char* folderListing;
        const char* fileListing;
        const char* pattern;
        bool removeFolders;
        const char* firstFolderListing;
    };
    const Case cases[] = {
        {"C:\\f\\name.ext", "C:\\f\\name.ext", "C:\\f\\name.ext", "*.*", true, "C:\\f\\name.ext"},
        {"C:\\f\\sub", "C:\\f\\sub", "C:\\f\\sub", "*.*", true, "C:\\f\\sub"},
        {"C:\\f\\*.*", "C:\\f\\*.*", "C:\\f\\*.*", "*.*", true, "C:\\f\\*.*"},
        {"C:\\f\\*", "C:\\f\\*.*", "C:\\f\\*", "*", true, "C:\\f\\*.*"},
        {"C:\\f\\*.tmp", "C:\\f\\*.*", "C:\\f\\*.tmp", "*.tmp", false, "C:\\f\\*.*"},
        {"*.tmp", "*.tmp", "*.tmp", "*.tmp", false, "*.*"},
        {"100%\\*%s.tmp", "100%\\*.*", "100%\\*%s.tmp", "*%s.tmp", false, "100%\\*.*"},
        {"Z:/f/*.tmp", "Z:/f/*.*", "Z:/f/*.tmp", "*.tmp", false, "Z:/f/*.*"},
        {"C:*.tmp", "C:*.*", "C:*.tmp", "*.tmp", false, "C:*.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathText);
        WalkTexts texts;
        char pattern[kPathBufferSize];
        std::memset(pattern, '#', sizeof pattern);
        bool removeFolders = !c.removeFolders;
        ASSERT_TRUE(TopLevelTexts(c.pathText, texts, pattern, removeFolders));
        EXPECT_STREQ(texts.folderListing, c.folderListing);
        EXPECT_STREQ(texts.fileListing, c.fileListing);
        EXPECT_STREQ(pattern, c.pattern);
        EXPECT_EQ(removeFolders, c.removeFolders);
        EXPECT_EQ(FolderListingText(true, texts.folderListing), c.firstFolderListing);
    }
}

TEST(PathSpec, TextsBelowTheFirstLevel) {
    WalkTexts texts;
    ASSERT_TRUE(LowerLevelTexts("C:\\f\\sub", "*.tmp", texts));
    EXPECT_STREQ(texts.folderListing, "C:\\f\\sub\\*.*");
    EXPECT_STREQ(texts.fileListing, "C:\\f\\sub\\*.tmp");
    // A bare pattern's subfolders are relative: so are their texts.
    ASSERT_TRUE(LowerLevelTexts("sub", "*.tmp", texts));
    EXPECT_STREQ(texts.folderListing, "sub\\*.*");
    EXPECT_EQ(FolderListingText(false, "*.tmp"), "*.tmp");
}

TEST(PathSpec, EntryPathFromTheListing) {
    struct Case {
        const char* listing;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\f\\*.*", "a.txt", "C:\\f\\a.txt"},
        {"C:\\f\\sub", "sub", "C:\\f\\sub"},
        {"*.tmp", "x.tmp", "x.tmp"},
        {"Z:/f/*.*", "a", "Z:/f/a"},
        {"C:*.*", "a", "C:a"},
        {"C:\\f\\*.*", "50%.txt", "C:\\f\\50%.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        char full[kPathBufferSize];
        ASSERT_TRUE(EntryPath(c.listing, c.name, full));
        EXPECT_STREQ(full, c.expected);
    }
}

TEST(PathSpec, TextsThatWouldNotFitAreRefusedUncut) {
    const std::string folder = "C:\\" + std::string(251, 'f');  // 254 characters
    WalkTexts texts;
    char full[kPathBufferSize];
    std::memset(full, '#', sizeof full);
    EXPECT_TRUE(EntryPath(folder + "\\*.*", "abcd", full));  // 259
    EXPECT_EQ(std::strlen(full), 259u);
    EXPECT_FALSE(EntryPath(folder + "\\*.*", "abcde", full));
    EXPECT_TRUE(LowerLevelTexts(folder, "*", texts));       // folder\*.* is 258
    EXPECT_FALSE(LowerLevelTexts(folder, "*.tmp", texts));  // folder\*.tmp would be 260
    EXPECT_FALSE(LowerLevelTexts(folder + "ff", "*", texts));
    char pattern[kPathBufferSize];
    bool removeFolders = false;
    EXPECT_TRUE(TopLevelTexts(std::string(259, 'a'), texts, pattern, removeFolders));
    EXPECT_FALSE(TopLevelTexts(std::string(260, 'a'), texts, pattern, removeFolders));
    // folder\*x: the folder listing text grows by two to folder\*.*
    EXPECT_FALSE(TopLevelTexts(std::string(256, 'a') + "\\*x", texts, pattern, removeFolders));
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
