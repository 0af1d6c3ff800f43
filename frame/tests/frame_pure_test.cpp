#include <gtest/gtest.h>

#include "frame/fixed_text.h"
#include "frame/path_text.h"
#include "frame/trace_format.h"

namespace kestrune {
namespace {

TEST(TraceRecord, BytesOfOneMessage) {
    struct Case {
        const char* message;
        std::string expected;
    };
    const Case cases[] = {
        {"a", "\r\na"},
        {"", "\r\n"},
        {"SecureDelete 3", "\r\nSecureDelete 3"},
        {"two\nlines", "\r\ntwo\r\nlines"},
        {"already\r\n", "\r\nalready\r\r\n"},  // text mode turns every \n into CR LF
        {"100% %s %n", "\r\n100% %s %n"},       // never a format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(TraceRecord(c.message), c.expected);
    }
    EXPECT_EQ(TraceRecord("a") + TraceRecord("b"), "\r\na\r\nb");
}

TEST(FolderOfModulePath, KeepsTheTrailingBackslash) {
    struct Case {
        const char* module;
        const char* fallback;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Tools\\host.exe", "D:\\cwd", "C:\\Tools\\"},
        {"C:\\host.exe", "D:\\cwd", "C:\\"},
        {"\\\\server\\share\\bin\\host.exe", "D:\\cwd", "\\\\server\\share\\bin\\"},
        {"host.exe", "D:\\cwd", "D:\\cwd\\"},   // no backslash: the current directory
        {"host.exe", "D:\\", "D:\\"},
        {"", "D:\\cwd", "D:\\cwd\\"},
        {"", "", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(FolderOfModulePath(c.module, c.fallback), c.expected);
    }
}

TEST(IsFullPath, DriveAndSharePathsOnly) {
    struct Case {
        const char* path;
        bool full;
    };
    const Case cases[] = {
        {"C:\\Apps\\QDM.exe", true},
        {"c:\\", true},
        {"\\\\server\\share\\QDM.exe", true},
        {"\\\\server\\share", true},
        {"QDM.exe", false},
        {"Apps\\QDM.exe", false},
        {".\\QDM.exe", false},
        {"..\\QDM.exe", false},
        {"C:QDM.exe", false},  // relative to the drive's current folder
        {"\\QDM.exe", false},  // relative to the current drive
        {"\\\\server", false},
        {"\\\\server\\", false},
        {"\\\\\\x", false},
        {"\\\\?\\C:\\QDM.exe", false},
        {"\\\\.\\C:\\QDM.exe", false},
        {"", false},
        {"1:\\x", false},
        {"C:/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsFullPath(c.path), c.full);
    }
}

TEST(JoinPath, OneBackslashBetween) {
    EXPECT_EQ(JoinPath("C:\\a", "b"), "C:\\a\\b");
    EXPECT_EQ(JoinPath("C:\\a\\", "b"), "C:\\a\\b");
    EXPECT_EQ(JoinPath("C:\\a\\", "\\b"), "C:\\a\\b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(JoinPath("C:\\a", ""), "C:\\a");
}

TEST(CopyText, BoundsAndTerminates) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(CopyText(buffer, 4, "abc"));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(CopyText(buffer, 4, "abcd"));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');  // nothing past the stated size
    EXPECT_FALSE(CopyText(buffer, 0, "a"));
    EXPECT_FALSE(CopyText(nullptr, 4, "a"));
    EXPECT_EQ(BoundedLength(nullptr, 10), 0u);
    EXPECT_EQ(BoundedLength("abc", 10), 3u);
    EXPECT_EQ(BoundedLength("abcdefghijkl", 10), 11u);  // longer than the limit
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

TEST(FolderPartOfPattern, UpToTheLastBackslash) {
    EXPECT_EQ(FolderPartOfPattern("C:\\a\\b\\*.*"), "C:\\a\\b\\");
    EXPECT_EQ(FolderPartOfPattern("C:\\*.tmp"), "C:\\");
    EXPECT_EQ(FolderPartOfPattern("*.tmp"), "");
    EXPECT_EQ(FolderPartOfPattern(""), "");
    EXPECT_TRUE(IsDotEntry("."));
    EXPECT_TRUE(IsDotEntry(".."));
    EXPECT_FALSE(IsDotEntry("..."));
    EXPECT_FALSE(IsDotEntry(".x"));
    EXPECT_TRUE(FitsPathBuffer(259));
    EXPECT_FALSE(FitsPathBuffer(260));
}

}  // namespace
}  // namespace kestrune
