// The pure decisions of the trace cleaners: which folder texts are roots,
// the temporary folder's pattern, and the walk's path buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "traces/trace_paths.h"

namespace kestrune::traces {
namespace {

TEST(IsDriveOrShareRoot, ByForm) {
    struct Case {
        const char* folder;
        bool root;
    };
    const Case cases[] = {
        // drive roots, however written
        {"C:\\", true},
        {"C:", true},  // the cleaner makes "C:\*.*" of it
        {"c:/", true},
        {"Z:\\\\", true},
        {"C:\\.", true},
        {"C:\\.\\", true},
        {"C:\\..", true},  // the platform stops ".." at the root
        {"C:\\..\\..", true},
        {"C:\\Windows\\..", true},
        {"C:\\Windows\\System32\\..\\..\\", true},
        {"C:\\ ", true},   // trailing spaces and dots are dropped
        {"C:\\...", true},
        {"C:\\. .\\", true},
        {"C:/Windows/..", true},
        // the root of the current drive
        {"\\", true},
        {"/", true},
        {"\\.", true},
        {"\\Temp\\..", true},
        // shares and servers
        {"\\\\server\\share", true},
        {"\\\\server\\share\\", true},
        {"//server/share/", true},
        {"\\\\server\\share\\.", true},
        {"\\\\server\\share\\dir\\..", true},
        {"\\\\server\\share\\..\\..", true},
        {"\\\\server", true},
        {"\\\\server\\", true},
        {"\\\\", true},
        {"\\\\\\share", true},  // no server name
        {"\\\\..\\share\\dir", true},
        {"\\\\server\\..\\dir", true},
        // device paths
        {"\\\\?\\C:\\", true},
        {"\\\\?\\C:", true},
        {"\\\\.\\C:\\", true},
        {"\\\\?\\UNC\\server\\share", true},
        {"\\\\?\\unc\\server\\share\\", true},
        {"\\\\?\\Volume{0b1e3f4a-0000-0000-0000-100000000000}\\", true},
        {"\\\\?\\Volume{0b1e3f4a-0000-0000-0000-100000000000}\\Temp", true},
        {"\\\\.\\PhysicalDrive0", true},
        {"\\\\?\\", true},
        // real folders
        {"C:\\Temp", false},
        {"C:\\Temp\\", false},
        {"C:\\users\\me\\AppData\\Local\\Temp", false},
        {"C:\\a\\..\\b", false},
        {"C:\\..\\Temp", false},
        {"C:\\.\\Temp", false},
        {"C:\\...\\Temp", false},
        {"C:\\x.", false},
        {"c:/temp/", false},
        {"\\Temp", false},
        {"\\\\server\\share\\Temp", false},
        {"\\\\server\\share\\a\\..\\b\\", false},
        {"\\\\?\\C:\\Temp", false},
        {"\\\\?\\UNC\\server\\share\\Temp", false},
        // relative texts depend on the current folder (the caller checks
        // their full paths)
        {"Temp", false},
        {"C:Temp", false},
        {"..", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(IsDriveOrShareRoot(c.folder), c.root);
    }
}

TEST(IsFullFolderPath, ByForm) {
    struct Case {
        const char* folder;
        bool full;
    };
    const Case cases[] = {
        {"C:\\Temp", true},     {"c:/temp", true},          {"Z:\\", true},
        {"\\\\server\\share\\t", true}, {"\\\\?\\C:\\Temp", true}, {"//server/share", true},
        {".", false},           {"..\\temp", false},       {"temp", false},
        {"C:temp", false},      {"C:", false},              {"\\temp", false},
        {"\\\\\\x", false},     {"", false},                {"1:\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(IsFullFolderPath(c.folder), c.full);
    }
}

TEST(TempFolderPattern, OneBackslashThenAll) {
    struct Case {
        std::string folder;
        std::string pattern;
    };
    const std::string folder255(255, 'f');
    const Case cases[] = {
        {"C:\\Temp", "C:\\Temp\\*.*"},
        {"C:\\Temp\\", "C:\\Temp\\*.*"},
        {"C:\\Temp\\\\", "C:\\Temp\\\\*.*"},  // taken as it stands
        {"C:\\Temp/", "C:\\Temp/\\*.*"},
        {"", ""},                              // never a pattern of an empty folder
        {folder255 + "\\", folder255 + "\\*.*"},  // 259 characters fit
        {folder255 + "x", ""},                      // 260 would not
        {std::string(300, 'f'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(TempFolderPattern(c.folder), c.pattern);
    }
    EXPECT_EQ(TempFolderPattern(folder255 + "\\").size(), 259u);
}

TEST(IsSameFolder, IgnoringCaseAndTrailingBackslashes) {
    EXPECT_TRUE(IsSameFolder("C:\\users\\Me", "c:\\USERS\\me\\"));
    EXPECT_TRUE(IsSameFolder("C:\\windows\\", "C:\\windows"));
    EXPECT_TRUE(IsSameFolder("C:/windows/", "C:\\windows"));
    EXPECT_FALSE(IsSameFolder("C:\\windows\\Temp", "C:\\windows"));
    EXPECT_FALSE(IsSameFolder("C:\\users\\me2", "C:\\users\\me"));
    EXPECT_FALSE(IsSameFolder("D:\\users\\me", "C:\\users\\me"));
}

TEST(RunMruValueNames, LettersThenTheOrder) {
    const auto names = RunMruValueNames();
    ASSERT_EQ(names.size(), 27u);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(names[i], std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(names[26], "MRUList");
}

TEST(WalkPaths, BuiltOnlyWhenTheyFit) {
    char out[260];
    std::memset(out, 'x', sizeof out);
    EXPECT_TRUE(BuildEntryPath("C:\\t\\", "name.txt", out));
    EXPECT_STREQ(out, "C:\\t\\name.txt");
    char sub[260];
    EXPECT_TRUE(BuildSubPattern(out, sub));
    EXPECT_STREQ(sub, "C:\\t\\name.txt\\*.*");

    const std::string folder(250, 'f');
    const std::string fits(9, 'n');
    std::memset(out, 'x', sizeof out);
    EXPECT_TRUE(BuildEntryPath(folder, fits.c_str(), out));  // 259 characters
    EXPECT_EQ(std::strlen(out), 259u);
    EXPECT_FALSE(BuildSubPattern(out, sub));
    std::memset(out, 'x', sizeof out);
    EXPECT_FALSE(BuildEntryPath(folder, (fits + "n").c_str(), out));
    EXPECT_EQ(out[0], 'x');  // nothing written
}

}  // namespace
}  // namespace kestrune::traces
