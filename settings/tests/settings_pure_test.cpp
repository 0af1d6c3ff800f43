// The stored forms of the account values and the text of the log-on entry.
#include <gtest/gtest.h>

#include <string>

#include "settings/account_encoding.h"
#include "settings/startup_entry.h"

namespace kestrune::settings {
namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(InvertText, ComplementsUpToTheFirstFF) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", "abc", Bytes({0x9E, 0x9D, 0x9C})},
        {"empty", "", ""},
        {"blank and digits", " 09", Bytes({0xDF, 0xCF, 0xC6})},
        {"high bytes", Bytes({0x80, 0xFE, 0x01}), Bytes({0x7F, 0x01, 0xFE})},
        {"FF ends the text", Bytes({'a', 0xFF, 'b'}), Bytes({0x9E})},
        {"FF first", Bytes({0xFF, 'a'}), ""},
        {"NUL ends the text", std::string("ab\0c", 4), Bytes({0x9E, 0x9D})},
        {"259 bytes whole", std::string(259, 'a'), std::string(259, '\x9E')},
        {"cut at 259 bytes", std::string(300, 'a'), std::string(259, '\x9E')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InvertText(c.text), c.expected);
    }
}

TEST(InvertText, IsItsOwnInverseForEveryByteButFF) {
    std::string all;
    for (int b = 1; b <= 0xFE; ++b) all.push_back(static_cast<char>(b));
    const std::string encoded = InvertText(all);
    ASSERT_EQ(encoded.size(), all.size());
    EXPECT_EQ(encoded.find('\0'), std::string::npos);
    EXPECT_EQ(InvertText(encoded), all);
}

TEST(ComplementedValue, EncodedBytesAndOneNul) {
    EXPECT_EQ(ComplementedValue("abc"), Bytes({0x9E, 0x9D, 0x9C, 0x00}));
    EXPECT_EQ(ComplementedValue(""), Bytes({0x00}));  // an empty name is the single byte 0x00
    EXPECT_EQ(ComplementedValue(Bytes({'x', 0xFF, 'y'})), Bytes({0x87, 0x00}));
    EXPECT_EQ(ComplementedValue(std::string(259, 'z')).size(), 260u);
}

TEST(StoredText, WhatTheHostGetsBack) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"secret", "secret"},
        {"", ""},
        {Bytes({'p', 'w', 0xFF, '!'}), "pw"},
        {Bytes({0xFF}), ""},
        {Bytes({0xE9, 0xFE}), Bytes({0xE9, 0xFE})},
        {std::string(259, 'q'), std::string(259, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoredText(c.text), c.expected);
        // Both forms give the host the same text.
        EXPECT_EQ(DecodeComplementedValue(ComplementedValue(c.text)), c.expected);
    }
}

TEST(FitsAccountText, AtMost259Bytes) {
    EXPECT_TRUE(FitsAccountText(""));
    EXPECT_TRUE(FitsAccountText(nullptr));
    EXPECT_TRUE(FitsAccountText(std::string(259, 'a').c_str()));
    EXPECT_FALSE(FitsAccountText(std::string(260, 'a').c_str()));
    EXPECT_FALSE(FitsAccountText(std::string(5000, 'a').c_str()));
}

TEST(FormOfStoredValue, TheTagTellsTheFormsApart) {
    struct Case {
        const char* name;
        std::string bytes;
        StoredForm expected;
    };
    const std::string tag(kProtectedTag);
    const Case cases[] = {
        {"protected", tag + Bytes({0x01, 0x00, 0x00, 0x00, 0x57}), StoredForm::kProtected},
        {"tag alone", tag, StoredForm::kProtected},
        {"complemented abc", ComplementedValue("abc"), StoredForm::kComplemented},
        {"complemented empty", ComplementedValue(""), StoredForm::kComplemented},
        {"nothing", "", StoredForm::kComplemented},
        {"part of the tag", tag.substr(0, 3), StoredForm::kComplemented},
        {"a blob of the system without the tag", Bytes({0x01, 0x00, 0x00, 0x00, 0xD0, 0x8C}),
         StoredForm::kComplemented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormOfStoredValue(c.bytes), c.expected);
    }
}

TEST(FormOfStoredValue, NoComplementedValueLooksProtected) {
    // Every value an earlier version can have written: each single byte and a
    // few texts around the tag's bytes.
    for (int b = 0; b <= 0xFF; ++b) {
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(FormOfStoredValue(ComplementedValue(text)), StoredForm::kComplemented) << b;
        EXPECT_EQ(FormOfStoredValue(ComplementedValue(text + "KA1")), StoredForm::kComplemented) << b;
    }
}

TEST(ProtectedValue, TagThenBlob) {
    const std::string blob = Bytes({0x01, 0x00, 0x02, 0xFF});
    const std::string value = ProtectedValue(blob);
    EXPECT_EQ(value, std::string(kProtectedTag) + blob);
    EXPECT_EQ(value.front(), '\0');  // an earlier version reads an empty text
    EXPECT_EQ(ProtectedBlob(value), blob);
    EXPECT_EQ(ProtectedBlob(std::string(kProtectedTag)), "");
    EXPECT_EQ(ProtectedBlob(ComplementedValue("abc")), "");
}

TEST(DecodeComplementedValue, ReadsWithin260Bytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"abc", Bytes({0x9E, 0x9D, 0x9C, 0x00}), "abc"},
        {"empty", Bytes({0x00}), ""},
        {"no bytes", "", ""},
        {"no terminator", Bytes({0x9E, 0x9D}), "ab"},
        {"stops at the first 0x00", Bytes({0x9E, 0x00, 0x9D, 0x00}), "a"},
        {"259 characters and NUL", ComplementedValue(std::string(259, 'k')), std::string(259, 'k')},
        {"260 bytes without NUL: cut to 259", std::string(260, '\x94'), std::string(259, 'k')},
        {"261 bytes: unreadable", std::string(260, '\x94') + '\0', std::nullopt},
        {"far too long", std::string(1000, '\x94'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeComplementedValue(c.bytes), c.expected);
    }
}

TEST(AcceptProtectedText, FitsAHostBuffer) {
    EXPECT_EQ(AcceptProtectedText("pw"), "pw");
    EXPECT_EQ(AcceptProtectedText(""), "");
    EXPECT_EQ(AcceptProtectedText(std::string("a\0b", 3)), "a");
    EXPECT_EQ(AcceptProtectedText(std::string(259, 'x')), std::string(259, 'x'));
    EXPECT_EQ(AcceptProtectedText(std::string(260, 'x')), std::nullopt);
    EXPECT_EQ(AcceptProtectedText(std::string(300, 'x') + '\0'), std::nullopt);
}

TEST(StartupEntry, ProgramPathBesideTheHost) {
    EXPECT_EQ(StartupProgramPath("C:\\Apps\\Tool\\"), "C:\\Apps\\Tool\\QDM.exe");
    EXPECT_EQ(StartupProgramPath("C:\\"), "C:\\QDM.exe");
}

TEST(StartupEntry, RunValueText) {
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> expected;
    };
    const std::string longest = "C:\\" + std::string(252, 'p') + ".exe";  // 259 characters
    const Case cases[] = {
        {"plain", "C:\\Apps\\Tool\\QDM.exe", "\"C:\\Apps\\Tool\\QDM.exe\" StartUp"},
        {"blanks stay inside the quotes", "C:\\Program Files\\Tool Box\\QDM.exe",
         "\"C:\\Program Files\\Tool Box\\QDM.exe\" StartUp"},
        {"share", "\\\\server\\share\\QDM.exe", "\"\\\\server\\share\\QDM.exe\" StartUp"},
        {"259 characters", longest, "\"" + longest + "\" StartUp"},
        {"empty", "", std::nullopt},
        {"260 characters", longest + "x", std::nullopt},
        {"a quote would end the path early", "C:\\a\" evil.exe \"", std::nullopt},
        {"a quote at the end", "C:\\a.exe\"", std::nullopt},
        {"a NUL inside", std::string("C:\\a\0b", 6), std::nullopt},
        // The Run value is a command line: no line break or other control
        // character, and no name that is looked for wherever log-on starts.
        {"a line break", "C:\\Tool\\QDM.exe\r\n\"C:\\evil.exe", std::nullopt},
        {"a tab", "C:\\Tool\\Q\tDM.exe", std::nullopt},
        {"a control character", "C:\\Tool\\QDM\x1F.exe", std::nullopt},
        {"a bare name", "QDM.exe", std::nullopt},
        {"one character", "a", std::nullopt},
        {"relative", "Tool\\QDM.exe", std::nullopt},
        {"relative to the drive", "C:QDM.exe", std::nullopt},
        {"relative to the current drive", "\\Tool\\QDM.exe", std::nullopt},
        {"device form", "\\\\?\\C:\\Tool\\QDM.exe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunValueText(c.path), c.expected);
    }
}

}  // namespace
}  // namespace kestrune::settings
