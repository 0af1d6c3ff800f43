// The entries of a definition file taken apart, without the platform.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "apps/definition_entry.h"

namespace kestrune::apps {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitFields, AnEmptyFieldEndsTheSplit) {
    struct Case {
        const char* separator;
        const char* text;
        Fields expected;
    };
    const Case cases[] = {
        {";", "", {""}},
        {";", "a", {"a"}},
        {";", "a;b", {"a", "b"}},
        {";", "a;b;", {"a", "b", ""}},
        {";", "a;;b", {"a", ";b"}},
        {";", ";a;b", {";a;b"}},
        {";", "a;b;;c;d", {"a", "b", ";c;d"}},
        {";", ";;", {";;"}},
        {";", "a;", {"a", ""}},
        {";", "r: x;k: y;t: z;f: w;n: v", {"r: x", "k: y", "t: z", "f: w", "n: v"}},
        // The rest goes on after the separator's first character only.
        {"::", "a::b", {"a", ":b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.text + "]");
        EXPECT_EQ(SplitFields(c.separator, c.text), c.expected);
    }
}

TEST(FieldValue, BeginsAfterTheLastColon) {
    struct Case {
        const char* field;
        std::size_t skip;
        bool hasColon;
        const char* value;
    };
    const Case cases[] = {
        {"Root: HKEY_CURRENT_USER", 2, true, "HKEY_CURRENT_USER"},
        {"Key: \\Software\\Vendor", 3, true, "Software\\Vendor"},
        {"Key: \\Software\\Vendor", 2, true, "\\Software\\Vendor"},
        {"Key:\\Software", 3, true, "oftware"},  // one character too few: the path loses its first
        {"a:b:cd", 2, true, "d"},                 // the last colon counts
        {"Location: C:\\Temp", 2, true, "Temp"},  // so a value cannot hold a colon
        {"Name: C:\\x.txt", 2, true, "x.txt"},     // and a name never a drive
        {"Name:x", 2, true, ""},
        {"Name:", 2, true, ""},  // ends before its value: empty, never past the text
        {"Name:", 3, true, ""},
        {":", 2, true, ""},
        {"no colon", 2, false, ""},
        {"", 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string value = "poison";
        EXPECT_EQ(FieldValue(c.field, c.skip, &value), c.hasColon);
        if (c.hasColon) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ParseVersion, SignAndLeadingDigits) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12", 12},
        {"  7", 7},
        {"\t42", 42},
        {"+3", 3},
        {"-12x", -12},
        {"1.5", 1},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},  // no blank between sign and digits
        {"0x10", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseVersion(c.text), c.expected);
    }
}

std::string Reg(const std::string& root, const std::string& key, const std::string& name) {
    return "Root: " + root + ";Key: \\" + key + ";Type: Key;Flags: Tree;Name: " + name;
}

TEST(ParseRegistryEntry, FieldsRootAndPath) {
    struct Case {
        const char* label;
        std::string entry;
        bool valid;
        RegistryRoot root;
        const char* deletePath;
        bool namesSubkey;
    };
    const Case cases[] = {
        {"current user", Reg("HKEY_CURRENT_USER", "Software\\Vendor", "Recent"), true, RegistryRoot::kCurrentUser,
         "Software\\Vendor\\Recent", true},
        {"local machine in small letters", Reg("hkey_local_machine", "Software\\Vendor", "Recent"), true,
         RegistryRoot::kLocalMachine, "Software\\Vendor\\Recent", true},
        {"another root", Reg("HKEY_USERS", "Software\\Vendor", "Recent"), true, RegistryRoot::kOther,
         "Software\\Vendor\\Recent", true},
        {"sixth field without colon", Reg("HKEY_CURRENT_USER", "S", "R") + ";extra", true,
         RegistryRoot::kCurrentUser, "S\\R", true},
        {"trailing separator", Reg("HKEY_CURRENT_USER", "S", "R") + ";", true, RegistryRoot::kCurrentUser, "S\\R",
         true},
        {"subkey with a path", Reg("HKEY_CURRENT_USER", "S", "A\\B"), true, RegistryRoot::kCurrentUser, "S\\A\\B",
         true},
        {"one character too few before the path", "Root: HKEY_CURRENT_USER;Key:\\Software\\V;T: k;F: t;Name: R",
         true, RegistryRoot::kCurrentUser, "oftware\\V\\R", true},
        {"four fields", "Root: HKEY_CURRENT_USER;Key: \\S;Type: Key;Name: R", false, RegistryRoot::kOther, "",
         false},
        {"third field without colon", "Root: HKEY_CURRENT_USER;Key: \\S;Key;Flags: Tree;Name: R", false,
         RegistryRoot::kOther, "", false},
        {"fifth field without colon", "Root: HKEY_CURRENT_USER;Key: \\S;Type: Key;Flags: Tree;R", false,
         RegistryRoot::kOther, "", false},
        {"empty field in the middle", "Root: HKEY_CURRENT_USER;;Key: \\S;Type: Key;Flags: Tree;Name: R", false,
         RegistryRoot::kOther, "", false},
        // Either part empty would name the field-2 key itself or a key
        // right below the root.
        {"empty subkey", Reg("HKEY_CURRENT_USER", "Software", ""), true, RegistryRoot::kCurrentUser, "Software\\",
         false},
        {"subkey of backslashes", Reg("HKEY_CURRENT_USER", "Software", "\\\\"), true, RegistryRoot::kCurrentUser,
         "Software\\\\\\", false},
        {"empty key path", Reg("HKEY_CURRENT_USER", "", "Software"), true, RegistryRoot::kCurrentUser, "\\Software",
         false},
        {"key path of backslashes", Reg("HKEY_CURRENT_USER", "\\", "Software"), true, RegistryRoot::kCurrentUser,
         "\\\\Software", false},
        {"both empty", Reg("HKEY_CURRENT_USER", "", ""), true, RegistryRoot::kCurrentUser, "\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RegistryEntry entry = ParseRegistryEntry(c.entry);
        EXPECT_EQ(entry.valid, c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(entry.root, c.root);
        EXPECT_EQ(entry.deletePath, c.deletePath);
        EXPECT_EQ(entry.namesSubkey, c.namesSubkey);
    }
    const RegistryEntry entry = ParseRegistryEntry(Reg("HKEY_CURRENT_USER", "Software\\Vendor", "Recent"));
    EXPECT_EQ(entry.fields.size(), 5u);
    EXPECT_EQ(entry.rootName, "HKEY_CURRENT_USER");
    EXPECT_EQ(entry.keyPath, "Software\\Vendor");
    EXPECT_EQ(entry.subkey, "Recent");
}

std::string File(const std::string& location, const std::string& type, const std::string& action,
                 const std::string& name) {
    return "Location: " + location + ";Type: " + type + ";Action: " + action + ";Name: " + name;
}

TEST(ParseFileEntry, FieldsTypeActionAndMacro) {
    struct Case {
        const char* label;
        std::string entry;
        bool valid;
        FileEntryType type;
        FileEntryAction action;
        const char* location;
        const char* fileName;
        bool needsMacro;
        const char* macro;  // null: none found
    };
    const Case cases[] = {
        {"file delete", File("%AppData%\\Vendor", "File", "delete", "recent.lst"), true, FileEntryType::kFile,
         FileEntryAction::kDelete, "%AppData%\\Vendor", "recent.lst", true, "%AppData%"},
        {"letter case of type and action", File("%Personal%\\V", "FILE", "ERASEMATCH", "*.bak"), true,
         FileEntryType::kFile, FileEntryAction::kEraseMatch, "%Personal%\\V", "*.bak", true, "%Personal%"},
        {"folder", File("%LocalAppData%\\V\\Cache", "folder", "Empty", "*.*"), true, FileEntryType::kFolder,
         FileEntryAction::kOther, "%LocalAppData%\\V\\Cache", "*.*", true, "%LocalAppData%"},
        {"another type", File("%Windows%\\Temp", "Files", "delete", "a"), true, FileEntryType::kOther,
         FileEntryAction::kDelete, "%Windows%\\Temp", "a", true, "%Windows%"},
        {"another action", File("%ProgramFiles%\\V", "File", "remove", "a"), true, FileEntryType::kFile,
         FileEntryAction::kOther, "%ProgramFiles%\\V", "a", true, "%ProgramFiles%"},
        {"macro letter case counts", File("%appdata%\\V", "File", "delete", "a"), true, FileEntryType::kFile,
         FileEntryAction::kDelete, "%appdata%\\V", "a", true, nullptr},
        {"percent without macro", File("%Temp%\\V", "File", "delete", "a"), true, FileEntryType::kFile,
         FileEntryAction::kDelete, "%Temp%\\V", "a", true, nullptr},
        {"first macro in table order", File("%LocalAppData%\\%AppData%", "Folder", "x", "y"), true,
         FileEntryType::kFolder, FileEntryAction::kOther, "%LocalAppData%\\%AppData%", "y", true, "%AppData%"},
        {"a later macro behind an unknown one", File("%Temp%\\%CommonAppData%", "Folder", "x", "y"), true,
         FileEntryType::kFolder, FileEntryAction::kOther, "%Temp%\\%CommonAppData%", "y", true,
         "%CommonAppData%"},
        {"no percent at the start: no macro", File("\\Data\\%AppData%", "File", "delete", "a"), true,
         FileEntryType::kFile, FileEntryAction::kDelete, "\\Data\\%AppData%", "a", false, nullptr},
        {"the drive's colon is the last one", File("C:\\Data", "File", "delete", "a"), true, FileEntryType::kFile,
         FileEntryAction::kDelete, "Data", "a", false, nullptr},
        {"empty location", File("", "Folder", "x", "y"), true, FileEntryType::kFolder, FileEntryAction::kOther, "",
         "y", false, nullptr},
        {"three fields", "Location: %AppData%\\V;Type: File;Action: delete", false, FileEntryType::kOther,
         FileEntryAction::kOther, "", "", false, nullptr},
        {"fourth without colon", "Location: %AppData%\\V;Type: File;Action: delete;a.txt", false,
         FileEntryType::kOther, FileEntryAction::kOther, "", "", false, nullptr},
        {"empty field in the middle", "Location: %AppData%\\V;;Type: File;Action: delete;Name: a", false,
         FileEntryType::kOther, FileEntryAction::kOther, "", "", false, nullptr},
        {"fifth field ignored", File("%AppData%\\V", "File", "delete", "a") + ";junk", true, FileEntryType::kFile,
         FileEntryAction::kDelete, "%AppData%\\V", "a", true, "%AppData%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FileEntry entry = ParseFileEntry(c.entry);
        EXPECT_EQ(entry.valid, c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(entry.type, c.type);
        EXPECT_EQ(entry.action, c.action);
        EXPECT_EQ(entry.location, c.location);
        EXPECT_EQ(entry.fileName, c.fileName);
        EXPECT_EQ(entry.needsMacro, c.needsMacro);
        if (c.macro == nullptr) {
            EXPECT_EQ(entry.macro, nullptr);
        } else {
            ASSERT_NE(entry.macro, nullptr);
            EXPECT_STREQ(entry.macro->text, c.macro);
        }
    }
}

TEST(FolderMacros, TableAndExpansion) {
    const std::pair<const char*, int> expected[] = {{"%AppData%", 26}, {"%Personal%", 5},
                                                    {"%ProgramFiles%", 38}, {"%Windows%", 36},
                                                    {"%CommonAppData%", 35}, {"%LocalAppData%", 28}};
    ASSERT_EQ(kFolderMacroCount, 6u);
    for (std::size_t i = 0; i < kFolderMacroCount; ++i) {
        EXPECT_STREQ(kFolderMacros[i].text, expected[i].first);
        EXPECT_EQ(kFolderMacros[i].csidl, expected[i].second);
    }
    const FolderMacro& appData = kFolderMacros[0];
    EXPECT_EQ(ExpandFolderMacro("%AppData%\\V", appData, "C:\\R"), "C:\\R\\V");
    EXPECT_EQ(ExpandFolderMacro("%AppData%\\x\\%AppData%", appData, "C:\\R"), "C:\\R\\x\\C:\\R");
    EXPECT_EQ(ExpandFolderMacro("%AppData%%AppData%", appData, "R"), "RR");
    EXPECT_EQ(ExpandFolderMacro("%AppData%\\%Personal%", appData, "C:\\R"), "C:\\R\\%Personal%");
    EXPECT_EQ(ExpandFolderMacro("%appdata%", appData, "C:\\R"), "%appdata%");
    // The folder put in is not searched again.
    EXPECT_EQ(ExpandFolderMacro("%AppData%", appData, "%AppData%"), "%AppData%");
}

TEST(EntryNames, StayInsideTheirLocation) {
    struct Case {
        const char* name;
        bool deleteName;   // NameStaysInFolder
        bool matchPattern; // IsPlainNamePattern
    };
    const Case cases[] = {
        {"recent.lst", true, true},
        {"*.bak", true, true},
        {"*", true, true},
        {"a..b", true, true},
        {"...x", true, true},
        {".hidden", true, true},
        {"sub\\file.txt", true, false},
        {"sub/file.txt", true, false},
        {"", false, false},
        {"..", false, false},
        {"...", false, false},
        {".. ", false, false},
        {". .", false, false},
        {"..\\other.txt", false, false},
        {"../other.txt", false, false},
        {"sub\\..\\..\\x", false, false},
        {"sub\\..", false, false},
        {"\\rooted.txt", false, false},
        {"/rooted.txt", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.name + "]");
        EXPECT_EQ(NameStaysInFolder(c.name), c.deleteName);
        EXPECT_EQ(IsPlainNamePattern(c.name), c.matchPattern);
    }
}

TEST(FolderLocations, RootsAndSpecialFoldersAreProtected) {
    struct Case {
        const char* path;
        bool root;
        bool isProtected;
    };
    const std::vector<std::string> special = {"C:\\USERS\\ME\\APPDATA\\ROAMING", "C:\\WINDOWS\\",
                                              "\\\\SRV\\HOME\\ME\\DOCUMENTS"};
    const Case cases[] = {
        {"", true, true},
        {"\\", true, true},
        {"C:", true, true},
        {"C:\\", true, true},
        {"C:\\\\", true, true},
        {"C:/", true, true},
        {"\\\\server\\share", true, true},
        {"\\\\server\\share\\", true, true},
        {"\\\\server", true, true},
        {"\\\\?\\C:\\", true, true},
        {"\\\\.\\C:", true, true},
        {"\\\\?\\UNC\\server\\share\\", true, true},
        {"C:\\Data", false, false},
        {"\\\\server\\share\\Data", false, false},
        {"\\\\?\\C:\\Data", false, false},
        {"\\\\?\\UNC\\server\\share\\Data", false, false},
        // The special folders themselves and what holds them.
        {"C:\\users\\me\\AppData\\Roaming", false, true},
        {"C:\\users\\me\\AppData\\Roaming\\", false, true},
        {"C:\\users\\me\\AppData", false, true},
        {"C:\\users", false, true},
        {"C:\\Windows", false, true},
        {"\\\\srv\\home\\me", false, true},
        // Below them, or beside them, is what definitions name.
        {"C:\\users\\me\\AppData\\Roaming\\Vendor", false, false},
        {"C:\\Windows\\Temp", false, false},
        {"C:\\users\\me\\AppData\\Local", false, false},
        {"C:\\users\\me\\AppData\\Roam", false, false},
        {"C:\\Win", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsRootFolder(c.path), c.root);
        EXPECT_EQ(IsProtectedFolderLocation(c.path, special), c.isProtected);
    }
    EXPECT_FALSE(HoldsOrIsOneOf("C:\\Data", {}));
    EXPECT_FALSE(HoldsOrIsOneOf("C:\\Data", {""}));
}

TEST(EqualsNoCase, AsciiLetters) {
    EXPECT_TRUE(EqualsNoCase("HKEY_CURRENT_USER", "hkey_current_user"));
    EXPECT_TRUE(EqualsNoCase("", ""));
    EXPECT_FALSE(EqualsNoCase("File", "Files"));
    EXPECT_FALSE(EqualsNoCase("[", "{"));  // not letters
}

}  // namespace
}  // namespace kestrune::apps
