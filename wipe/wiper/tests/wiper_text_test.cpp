// The wiper's command line and progress text, as the driver builds and reads
// them and as kestrune.exe reads and writes them.
#include <gtest/gtest.h>

#include <string>

#include "wipe/wiper_command.h"
#include "wipe/wiper_output.h"

namespace kestrune::wipe {
namespace {

struct Parsed {
    bool progress;
    int percent;
    bool quoted;
    std::string path;
};

// A chunk as the driver holds it: backspaces blanked, read as a C string.
Parsed Parse(std::string chunk) {
    BlankBackspaces(chunk.data(), chunk.size());
    const WiperChunk parsed = ParseWiperChunk(chunk.c_str());
    return {parsed.progress, parsed.percent, parsed.quoted, std::string(parsed.path)};
}

TEST(WiperChunk, PercentageAndPath) {
    struct Case {
        std::string chunk;
        bool progress;
        int percent;
        bool quoted;
        const char* path;
    };
    const Case cases[] = {
        {"Wiping \"C:\\x\\a.txt\" (=45%", true, 45, true, "C:\\x\\a.txt"},
        {"(=45% \"C:\\x\\a.txt\"", true, 45, true, "C:\\x\\a.txt"},
        {"100%", true, 100, false, ""},
        {"100% \"C:\\x\"", true, 100, true, "C:\\x"},
        {"%", false, 0, false, ""},
        {"% \"C:\\x\" 45%", false, 0, true, "C:\\x"},  // the first "%" counts, at position 0
        {"(=45%", true, 45, false, ""},                  // no quotes: an empty path
        {"\"C:\\only one quote (=45%", true, 45, false, ""},
        {"(=5%", true, 5, false, ""},
        {"=7%", true, 7, false, ""},
        {"7%", true, 7, false, ""},
        {"(=12%", true, 12, false, ""},
        {"x 12%", true, 12, false, ""},
        {"1234%", true, 234, false, ""},  // only three characters
        {"(==%", true, 0, false, ""},     // no digits
        {"ab%", true, 0, false, ""},
        {"4x5%", true, 4, false, ""},     // reading stops at the first non-digit
        {" 4x%", true, 4, false, ""},
        {"-5%", true, 0, false, ""},
        {"(=45%(=46%", true, 45, false, ""},
        {"no progress here", false, 0, false, ""},
        {"\"a\" \"b\" (=9%", true, 9, true, "a"},
        {"\"\" (=9%", true, 9, true, ""},
        {"\"C:\\100%\\a\"", true, 100, true, "C:\\100%\\a"},  // a "%" in a path is taken as progress
        // Backspaces of a console redraw become blanks.
        {"\b\b\b\b\b(=46% \"C:\\a\"", true, 46, true, "C:\\a"},
        {"(=45%\b\b\b\b\b(=46%", true, 45, false, ""},
        {"\b\b\b\b99%", true, 99, false, ""},
        {"\b\b\b\b\b%", true, 0, false, ""},
        {std::string("(=3%\0(=9%", 9), true, 3, false, ""},
        {std::string("ab\0(=9%", 7), false, 0, false, ""},  // a C string ends at the NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        const Parsed parsed = Parse(c.chunk);
        EXPECT_EQ(parsed.progress, c.progress);
        EXPECT_EQ(parsed.percent, c.percent);
        EXPECT_EQ(parsed.quoted, c.quoted);
        EXPECT_EQ(parsed.path, c.path);
    }
}

TEST(WiperChunk, UpdatesReadBackAsWritten) {
    const char* const paths[] = {"C:\\x\\a.txt", "", "C:\\100%\\(=5%\\b.txt", "Q:\\"};
    for (const char* path : paths) {
        for (const int percent : {0, 5, 45, 99, 100}) {
            SCOPED_TRACE(std::string(path) + " " + std::to_string(percent));
            const std::string update = FormatWiperUpdate(percent, path);
            EXPECT_EQ(update.find('\b'), std::string::npos);
            const Parsed alone = Parse(update);
            EXPECT_TRUE(alone.progress);
            EXPECT_EQ(alone.percent, percent);
            EXPECT_EQ(alone.path, path);
            // Redrawn over the update before it, as on a console.
            const Parsed redrawn = Parse(std::string(update.size(), '\b') + update);
            EXPECT_EQ(redrawn.percent, percent);
            EXPECT_EQ(redrawn.path, path);
        }
    }
    EXPECT_EQ(FormatWiperUpdate(45, "C:\\a"), "(=45% \"C:\\a\"");
    EXPECT_EQ(FormatWiperUpdate(100, "C:\\a"), "100% \"C:\\a\"");
    EXPECT_EQ(FormatWiperUpdate(7, ""), "(=7%");
    EXPECT_EQ(FormatWiperUpdate(150, ""), "100%");
    EXPECT_EQ(FormatWiperUpdate(-3, ""), "(=0%");
}

TEST(WiperCommandLine, DoubledBlanksAndQuotedPath) {
    EXPECT_EQ(WiperCommandLine(WiperJob::kFiles, "C:\\host\\kestrune.exe", 7, "C:\\x"),
              "C:\\host\\kestrune.exe  -p 7 -s  -q  \"C:\\x\"");
    EXPECT_EQ(WiperCommandLine(WiperJob::kFreeSpace, "C:\\host\\kestrune.exe", 7, "C:\\x"),
              "C:\\host\\kestrune.exe  -p 7 -z  \"C:\\x\"");
    EXPECT_EQ(WiperCommandLine(WiperJob::kFiles, "W", 2147483647, ""), "W  -p 2147483647 -s  -q  \"\"");
    EXPECT_EQ(WiperCommandLine(WiperJob::kFreeSpace, "W", 35, "Q:\\"), "W  -p 35 -z  \"Q:\\\"");
}

TEST(WiperArguments, TheDriversLinesReadBack) {
    struct Case {
        WiperJob job;
        const char* wiper;
        int passes;
        const char* path;
    };
    const Case cases[] = {
        {WiperJob::kFiles, "C:\\host\\kestrune.exe", 7, "C:\\x"},
        {WiperJob::kFreeSpace, "C:\\host\\kestrune.exe", 1, "Q:\\"},  // a root: no escape before the quote
        {WiperJob::kFiles, "C:\\Program Files\\Quenfold\\kestrune.exe", 3, "C:\\My Documents\\a b.txt"},
        {WiperJob::kFreeSpace, "C:\\Program Files (x86)\\Q -z\\KESTRUNE.EXE", 2, "D:"},
        {WiperJob::kFiles, "kestrune.exe", 2147483647, "C:\\kestrune.exe"},
        {WiperJob::kFiles, "C:\\a\\kestrune.exe", 4, "C:\\-p 9 -z\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wiper);
        const std::string line = WiperCommandLine(c.job, c.wiper, c.passes, c.path);
        const WiperArguments arguments = ParseWiperArguments(line, "kestrune.exe");
        ASSERT_EQ(arguments.outcome, WiperArguments::Outcome::kRun) << arguments.error;
        EXPECT_EQ(arguments.job, c.job);
        EXPECT_EQ(arguments.rounds, static_cast<unsigned>(c.passes));
        EXPECT_EQ(arguments.quiet, c.job == WiperJob::kFiles);
        EXPECT_EQ(arguments.path, c.path);
    }
}

TEST(WiperArguments, LinesTypedByHand) {
    using Outcome = WiperArguments::Outcome;
    struct Case {
        const char* line;
        Outcome outcome;
        WiperJob job;
        unsigned rounds;
        bool quiet;
        const char* path;
    };
    const Case cases[] = {
        {"kestrune.exe -s C:\\x", Outcome::kRun, WiperJob::kFiles, 7, false, "C:\\x"},
        {"kestrune -z \"D:\\\"", Outcome::kRun, WiperJob::kFreeSpace, 7, false, "D:\\"},
        {"\"C:\\a b\\kestrune.exe\" -q -p 2 -s \"C:\\a b\\c\"", Outcome::kRun, WiperJob::kFiles, 2, true, "C:\\a b\\c"},
        {"k.exe\t-P\t3\t-Z\tE:", Outcome::kRun, WiperJob::kFreeSpace, 3, false, "E:"},
        {"k.exe \"-s\" -z", Outcome::kRun, WiperJob::kFreeSpace, 7, false, "-s"},  // quoted: always the path
        {"k.exe /?", Outcome::kUsage, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s C:\\x -?", Outcome::kUsage, WiperJob::kFiles, 7, false, ""},
        {"k.exe", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s \"\"", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s -z C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s C:\\x C:\\y", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -p 0 -s C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -p -1 -s C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -p 2147483648 -s C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -p 12x -s C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -p", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -p \"3\" -s C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -x -s C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s \"C:\\x", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
        {"k.exe -s \"C:\\x\"y", Outcome::kBad, WiperJob::kFiles, 7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const WiperArguments arguments = ParseWiperArguments(c.line, "kestrune.exe");
        EXPECT_EQ(arguments.outcome, c.outcome) << arguments.error;
        if (c.outcome == Outcome::kBad) {
            EXPECT_FALSE(arguments.error.empty());
        }
        if (c.outcome != Outcome::kRun) continue;
        EXPECT_EQ(arguments.job, c.job);
        EXPECT_EQ(arguments.rounds, c.rounds);
        EXPECT_EQ(arguments.quiet, c.quiet);
        EXPECT_EQ(arguments.path, c.path);
    }
    EXPECT_EQ(WiperUsage().find('%'), std::string::npos);
}

}  // namespace
}  // namespace kestrune::wipe
