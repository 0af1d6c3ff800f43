// The library's path forms: extended-length paths in, display paths out,
// and names from a listing only ever joined, never parsed.
#include <gtest/gtest.h>

#include <string>

#include "frame/wide_path.h"

namespace kestrune {
namespace {

std::string Shown(std::wstring_view text) { return testing::PrintToString(std::wstring(text)); }

TEST(WidePath, ExtendedAndDisplayForms) {
    struct Case {
        const wchar_t* full;
        const wchar_t* extended;  // "" for no full path
    };
    const Case cases[] = {
        {L"C:\\x", L"\\\\?\\C:\\x"},
        {L"c:\\", L"\\\\?\\c:\\"},
        {L"C:/x", L"\\\\?\\C:/x"},  // the platform's full path has backslashes; kept as given
        {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},          // already extended
        {L"\\\\?\\UNC\\s\\x", L"\\\\?\\UNC\\s\\x"},
        {L"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},  // a device stays a device
        {L"x", L""},
        {L"C:x", L""},
        {L"\\x", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.full));
        EXPECT_EQ(ExtendedPath(c.full), c.extended);
    }
    EXPECT_EQ(DisplayPath(L"\\\\?\\C:\\x\\\u65E5"), L"C:\\x\\\u65E5");
    EXPECT_EQ(DisplayPath(L"\\\\?\\UNC\\server\\share\\x"), L"\\\\server\\share\\x");
    EXPECT_EQ(DisplayPath(L"\\\\?\\Volume{1}\\x"), L"\\\\?\\Volume{1}\\x");  // no shorter form
    EXPECT_EQ(DisplayPath(L"C:\\x"), L"C:\\x");
}

TEST(WidePath, JoinedNeverParsed) {
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\a", L"b"), L"\\\\?\\C:\\a\\b");
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\", L"b"), L"\\\\?\\C:\\b");
    // What a name holds stays inside it; such names are refused before any join.
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\a", L"x\uFF3C..\uFF3Cy"), L"\\\\?\\C:\\a\\x\uFF3C..\uFF3Cy");
}

TEST(WidePath, PlainEntryNames) {
    struct Case {
        const wchar_t* name;
        bool plain;
    };
    const Case cases[] = {
        {L"a.txt", true},
        {L"\u65E5\u672C\u8A9E.txt", true},
        {L"X\uFF3C..\uFF3C..\uFF3Coutside", true},  // a fullwidth solidus is a letter of the name
        {L"x\uFF0F..\uFF1Ay", true},
        {L"\U0001F600", true},
        {L"name.", true},   // trailing dots are kept in extended form
        {L"CON", true},
        {L"...", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"..\\..\\victim", false},  // a Linux name that would climb
        {L"a/b", false},
        {L"a:stream", false},
        {L"a*", false},
        {L"a?", false},
        {L"a\"b", false},
        {L"a<b", false},
        {L"a>b", false},
        {L"a|b", false},
        {L"a\tb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.name));
        EXPECT_EQ(IsPlainEntryName(c.name), c.plain);
    }
}

TEST(WidePath, RootsAndLastNames) {
    struct Case {
        const wchar_t* path;
        std::size_t rootLength;
        bool isRoot;
        const wchar_t* folder;  // null: no last name
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\", 7, true, nullptr, nullptr},
        {L"\\\\?\\C:", 6, true, nullptr, nullptr},
        {L"\\\\?\\C:\\a", 7, false, L"\\\\?\\C:\\", L"a"},
        {L"\\\\?\\C:\\a\\b.txt", 7, false, L"\\\\?\\C:\\a", L"b.txt"},
        {L"\\\\?\\UNC\\srv\\share", 17, true, nullptr, nullptr},
        {L"\\\\?\\UNC\\srv\\share\\", 18, true, nullptr, nullptr},
        {L"\\\\?\\UNC\\srv\\share\\x", 18, false, L"\\\\?\\UNC\\srv\\share\\", L"x"},
        {L"\\\\?\\Volume{1}\\x", 14, false, L"\\\\?\\Volume{1}\\", L"x"},
        {L"C:\\x", 0, false, nullptr, nullptr},
        {L"\\\\?\\UNC\\", 0, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.path));
        EXPECT_EQ(RootLength(c.path), c.rootLength);
        EXPECT_EQ(IsRootPath(c.path), c.isRoot);
        std::wstring_view folder;
        std::wstring_view name;
        EXPECT_EQ(SplitLastName(c.path, &folder, &name), c.folder != nullptr);
        if (c.folder != nullptr) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(name, c.name);
        }
    }
    EXPECT_EQ(WithoutTrailingSeparators(L"\\\\?\\C:\\a\\\\"), L"\\\\?\\C:\\a");
    EXPECT_EQ(WithoutTrailingSeparators(L"\\\\?\\C:\\"), L"\\\\?\\C:\\");
}

TEST(WidePath, HostPatternsSplitAtTheLastSeparator) {
    struct Case {
        const wchar_t* text;
        const wchar_t* folder;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"C:\\data\\*.*", L"C:\\data", L"*.*"},
        {L"C:/x/*.tmp", L"C:/x", L"*.tmp"},  // a forward slash ends the folder part too
        {L"C:\\x/a.txt", L"C:\\x", L"a.txt"},
        {L"C:\\*.*", L"C:\\", L"*.*"},
        {L"\\*.*", L"\\", L"*.*"},
        {L"C:*.txt", L"C:", L"*.txt"},
        {L"*.tmp", L"", L"*.tmp"},
        {L"a.txt", L"", L"a.txt"},
        {L"\\\\srv\\share\\*", L"\\\\srv\\share", L"*"},
        {L"C:\\x\\", L"C:\\x", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        std::wstring_view folder;
        std::wstring_view name;
        SplitPattern(c.text, &folder, &name);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
    }
}

// The library reads a host's path itself: nothing but "." and ".." steps is
// rewritten, and device forms name no file.
TEST(WidePath, HostPathsMadeFullByTheLibrary) {
    const std::wstring current = L"\\\\?\\C:\\work\\here";
    struct Case {
        const wchar_t* text;
        const wchar_t* full;  // "" for a text that names no file
    };
    const Case cases[] = {
        {L"C:\\tree\\a.", L"\\\\?\\C:\\tree\\a."},          // a trailing dot stays
        {L"C:\\tree\\d.\\f.txt", L"\\\\?\\C:\\tree\\d.\\f.txt"},
        {L"C:\\tree\\name ", L"\\\\?\\C:\\tree\\name "},    // and a trailing blank
        {L"C:\\tree\\nul.txt", L"\\\\?\\C:\\tree\\nul.txt"},  // no device
        {L"C:\\tree\\nul", L"\\\\?\\C:\\tree\\nul"},
        {L"C:/tree/x", L"\\\\?\\C:\\tree\\x"},
        {L"C:\\a\\..\\b\\.\\c\\", L"\\\\?\\C:\\b\\c\\"},  // a folder's text keeps its backslash
        {L"C:\\a\\..\\b\\.\\c", L"\\\\?\\C:\\b\\c"},
        {L"C:\\..\\..\\x", L"\\\\?\\C:\\x"},               // never above the root
        {L"C:\\a\\\\b", L"\\\\?\\C:\\a\\b"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"c:", L"\\\\?\\C:\\work\\here"},                  // this drive's current folder
        {L"C:sub", L"\\\\?\\C:\\work\\here\\sub"},
        {L"D:sub", L"\\\\?\\D:\\sub"},                      // another drive: its root
        {L"sub\\x", L"\\\\?\\C:\\work\\here\\sub\\x"},
        {L"..\\x", L"\\\\?\\C:\\work\\x"},
        {L".", L"\\\\?\\C:\\work\\here"},
        {L"\\x", L"\\\\?\\C:\\x"},
        {L"\\\\srv\\share\\x\\..\\..\\y", L"\\\\?\\UNC\\srv\\share\\y"},
        {L"//srv/share/x", L"\\\\?\\UNC\\srv\\share\\x"},
        {L"\\\\?\\C:\\x\\a.", L"\\\\?\\C:\\x\\a."},
        {L"\\\\?\\UNC\\srv\\share\\x", L"\\\\?\\UNC\\srv\\share\\x"},
        {L"\\\\?\\C:\\x\\..\\y", L""},                     // extended form: no steps resolved
        {L"\\\\?\\C:\\x/y", L""},
        {L"\\\\.\\S:\\tree", L""},
        {L"//./S:/tree", L""},
        {L"//?/S:/tree", L""},
        {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\x", L""},
        {L"\\\\?\\Volume{0}\\x", L""},
        {L"\\??\\C:\\x", L""},
        {L"\\\\server", L""},
        {L"\\\\server\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_EQ(AbsolutePath(c.text, current), c.full);
    }
    // Without a current folder only full texts are read.
    EXPECT_EQ(AbsolutePath(L"x", L""), L"");
    EXPECT_EQ(AbsolutePath(L"C:\\x", L""), L"\\\\?\\C:\\x");
    EXPECT_EQ(AbsolutePath(L"\\x", L"\\\\?\\UNC\\srv\\share\\a"), L"\\\\?\\UNC\\srv\\share\\x");
}

TEST(WidePath, OnlyTheStarIsAWildcard) {
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    };
    const Case cases[] = {
        {L"x.tmp", L"*.tmp", true},
        {L"x.tmpl", L"*.tmp", false},  // no short name ever answers for it
        {L"longname_here.tmpfile", L"*.tmp", false},
        {L"README", L"*.*", true},     // "all files", dotted or not
        {L"README", L"*", true},
        {L"ab", L"??", false},         // "?" is a character of the name
        {L"??", L"??", true},
        {L"a.b.c", L"*.c", true},
        {L"a.b.c", L"a*c", true},
        {L"abcabd", L"*abd", true},
        {L"x", L"x*", true},
        {L"", L"*", true},
        {L"a", L"", false},
        {L"a.txt", L"a.txt", true},
        {L"a.txt", L"*.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.name) + " ~ " + Shown(c.pattern));
        EXPECT_EQ(MatchesNamePattern(c.name, c.pattern), c.matches);
    }
    EXPECT_TRUE(IsNamePattern(L"C:\\x\\*.tmp"));
    EXPECT_FALSE(IsNamePattern(L"C:\\x\\??"));
}

TEST(WidePath, RenderedPathsComparedNameByName) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    const Case cases[] = {
        {L"\\\\?\\Z:\\t\\tree\\x.txt", L"\\\\?\\Z:\\t\\tree\\x.txt", true},
        {L"\\\\?\\Z:\\t\\TREE\\x.txt", L"\\\\?\\Z:\\t\\tree\\x.txt", false},  // case counts
        {L"\\\\?\\Z:\\t\\tree\\a", L"\\\\?\\Z:\\t\\tree\\a.", true},          // as one platform renders "a."
        {L"\\\\?\\Z:\\t\\tree\\x.txt", L"\\\\?\\Z:\\t\\tree\\sub\\x.txt", false},
        {L"\\\\?\\Z:\\t\\tree\\", L"\\\\?\\Z:\\t\\tree", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.a) + " ~ " + Shown(c.b));
        EXPECT_EQ(SameRenderedPath(c.a, c.b), c.same);
    }
}

}  // namespace
}  // namespace kestrune
