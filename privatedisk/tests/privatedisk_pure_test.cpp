// The private disk's texts and letter choices, without the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "privatedisk/drive_text.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/mount_text.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/recorded_path.h"

namespace kestrune::privatedisk {
namespace {

using Roots = std::vector<std::string>;

TEST(PrivateFolderTable, KeysAndNamesByIndex) {
    struct Case {
        int index;
        const char* key;  // null: refused
        const char* displayName;
    };
    const Case cases[] = {
        {0, "PVF_MyDocument", "My Documents"}, {1, "PVF_MyPhote", "My Pictures"}, {2, "PVF_MyAudio", "My Music"},
        {3, "PVF_MyVideo", "My Videos"},       {4, "PVF_MyGame", "My Games"},     {5, nullptr, nullptr},
        {-1, nullptr, nullptr},                {0x7FFFFFFF, nullptr, nullptr},   {-0x7FFFFFFF - 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const PrivateFolder* folder = FindPrivateFolder(c.index);
        if (c.key == nullptr) {
            EXPECT_EQ(folder, nullptr);
            continue;
        }
        ASSERT_NE(folder, nullptr);
        EXPECT_STREQ(folder->key, c.key);
        EXPECT_STREQ(folder->displayName, c.displayName);
    }
}

TEST(LauncherParameter, BuildsAndParsesBack) {
    EXPECT_EQ(LauncherParameter("C:\\Prog\\OmbrelHelp.exe", "EnumDrives"), "|C:\\Prog\\OmbrelHelp.exe|EnumDrives");
    EXPECT_EQ(LauncherParameter("C:\\Prog\\Dirshow.exe", "C:\\My Files"), "|C:\\Prog\\Dirshow.exe|C:\\My Files");
    EXPECT_EQ(CommandLauncherParameter("C:\\WINDOWS\\system32", "/c subst H: /d"),
              "|C:\\WINDOWS\\system32\\cmd.exe|/c subst H: /d");

    struct Case {
        const char* parameter;
        const char* program;  // null: not a launcher parameter
        const char* arguments;
    };
    const Case cases[] = {
        {"|C:\\Prog\\OmbrelHelp.exe|EnumDrives", "C:\\Prog\\OmbrelHelp.exe", "EnumDrives"},
        {"|C:\\Program Files\\Q\\a.exe|x y", "C:\\Program Files\\Q\\a.exe", "x y"},
        {"  \t|C:\\a.exe|x", "C:\\a.exe", "x"},  // the blank the shell puts before it
        {"|C:\\a.exe|", "C:\\a.exe", ""},
        {"|C:\\w\\cmd.exe|/c subst H: \"C:\\a b\"", "C:\\w\\cmd.exe", "/c subst H: \"C:\\a b\""},
        {"|C:\\a.exe|one|two", "C:\\a.exe", "one|two"},  // bars after the second belong to the arguments
        {"|C:\\a.exe|  padded  ", "C:\\a.exe", "  padded  "},
        {"\"|C:\\Program Files\\a.exe|x \"y\"\"", "C:\\Program Files\\a.exe", "x \"y\""},  // quoted at a prompt
        {"|C:\\a.exe|\"quoted\"", "C:\\a.exe", "\"quoted\""},  // a parameter that only ends with a quote
        {"\"\"", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"   ", nullptr, nullptr},
        {"C:\\a.exe|x", nullptr, nullptr},
        {"|", nullptr, nullptr},
        {"|C:\\a.exe", nullptr, nullptr},
        {"||x", nullptr, nullptr},
        {"|C:\\a\" x.exe|y", nullptr, nullptr},  // would end the program's quoting
        {"|\"C:\\a.exe\"|y", nullptr, nullptr},
        {"|\\\\server\\share\\a.exe|x", "\\\\server\\share\\a.exe", "x"},
        // Only a full path: a relative one is looked for in the launcher's
        // current folder.
        {"|cmd.exe|/c exit", nullptr, nullptr},
        {"|.\\cmd.exe|/c exit", nullptr, nullptr},
        {"|sub\\cmd.exe|x", nullptr, nullptr},
        {"|C:cmd.exe|x", nullptr, nullptr},
        {"|\\cmd.exe|x", nullptr, nullptr},
        {"|\\\\?\\C:\\a.exe|x", nullptr, nullptr},
        {"|\\\\.\\C:\\a.exe|x", nullptr, nullptr},
        {"|\\\\server|x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const auto request = ParseLauncherParameter(c.parameter);
        if (c.program == nullptr) {
            EXPECT_FALSE(request.has_value());
            continue;
        }
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->program, c.program);
        EXPECT_EQ(request->arguments, c.arguments);
        EXPECT_EQ(ProgramCommandLine(request->program, request->arguments),
                  std::string("\"") + c.program + "\"" + (*c.arguments ? std::string(" ") + c.arguments : ""));
    }
}

TEST(LauncherParameter, CommandLineTailAndSinglePath) {
    struct Case {
        const char* commandLine;
        const char* tail;
        const char* path;
    };
    const Case cases[] = {
        {"\"C:\\Prog Files\\Plainrun.exe\" |C:\\a.exe|x", "|C:\\a.exe|x", "|C:\\a.exe|x"},
        {"C:\\Prog\\Dirshow.exe C:\\My Files\\a b", "C:\\My Files\\a b", "C:\\My Files\\a b"},
        {"Dirshow.exe \"C:\\My Files\"", "\"C:\\My Files\"", "C:\\My Files"},
        {"Dirshow.exe \"C:\\My Files\"  ", "\"C:\\My Files\"  ", "C:\\My Files"},
        {"Dirshow.exe C:\\a\" --other", "C:\\a\" --other", "C:\\a\" --other"},  // one path, quotes and all
        {"\"C:\\x\"y.exe rest", "rest", "rest"},
        {"Dirshow.exe", "", ""},
        {"Dirshow.exe    ", "", ""},
        {"\"unclosed name", "", ""},
        {"", "", ""},
        {"Dirshow.exe \"\"", "\"\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(CommandLineTail(c.commandLine), c.tail);
        EXPECT_EQ(SinglePathArgument(CommandLineTail(c.commandLine)), c.path);
    }
}

TEST(MountCommands, TextsForCmdExe) {
    // subst by its full path; cmd.exe takes off the outer quotes.
    // /d ahead of /c: no AutoRun command of the registry runs first.
    EXPECT_EQ(MapArguments("C:\\WINDOWS\\system32", "E:", "C:\\Data\\Documents\\PVF_MyDocument"),
              "/d /c \"\"C:\\WINDOWS\\system32\\subst.exe\" E: \"C:\\Data\\Documents\\PVF_MyDocument\"\"");
    EXPECT_EQ(UnmapArguments("C:\\WINDOWS\\system32", "H:"), "/d /c \"\"C:\\WINDOWS\\system32\\subst.exe\" H: /d\"");
    EXPECT_EQ(CommandInterpreterPath("C:\\WINDOWS\\system32"), "C:\\WINDOWS\\system32\\cmd.exe");
    EXPECT_EQ(DriveLabelKey('E'),
              "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DriveIcons\\E\\DefaultLabel");
    EXPECT_EQ(DriveHelperRunValue("C:\\Prog"), "\"C:\\Prog\\OmbrelHelp.exe\" UnmountDisk");
    EXPECT_EQ(DriveHelperRunValue("C:\\"), "\"C:\\OmbrelHelp.exe\" UnmountDisk");
}

TEST(MountCommands, PathsCmdExeTakesAsOneQuotedArgument) {
    struct Case {
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"C:\\Users\\Ann\\Documents\\PVF_MyDocument", true},
        {"C:\\My Files & more (x86)\\a^b!c;d,e=f", true},  // plain text inside quotes
        {"\\\\server\\share\\PVF_MyGame", true},
        {"C:\\caf\xE9\\PVF_MyAudio", true},
        {"", true},
        {"C:\\a\" & calc & \"", false},
        {"C:\\%PATH%\\x", false},
        {"C:\\100%", false},
        {"C:\\a\nb", false},
        {"C:\\a\rb", false},
        {"C:\\a\tb", false},
        {std::string("C:\\a\x1F") + "b", false},
        {"C:\\a\x7F", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsCommandSafePath(c.path), c.safe);
    }
}

TEST(RecordedPath, OnlyAPlainFullPathOfAFolderIsUsed) {
    struct Case {
        std::wstring path;
        bool plain;
    };
    const Case cases[] = {
        {L"C:\\Users\\Ann\\Documents\\PVF_MyDocument", true},
        {L"c:\\x", true},
        {L"D:\\My Files & more (x86)\\a^b!c;d,e=f%g", true},  // cmd.exe's own check comes after
        {L"\\\\server\\share\\PVF_MyGame", true},
        {L"C:\\\u65E5\u672C\\\u03A9", true},
        {L"C:\\" + std::wstring(256, L'p'), true},  // 259 characters
        {L"C:\\" + std::wstring(257, L'p'), false},
        {L"", false},
        {L"PVF_MyDocument", false},  // relative
        {L"docs\\PVF_MyDocument", false},
        {L"C:PVF_MyDocument", false},
        {L"\\PVF_MyDocument", false},
        {L"/d", false},  // a switch of subst
        {L"C:/Users/Ann", false},
        {L"C:\\a/b", false},
        {L"C:\\", false},  // roots
        {L"C:", false},
        {L"\\\\server\\share", false},
        {L"\\\\server\\share\\", false},
        {L"\\\\server", false},
        {L"\\\\?\\C:\\x", false},  // device and extended forms
        {L"\\\\.\\C:\\x", false},
        {L"\\\\?\\UNC\\server\\share\\x", false},
        {L"C:\\x\\nul", false},
        {L"C:\\x\\CON.txt", false},
        {L"C:\\x\\com1", false},
        {L"C:\\x\\LPT9.log", false},
        {L"C:\\x\\com\u00B9", false},
        {L"C:\\x\\conout$", false},
        {L"C:\\x\\nul .txt", false},
        {L"C:\\x\\com10", true},
        {L"C:\\x\\console", true},
        {L"C:\\x\\..\\PVF_up", false},  // . and ..
        {L"C:\\x\\.\\y", false},
        {L"C:\\..", false},
        {L"C:\\x\\", false},  // empty names
        {L"C:\\x\\\\y", false},
        {L"C:\\x.", false},  // names the platform trims
        {L"C:\\x \\y", false},
        {L"C:\\x\\y:stream", false},
        {L"C:\\x\\*", false},
        {L"C:\\x\\a?b", false},
        {L"C:\\x\\a\"b", false},
        {L"C:\\x\\a<b", false},
        {L"C:\\x\\a>b", false},
        {L"C:\\x\\a|b", false},
        {L"C:\\x\\a\nb", false},
        {L"C:\\x\\a\rb", false},
        {L"C:\\x\\a\x7F", false},
        {L"1:\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(IsPlainFolderPath(c.path), c.plain);
    }
}

TEST(DriveText, RecordedValues) {
    struct Case {
        const char* driver;
        bool notMapped;
        char letter;  // of a value that is not "none"
    };
    const Case cases[] = {
        {"none", true, 0}, {"NONE", true, 0}, {"NoNe", true, 0}, {"H:", false, 'H'},   {"h:", false, 'h'},
        {"Q", false, 'Q'}, {"Hxyz", false, 'H'}, {"", false, 0}, {"&:", false, 0},      {"1:", false, 0},
        {" H:", false, 0}, {"none ", false, 'n'}, {"\xC4:", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_EQ(IsNotMappedValue(c.driver), c.notMapped);
        if (!c.notMapped) {
            EXPECT_EQ(RecordedDriveLetter(c.driver), c.letter);
        }
    }
    EXPECT_EQ(DriveText('H'), "H:");
    EXPECT_EQ(RootText('h'), "h:\\");
}

TEST(DriveText, DriveQueryAnswers) {
    struct Case {
        const char* value;
        bool answer;
    };
    const Case cases[] = {{"CDH", true}, {"C", true}, {"cd", true}, {"", false}, {"none", false}, {"None", false},
                          {"nonee", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsDriveAnswer(c.value), c.answer);
    }
    EXPECT_EQ(RootsOfLetters("ACD"), (Roots{"A:\\", "C:\\", "D:\\"}));
    EXPECT_EQ(RootsOfLetters(""), Roots{});
    EXPECT_EQ(LettersOfRoots({"A:\\", "C:\\", "D:\\"}), "ACD");
    EXPECT_EQ(LettersOfDriveMask(0), "");
    EXPECT_EQ(LettersOfDriveMask((1u << 2) | (1u << 25)), "CZ");
    EXPECT_EQ(LettersOfDriveMask(0xFFFFFFFFu), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // bits past Z are no drives
}

TEST(DriveText, SplitDriveStrings) {
    using namespace std::string_literals;
    EXPECT_EQ(SplitDriveStrings("A:\\\0C:\\\0D:\\\0\0"s), (Roots{"A:\\", "C:\\", "D:\\"}));
    EXPECT_EQ(SplitDriveStrings("C:\\\0Z:\\\0"s), (Roots{"C:\\", "Z:\\"}));  // the closing NUL not counted
    EXPECT_EQ(SplitDriveStrings("C:\\"s), (Roots{"C:\\"}));
    EXPECT_EQ(SplitDriveStrings(""s), Roots{});
    EXPECT_EQ(SplitDriveStrings("\0C:\\\0"s), Roots{});
}

TEST(DriveText, IsDriveInList) {
    const Roots list = {"C:\\", "d:\\", "Z:\\"};
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"C:\\", 1}, {"c:\\", 1}, {"D:\\", 1}, {"Z:\\", 1}, {"E:\\", 0},
                          {"C:", 0},   {"", 0},     {"C:\\\\", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDriveInList(c.text, list), c.expected);
    }
    EXPECT_EQ(IsDriveInList("C:\\", {}), 0);
}

TEST(DriveText, FirstFreeDriveFromCUp) {
    struct Case {
        const char* used;  // letters in use
        char expected;
    };
    const Case cases[] = {
        {"", 'C'},
        {"CZ", 'D'},
        {"ACD", 'E'},
        {"AB", 'C'},
        {"CDEFGHIJKLMNOPQRSTUVWXY", 'Z'},
        {"CDEFGHIJKLMNOPQRSTUVWXYZ", 0},  // a free A: or B: does not help
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
        {"cdef", 'G'},  // roots compare ignoring case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        EXPECT_EQ(FirstFreeDrive(RootsOfLetters(c.used)), c.expected);
    }
}

TEST(DriveText, FreeLettersAndInstallChoice) {
    struct Case {
        const char* used;
        const char* free;
        const char* install;  // letters of the folders 0 to 4
    };
    const Case cases[] = {
        {"ACD", "BEFGHIJKLMNOPQRSTUVWXYZ", "ZYXWV"},
        {"ABCDE", "FGHIJKLMNOPQRSTUVWXYZ", "ZYXWV"},
        {"ACDEFGHIJKLMNOPRSTUVWXY", "BQZ", "ZQBZZ"},
        {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ZYXWV"},  // the query failed
        {"cd", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ZYXWV"},  // lower case removes nothing
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "Z", "ZZZZZ"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "ZZZZZ"},
        {"BCDEFGHIJKLMNOPQRSTUVWXYZ", "A", "AZZZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        const std::string free = FreeLetters(c.used);
        EXPECT_EQ(free, c.free);
        std::string install;
        for (int index = 0; index < kPrivateFolderCount; ++index) install += InstallLetter(free, index);
        EXPECT_EQ(install, c.install);
    }
    EXPECT_EQ(InstallLetter("ABC", -1), 'Z');
}

}  // namespace
}  // namespace kestrune::privatedisk
