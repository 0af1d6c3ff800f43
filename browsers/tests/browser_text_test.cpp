// Pure text rules of the browser cleaners.
#include <gtest/gtest.h>

#include "browsers/browser_text.h"
#include "browsers/cancel_flag.h"

namespace kestrune::browsers {
namespace {

TEST(BrowserItems, FirstMatchWhateverTheCase) {
    struct Case {
        const char* name;
        BrowserItem item;
    };
    const Case cases[] = {
        {"TempDir", BrowserItem::kTempDir},         {"tempdir", BrowserItem::kTempDir},
        {"TEMPDIR", BrowserItem::kTempDir},         {"BrownHistory", BrowserItem::kBrownHistory},
        {"brownhistory", BrowserItem::kBrownHistory}, {"Cookies", BrowserItem::kCookies},
        {"IndexDat", BrowserItem::kIndexDat},       {"FormData", BrowserItem::kFormData},
        {"typedurl", BrowserItem::kTypedUrl},       {"DownHistory", BrowserItem::kDownHistory},
        {"", BrowserItem::kNone},                   {nullptr, BrowserItem::kNone},
        {"TempDir ", BrowserItem::kNone},           {"Temp", BrowserItem::kNone},
        {"TypedUrls", BrowserItem::kNone},          {"History", BrowserItem::kNone},
        {"TempDirTempDirTempDirTempDir", BrowserItem::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(MatchBrowserItem(c.name), c.item);
    }
}

TEST(CountPathSeparators, DoubledBackslashCountsOnce) {
    struct Case {
        const char* text;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"", 0},          {"name", 0},       {"a\\", 1},         {"a\\b\\", 2},
        {"a\\\\b\\", 2},  {"\\\\", 1},       {"\\\\\\", 2},      {"a\\b\\c\\", 3},
        {"C:\\x\\\\y", 2}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(CountPathSeparators(c.text), c.count);
    }
}

TEST(ProfileNames, DefaultAnywhereWithThisCase) {
    EXPECT_TRUE(IsDefaultProfileName("abcd1234.default"));
    EXPECT_TRUE(IsDefaultProfileName("abcd1234.default-release"));
    EXPECT_TRUE(IsDefaultProfileName(".default"));
    EXPECT_TRUE(IsDefaultProfileName("x.defaultish"));
    EXPECT_FALSE(IsDefaultProfileName("abcd1234.DEFAULT"));
    EXPECT_FALSE(IsDefaultProfileName("abcd1234.Default"));
    EXPECT_FALSE(IsDefaultProfileName("default"));
    EXPECT_FALSE(IsDefaultProfileName("abcd.dev-edition"));
}

TEST(FolderRules, SystemFoldersOnlyBelowADriveRoot) {
    for (const char* name : {"RECYCLER", "recycler", "$RECYCLE.BIN", "$Recycle.Bin", "System Volume Information"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsRootSystemFolder("C:\\", name));
        EXPECT_TRUE(IsRootSystemFolder("C:", name));
        EXPECT_FALSE(IsRootSystemFolder("C:\\a\\", name));
        EXPECT_FALSE(IsRootSystemFolder("C:\\x", name));
    }
    EXPECT_FALSE(IsRootSystemFolder("C:\\", "Windows"));
    EXPECT_FALSE(IsRootSystemFolder("C:\\", "RECYCLER2"));
}

TEST(FolderRules, CacheFolderEnding) {
    EXPECT_TRUE(EndsInCacheFolder("C:\\p\\Cache\\"));
    EXPECT_TRUE(EndsInCacheFolder("C:\\p\\cache\\"));
    EXPECT_TRUE(EndsInCacheFolder("C:\\p\\OfflineCache\\"));
    EXPECT_TRUE(EndsInCacheFolder("Cache\\"));
    EXPECT_FALSE(EndsInCacheFolder("C:\\p\\Cache"));
    EXPECT_FALSE(EndsInCacheFolder("C:\\p\\cache2\\"));
    EXPECT_FALSE(EndsInCacheFolder("ache\\"));
}

TEST(PathText, Composition) {
    EXPECT_EQ(WithTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash(""), "\\");
    EXPECT_EQ(ExpandLocalAppData("%LOCALAPPDATA%\\Google\\", "C:\\L"), "C:\\L\\Google\\");
    EXPECT_EQ(ExpandLocalAppData("x%LOCALAPPDATA%y%LOCALAPPDATA%", "L"), "xLyL");
    EXPECT_EQ(ExpandLocalAppData("none", "L"), "none");
    EXPECT_EQ(CutAtLastBackslash("C:\\a\\INetCache"), "C:\\a");
    EXPECT_EQ(CutAtLastBackslash("name"), "name");
    EXPECT_TRUE(EqualsIgnoreCase("Cache2", "cACHE2"));
    EXPECT_FALSE(EqualsIgnoreCase("cache2", "cache"));
}

TEST(CancelFlag, RaisedUntilCleared) {
    ClearCancel();
    EXPECT_FALSE(CancelRequested());
    RaiseCancel();
    RaiseCancel();
    EXPECT_TRUE(CancelRequested());
    ClearCancel();
    EXPECT_FALSE(CancelRequested());
}

}  // namespace
}  // namespace kestrune::browsers
