#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/fixed_text.h"
#include "frame/path_text.h"
#include "frame/stream_list.h"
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

// Records of the native stream listing, laid out as the platform fills them.
std::vector<unsigned char> StreamRecords(const std::vector<std::u16string>& names, std::size_t cut = 0) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t start = bytes.size();
        const std::uint32_t nameBytes = static_cast<std::uint32_t>(names[i].size() * 2);
        const std::uint32_t length = (24 + nameBytes + 7) & ~7u;
        bytes.resize(start + length);
        const std::uint32_t next = i + 1 < names.size() ? length : 0;
        std::memcpy(&bytes[start], &next, 4);
        std::memcpy(&bytes[start + 4], &nameBytes, 4);
        std::memcpy(&bytes[start + 24], names[i].data(), nameBytes);
    }
    if (cut != 0) bytes.resize(bytes.size() - cut);
    return bytes;
}

TEST(NamedDataStreams, EveryStreamButTheFilesOwnData) {
    struct Case {
        const char* label;
        std::vector<std::u16string> names;
        std::size_t cut;
        std::vector<std::wstring> expected;
        bool complete;
    };
    const Case cases[] = {
        {"own data only", {u"::$DATA"}, 0, {}, true},
        {"two named", {u"::$DATA", u":secret:$DATA", u":Zone.Identifier:$DATA"}, 0,
         {L":secret:$DATA", L":Zone.Identifier:$DATA"}, true},
        {"named before own", {u":a:$DATA", u"::$DATA"}, 0, {L":a:$DATA"}, true},
        {"not a data stream", {u"::$DATA", u":x:$OTHER"}, 0, {}, true},
        {"last record cut", {u"::$DATA", u":secret:$DATA"}, 8, {}, false},
        {"nothing filled", {}, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<unsigned char> records = StreamRecords(c.names, c.cut);
        bool complete = false;
        EXPECT_EQ(frame::NamedDataStreams(records.empty() ? nullptr : records.data(), records.size(), &complete),
                  c.expected);
        EXPECT_EQ(complete, c.complete);
    }
    // A next-entry offset pointing past the filled bytes, or back into the
    // record, ends the reading.
    for (const std::uint32_t next : {4u, 4096u}) {
        std::vector<unsigned char> records = StreamRecords({u"::$DATA", u":s:$DATA"});
        std::memcpy(&records[0], &next, 4);
        bool complete = true;
        EXPECT_TRUE(frame::NamedDataStreams(records.data(), records.size(), &complete).empty());
        EXPECT_FALSE(complete);
    }
}

}  // namespace
}  // namespace kestrune
