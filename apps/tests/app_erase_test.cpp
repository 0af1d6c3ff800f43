// EraseAppInfo on definitions of the test's own: registry keys below a key
// of the test's own, files and folders below special folders pointed at
// scratch folders, canaries beside every target.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "apps/app_erase.h"
#include "apps/app_scan.h"
#include "apps/app_table.h"
#include "apps/definition_entry.h"
#include "apps/apps_codes.h"
#include "apps/tests/apps_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/registry.h"
#include "tests/support/wide_files.h"

namespace kestrune::apps {
namespace {

using apps_test::Definition;
using apps_test::FileEntry;
using apps_test::RegEntry;
using Tree = std::vector<std::string>;

constexpr char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The special folder as the shell gives it to a host, or "".
std::string SpecialFolderText(int csidl) {
    char folder[MAX_PATH] = {};
    return ::SHGetSpecialFolderPathA(nullptr, folder, csidl, FALSE) ? folder : "";
}

// The 8.3 form of an existing path, as the platform gives it ("" when it
// gives none).
std::string ShortPathOf(const std::string& path) {
    std::vector<wchar_t> buffer(32768);
    const DWORD n = ::GetShortPathNameW(kt::Wide(path).c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    return n == 0 || n >= buffer.size() ? std::string() : kt::Narrow(std::wstring(buffer.data(), n));
}

std::string LastName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Levels of 100 characters beyond the code page (a Linux name holds 255
// bytes), the whole well beyond 260 characters.
std::wstring Deep(int levels = 3) {
    const wchar_t letters[] = {L'\u00E4', L'\u00F6', L'\u00FC'};
    std::wstring path;
    for (int i = 0; i < levels; ++i) path += (i == 0 ? L"" : L"\\") + std::wstring(100, letters[i]);
    return path;
}

Tree Without(Tree tree, const Tree& gone) {
    tree.erase(std::remove_if(tree.begin(), tree.end(),
                              [&](const std::string& e) { return std::find(gone.begin(), gone.end(), e) != gone.end(); }),
               tree.end());
    return tree;
}

class AppErase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kt::MakeFolders(defs_));
        ASSERT_TRUE(kt::MakeTree(canary_, {"keep.txt", "sub\\keep2.txt"}));
        char cwd[MAX_PATH] = {};
        ::GetCurrentDirectoryA(sizeof cwd, cwd);
        cwd_ = cwd;
        // A relative location would be read from here.
        ASSERT_TRUE(::SetCurrentDirectoryA(scratch_.path().c_str()));
    }
    void TearDown() override {
        EXPECT_EQ(kt::ListTree(canary_), (Tree{"keep.txt", "sub\\", "sub\\keep2.txt"}));
        EXPECT_EQ(kt::ReadFileOrEmpty(canary_ + "\\keep.txt"), "keep.txt");
        ::SetCurrentDirectoryA(cwd_.c_str());
    }

    // Writes the definition, records it as the scan does and erases it.
    ResultCode DefineAndErase(const std::string& name, const std::vector<std::string>& lines) {
        return WriteAndErase(name, Definition(name, lines), L"def" + std::to_wstring(++definitions_) + L".ini");
    }
    // The same with the file's bytes and name as they stand.
    ResultCode WriteAndErase(const std::string& name, const std::string& bytes, const std::wstring& fileName) {
        const std::wstring path = kt::LibraryPath(defs_) + L"\\" + fileName;
        if (!kt::WriteFileW(path, bytes)) return 0xBAD;
        if (ReadAppDefinition(path, nullptr) != kSuccess) return 0xBAD;
        return EraseAppInfo(name.c_str());
    }

    kt::ScratchFolder scratch_;
    kt::ShellFolderRedirect roaming_{"AppData", scratch_ / "roaming"};
    kt::ShellFolderRedirect local_{"Local AppData", scratch_ / "local"};
    kt::ShellFolderRedirect documents_{"Personal", scratch_ / "documents"};
    kt::TestRegistryKey key_;
    std::string defs_ = scratch_ / "defs";
    std::string canary_ = scratch_ / "canary";
    std::string local = scratch_ / "local";
    std::string cwd_;
    int definitions_ = 0;
};

TEST_F(AppErase, RefusalsAndLookup) {
    EXPECT_EQ(EraseAppInfo("Anything"), kEraseAppInfoUnknown);  // before any scan
    EXPECT_EQ(EraseAppInfo(nullptr), kEraseAppInfoNoName);
    EXPECT_EQ(EraseAppInfo(""), kEraseAppInfoNoName);
    const std::string longest(259, 'L');
    EXPECT_EQ(DefineAndErase(longest, {}), kSuccess);
    EXPECT_EQ(DefineAndErase("Mixed Case App", {}), kSuccess);
    EXPECT_EQ(EraseAppInfo("mIXED cASE aPP"), kSuccess);
    EXPECT_EQ(EraseAppInfo("Mixed Case"), kEraseAppInfoUnknown);
    EXPECT_EQ(EraseAppInfo(std::string(259, 'l').c_str()), kSuccess);
    EXPECT_EQ(EraseAppInfo(std::string(260, 'L').c_str()), kEraseAppInfoUnknown);
    EXPECT_EQ(EraseAppInfo(std::string(5000, 'L').c_str()), kEraseAppInfoUnknown);
}

TEST_F(AppErase, RegistryEntries) {
    const std::string k = key_.path();
    const std::string machine = "Software\\KestruneTests\\" + kt::CurrentTestName();
    const char* const hkcu = "HKEY_CURRENT_USER";
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        std::set<std::string> gone;  // of "target", "deep", "other", "machine"
    };
    const Case cases[] = {
        {"current user", {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "target")}, {"target", "deep"}},
        {"root in small letters", {"[Registry]", "Reg0=" + RegEntry("hkey_current_user", k, "target")},
         {"target", "deep"}},
        {"local machine", {"[Registry]", "Reg0=" + RegEntry("HKEY_LOCAL_MACHINE", machine, "target")}, {"machine"}},
        {"another root does nothing", {"[Registry]", "Reg0=" + RegEntry("HKEY_USERS", k, "target")}, {}},
        {"a subkey path", {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "target\\deep")}, {"deep"}},
        {"each number in turn",
         {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "target"), "Reg1=" + RegEntry(hkcu, k, "other")},
         {"target", "deep", "other"}},
        {"Reg1 without Reg0", {"[Registry]", "Reg1=" + RegEntry(hkcu, k, "target")}, {}},
        {"a gap ends the numbering",
         {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "target"), "Reg2=" + RegEntry(hkcu, k, "other")},
         {"target", "deep"}},
        {"four fields are skipped and the next number read",
         {"[Registry]", "Reg0=Root: HKEY_CURRENT_USER;Key: \\" + k + ";Type: Key;Name: other",
          "Reg1=" + RegEntry(hkcu, k, "target")},
         {"target", "deep"}},
        {"a field without colon is skipped",
         {"[Registry]", "Reg0=Root: HKEY_CURRENT_USER;Key: \\" + k + ";Key;Flags: Tree;Name: other",
          "Reg1=" + RegEntry(hkcu, k, "target")},
         {"target", "deep"}},
        {"an empty field in the middle ends the split",
         {"[Registry]", "Reg0=Root: HKEY_CURRENT_USER;;Key: \\" + k + ";Type: Key;Flags: Tree;Name: target"}, {}},
        {"fields after the fifth are ignored", {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "target") + ";junk"},
         {"target", "deep"}},
        {"one character too few before the path loses its first",
         {"[Registry]", "Reg0=Root: HKEY_CURRENT_USER;Key:\\" + k + ";Type: Key;Flags: Tree;Name: target"}, {}},
        // These would name the test's key itself (and its canary) or a key
        // right below the root.
        {"empty subkey", {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "")}, {}},
        {"subkey of backslashes", {"[Registry]", "Reg0=" + RegEntry(hkcu, k, "\\\\")}, {}},
        {"empty key path", {"[Registry]", "Reg0=" + RegEntry(hkcu, "", k + "\\target")}, {}},
        {"no registry section", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(kt::CreateKey(HKEY_CURRENT_USER, k + "\\target\\deep"));
        ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, k + "\\target", "v", "x"));
        ASSERT_TRUE(kt::CreateKey(HKEY_CURRENT_USER, k + "\\other"));
        ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, k + "\\canary", "v", "keep"));
        ASSERT_TRUE(kt::CreateKey(HKEY_LOCAL_MACHINE, machine + "\\target\\deep"));
        ASSERT_TRUE(kt::SetString(HKEY_LOCAL_MACHINE, machine + "\\canary", "v", "keep"));

        EXPECT_EQ(DefineAndErase(std::string("App ") + c.label, c.lines), kSuccess);

        EXPECT_EQ(kt::KeyExists(HKEY_CURRENT_USER, k + "\\target"), c.gone.count("target") == 0);
        EXPECT_EQ(kt::KeyExists(HKEY_CURRENT_USER, k + "\\target\\deep"), c.gone.count("deep") == 0);
        EXPECT_EQ(kt::KeyExists(HKEY_CURRENT_USER, k + "\\other"), c.gone.count("other") == 0);
        EXPECT_EQ(kt::KeyExists(HKEY_LOCAL_MACHINE, machine + "\\target"), c.gone.count("machine") == 0);
        EXPECT_EQ(kt::GetString(HKEY_CURRENT_USER, k + "\\canary", "v"), std::optional<std::string>("keep"));
        EXPECT_EQ(kt::GetString(HKEY_LOCAL_MACHINE, machine + "\\canary", "v"), std::optional<std::string>("keep"));
    }
    kt::DeleteKeyTree(HKEY_LOCAL_MACHINE, machine);
}

TEST_F(AppErase, FileAndFolderEntries) {
    const Tree full = {"keep.txt",       "loc\\",          "loc\\a.txt",     "loc\\b.log",
                       "loc\\c.log",     "loc\\sub\\",     "loc\\sub\\d.log", "loc\\sub\\e.txt",
                       "loc\\x.log\\",   "loc\\x.log\\inside.txt"};
    const std::string loc = "%LocalAppData%\\loc";
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        Tree gone;
        Tree readOnly = {};
    };
    const Case cases[] = {
        {"delete one file", {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "a.txt")}, {"loc\\a.txt"}},
        {"type and action in other letter case",
         {"[File/Folder]", "File0=" + FileEntry(loc, "FILE", "DELETE", "a.txt")},
         {"loc\\a.txt"}},
        {"delete a file below the location",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "sub\\e.txt")},
         {"loc\\sub\\e.txt"}},
        {"a read-only file stays",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "a.txt")},
         {},
         {"loc\\a.txt"}},
        {"a name that climbs out of the location",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "..\\keep.txt"),
          "File1=" + FileEntry(loc + "\\sub", "File", "delete", "..\\..\\keep.txt")},
         {}},
        {"rooted names",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "\\a.txt"),
          "File1=" + FileEntry(loc, "File", "delete", "/b.log"),
          "File2=" + FileEntry(loc, "File", "EraseMatch", "\\*.log")},
         {}},
        // A value begins after the last colon of its field, so a name never
        // holds a drive: what follows the drive is a name below the
        // location, and the files named whole are never reached.
        {"names with a drive",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", local + "\\keep.txt"),
          "File1=" + FileEntry(loc, "File", "delete", canary_ + "\\keep.txt"),
          "File2=" + FileEntry(loc, "File", "EraseMatch", local + "\\loc\\*.log")},
         {}},
        {"a missing file", {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "none.txt")}, {}},
        {"EraseMatch deletes the matching files directly inside",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "EraseMatch", "*.log")},
         {"loc\\b.log", "loc\\c.log"}},
        {"EraseMatch keeps a read-only file",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "erasematch", "*.log")},
         {"loc\\c.log"},
         {"loc\\b.log"}},
        {"EraseMatch with every name leaves the folders",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "EraseMatch", "*")},
         {"loc\\a.txt", "loc\\b.log", "loc\\c.log"}},
        {"EraseMatch patterns with a folder part",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "EraseMatch", "..\\*.txt"),
          "File1=" + FileEntry(loc, "File", "EraseMatch", "sub\\*.log"),
          "File2=" + FileEntry(loc + "\\sub", "File", "EraseMatch", "..")},
         {}},
        {"Folder empties the location and keeps it",
         {"[File/Folder]", "File0=" + FileEntry(loc, "Folder", "Empty", "*.*")},
         Without(full, {"keep.txt", "loc\\"})},
        {"Folder uses neither action nor name",
         {"[File/Folder]", "File0=" + FileEntry(loc + "\\sub", "FOLDER", "anything", "a.txt")},
         {"loc\\sub\\d.log", "loc\\sub\\e.txt"}},
        {"Folder deletes read-only files too",
         {"[File/Folder]", "File0=" + FileEntry(loc + "\\sub", "Folder", "x", "x")},
         {"loc\\sub\\d.log", "loc\\sub\\e.txt"},
         {"loc\\sub\\d.log"}},
        {"another type", {"[File/Folder]", "File0=" + FileEntry(loc, "Files", "delete", "a.txt")}, {}},
        {"another action", {"[File/Folder]", "File0=" + FileEntry(loc, "File", "remove", "a.txt")}, {}},
        {"a percent sign without a macro",
         {"[File/Folder]", "File0=" + FileEntry("%Local%\\loc", "File", "delete", "a.txt")},
         {}},
        {"macros are matched in their own letter case",
         {"[File/Folder]", "File0=" + FileEntry("%localappdata%\\loc", "Folder", "x", "x")},
         {}},
        {"three fields are skipped and the next number read",
         {"[File/Folder]", "File0=Location: " + loc + ";Type: File;Action: delete",
          "File1=" + FileEntry(loc, "File", "delete", "b.log")},
         {"loc\\b.log"}},
        {"a gap ends the numbering",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", "a.txt"),
          "File2=" + FileEntry(loc, "File", "delete", "b.log")},
         {"loc\\a.txt"}},
        {"a field without colon",
         {"[File/Folder]", "File0=Location: " + loc + ";Type: File;Action: delete;a.txt"},
         {}},
        {"targets beyond 260 characters that are not there",
         {"[File/Folder]", "File0=" + FileEntry(loc, "File", "delete", std::string(250, 'n')),
          "File1=" + FileEntry(loc + "\\" + std::string(250, 'n'), "Folder", "x", "x"),
          "File2=" + FileEntry(loc, "File", "delete", "c.log")},
         {"loc\\c.log"}},
    };
    // A folder named like the macro in another letter case, in the current
    // directory: a relative location would reach it.
    ASSERT_TRUE(kt::MakeTree(scratch_ / "%localappdata%\\loc", {"f.txt"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kt::RemoveTree(local);
        ASSERT_TRUE(kt::MakeTree(local, {"keep.txt", "loc\\a.txt", "loc\\b.log", "loc\\c.log", "loc\\sub\\d.log",
                                         "loc\\sub\\e.txt", "loc\\x.log\\inside.txt"}));
        ASSERT_EQ(kt::ListTree(local), full);
        for (const std::string& file : c.readOnly) {
            ASSERT_TRUE(::SetFileAttributesA((local + "\\" + file).c_str(), FILE_ATTRIBUTE_READONLY));
        }
        EXPECT_EQ(DefineAndErase(std::string("App ") + c.label, c.lines), kSuccess);
        EXPECT_EQ(kt::ListTree(local), Without(full, c.gone));
        for (const std::string& file : c.readOnly) {
            ::SetFileAttributesA((local + "\\" + file).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
    EXPECT_TRUE(kt::FileExists(scratch_ / "%localappdata%\\loc\\f.txt"));
}

TEST_F(AppErase, EveryMacroStandsForItsFolder) {
    // A folder of the test's own below each special folder: three of them
    // point at scratch folders, the other three are this scratch prefix's.
    const std::string own = "KestruneTests_" + kt::CurrentTestName();
    std::vector<std::string> lines = {"[File/Folder]"};
    std::vector<std::string> folders;
    int n = 0;
    for (const FolderMacro& macro : kFolderMacros) {
        char base[MAX_PATH] = {};
        ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, base, macro.csidl, FALSE)) << macro.text;
        const std::string folder = std::string(base) + "\\" + own;
        ASSERT_TRUE(kt::MakeTree(folder, {"Vendor\\f.txt", "Vendor\\keep.txt"})) << folder;
        folders.push_back(folder);
        lines.push_back("File" + std::to_string(n++) + "=" +
                        FileEntry(std::string(macro.text) + "\\" + own + "\\Vendor", "File", "delete", "f.txt"));
    }
    EXPECT_EQ(folders[0], scratch_ / ("roaming\\" + own));
    // Only the first macro is expanded; a second one stays as text.
    ASSERT_TRUE(kt::MakeTree(scratch_ / "roaming\\%Personal%", {"g.txt"}));
    lines.push_back("File" + std::to_string(n++) + "=" + FileEntry("%AppData%\\%Personal%", "File", "delete", "g.txt"));

    EXPECT_EQ(DefineAndErase("Macro App", lines), kSuccess);
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(kt::ListTree(folder), (Tree{"Vendor\\", "Vendor\\keep.txt"}));
        kt::RemoveTree(folder);
    }
    EXPECT_FALSE(kt::FileExists(scratch_ / "roaming\\%Personal%\\g.txt"));
    EXPECT_TRUE(kt::FolderExists(scratch_ / "roaming\\%Personal%"));
}

TEST_F(AppErase, AMacroTwiceIsReplacedTwiceAndMustGiveAFullPath) {
    // A folder path without drive letter (rooted on the current drive), so
    // that the location stays a valid path with the macro in it twice. Both
    // are replaced (the pure tests show it), and what that gives is no full
    // path: it would be read against the current drive, so nothing goes.
    const std::string twice = scratch_ / "twice";
    ASSERT_EQ(twice.substr(1, 2), ":\\");
    const std::string rooted = twice.substr(2);
    kt::ShellFolderRedirect roaming("AppData", rooted);
    char found[MAX_PATH] = {};
    ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, found, 26, FALSE));
    ASSERT_EQ(std::string(found), rooted);
    ASSERT_TRUE(kt::MakeTree(twice + rooted, {"f.txt", "keep.txt"}));
    EXPECT_EQ(DefineAndErase("Twice", {"[File/Folder]",
                                       "File0=" + FileEntry("%AppData%\\%AppData%", "File", "delete", "f.txt")}),
              kSuccess);
    EXPECT_TRUE(kt::FileExists(twice + rooted + "\\f.txt"));
    EXPECT_TRUE(kt::FileExists(twice + rooted + "\\keep.txt"));
}

TEST_F(AppErase, FolderEntriesLeaveProtectedLocationsAlone) {
    // Judged without erasing anything: these would reach far beyond the
    // test's own folders.
    const std::string windows = SpecialFolderText(36);
    const std::string common = SpecialFolderText(35);
    ASSERT_FALSE(windows.empty());
    ASSERT_FALSE(common.empty());
    // The prefix's own 8.3 name of the Common AppData folder ("PROG~BDQ").
    const std::string commonShort = ShortPathOf(common);
    ASSERT_NE(LastName(commonShort), LastName(common));
    ASSERT_TRUE(kt::MakeFolders(scratch_ / "documents\\sub"));
    const std::string roamingShort = ShortPathOf(scratch_ / "roaming");
    ASSERT_NE(roamingShort, scratch_ / "roaming");
    const std::string protectedLocations[] = {
        "",
        "\\",
        "C:",  // the drive's root, as "C:" + "\" + a name is
        "C:\\",
        "C:\\\\",
        "C:/",
        "Z:\\",
        windows,
        windows + "\\",
        windows + "\\system32\\..",
        windows + "\\..",
        "\\\\server\\share",
        "\\\\server\\share\\",
        scratch_ / "roaming",
        scratch_ / "roaming\\",
        scratch_ / "roaming\\Vendor\\..",
        scratch_ / "documents",
        local,
        scratch_.path(),  // holds three of them
        scratch_ / "local\\..",
        ".",          // the current directory: the scratch folder
        "local\\..",  // relative, and the same
        "C:\\users",
        // A macro folder in another spelling: by its 8.3 name, with
        // slashes, "..", another letter case or a trailing dot.
        windows + "\\..\\" + LastName(commonShort),
        commonShort,
        Lower(commonShort),
        roamingShort,
        Slashed(windows),
        Slashed(windows) + "/",
        Slashed(scratch_ / "roaming"),
        Upper(windows),
        Upper(scratch_ / "roaming"),
        windows + ".",
        windows + "\\.",
        scratch_ / "roaming.",
        scratch_ / "local\\..\\ROAMING.",
        scratch_ / "documents\\sub\\..\\",
        scratch_ / "documents\\sub\\..\\.",
        Slashed(scratch_ / "documents/sub/.."),
    };
    for (const std::string& location : protectedLocations) {
        SCOPED_TRACE(location);
        std::wstring folder = L"unchanged";
        EXPECT_FALSE(FolderEntryFolder(kt::Wide(location), &folder));
        EXPECT_EQ(folder, L"unchanged");
    }
    // The folder that is emptied, held in its full form.
    const std::string longName = scratch_ / std::string(250, 'p');
    for (const std::string& folder : {local + "\\Vendor", scratch_ / "roaming\\Other", longName}) {
        ASSERT_TRUE(kt::MakeFoldersW(kt::LibraryPath(folder))) << folder;
    }
    const struct {
        std::wstring location;
        std::wstring folder;
    } accepted[] = {
        {kt::Wide(local + "\\Vendor"), kt::LibraryPath(local + "\\Vendor")},
        {kt::Wide(scratch_ / "roaming\\Vendor\\..\\Other\\"), kt::LibraryPath(scratch_ / "roaming\\Other")},
        {kt::Wide(longName), kt::LibraryPath(longName)},  // no bound on the length
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(kt::Narrow(c.location));
        std::wstring folder;
        EXPECT_TRUE(FolderEntryFolder(c.location, &folder));
        EXPECT_EQ(folder, c.folder);
    }
    // Neither a relative location (it would be the current directory's,
    // whichever that is) nor a missing one names a folder to empty.
    for (const std::wstring& location : {std::wstring(L"local\\Vendor"), kt::Wide(local + "\\Absent")}) {
        SCOPED_TRACE(kt::Narrow(location));
        std::wstring folder = L"unchanged";
        EXPECT_FALSE(FolderEntryFolder(location, &folder));
        EXPECT_EQ(folder, L"unchanged");
    }
    for (const std::string& folder : {local + "\\Vendor", scratch_ / "roaming\\Other", longName}) {
        kt::RemoveTreeW(kt::LibraryPath(folder));
    }

    // And through the eraser, where the worst would stay inside the scratch
    // folder.
    const Tree roamingTree = {"Vendor\\", "Vendor\\a.txt", "canary.txt"};
    ASSERT_TRUE(kt::MakeTree(scratch_ / "roaming", {"canary.txt", "Vendor\\a.txt"}));
    const std::string roamingShortName = "%LocalAppData%\\..\\..\\" + LastName(ShortPathOf(scratch_.path())) +
                                         "\\roaming";
    const std::string refused[] = {
        "%AppData%",
        "%AppData%\\",
        "%AppData%\\Vendor\\..",
        "%AppData%\\..",
        "%LocalAppData%\\..\\roaming",
        "%AppData%/",
        "%AppData%\\.",
        "%LocalAppData%/../roaming",
        "%LocalAppData%\\..\\ROAMING",
        "%LocalAppData%\\..\\roaming.",
        roamingShortName,
    };
    std::vector<std::string> lines = {"[File/Folder]"};
    for (const std::string& location : refused) {
        lines.push_back("File" + std::to_string(lines.size() - 1) + "=" + FileEntry(location, "Folder", "x", "x"));
    }
    EXPECT_EQ(DefineAndErase("Protected", lines), kSuccess);
    EXPECT_EQ(kt::ListTree(scratch_ / "roaming"), roamingTree);
    EXPECT_TRUE(kt::FolderExists(defs_));
    // Below the macro folder is what a definition names.
    EXPECT_EQ(DefineAndErase("Below", {"[File/Folder]", "File0=" + FileEntry("%AppData%\\Vendor", "Folder", "x", "x")}),
              kSuccess);
    EXPECT_EQ(kt::ListTree(scratch_ / "roaming"), (Tree{"Vendor\\", "canary.txt"}));
}

TEST_F(AppErase, AFolderEntryByTheShortNameOfCommonAppDataIsRefused) {
    // "%Windows%\..\PROG~BDQ" in the prefix names Common AppData. Pointed at
    // a scratch folder of the same kind of name, the entry's spelling is
    // that one's: the worst a failing guard does stays in the scratch.
    const std::string common = scratch_ / "ProgramData";
    ASSERT_TRUE(kt::MakeTree(common, {"canary.txt", "Vendor\\a.txt"}));
    kt::RegistryValueGuard userCommon(HKEY_LOCAL_MACHINE, kUserShellFolders, "Common AppData");
    kt::RegistryValueGuard plainCommon(HKEY_LOCAL_MACHINE, kShellFolders, "Common AppData");
    ASSERT_TRUE(kt::SetString(HKEY_LOCAL_MACHINE, kUserShellFolders, "Common AppData", common, REG_EXPAND_SZ));
    ASSERT_TRUE(kt::SetString(HKEY_LOCAL_MACHINE, kShellFolders, "Common AppData", common));
    ASSERT_EQ(SpecialFolderText(35), common);
    const std::string shortName = LastName(ShortPathOf(common));
    ASSERT_NE(shortName, "ProgramData");
    ASSERT_NE(shortName.find('~'), std::string::npos);

    const Tree commonTree = {"Vendor\\", "Vendor\\a.txt", "canary.txt"};
    EXPECT_EQ(DefineAndErase("Short",
                             {"[File/Folder]",
                              "File0=" + FileEntry("%LocalAppData%\\..\\" + shortName, "Folder", "Empty", "*.*"),
                              "File1=" + FileEntry("%LocalAppData%\\..\\" + Lower(shortName), "Folder", "Empty", "*.*"),
                              "File2=" + FileEntry("%LocalAppData%/../" + shortName + "/", "Folder", "Empty", "*.*"),
                              "File3=" + FileEntry("%LocalAppData%\\..\\" + shortName + "\\Vendor\\..", "Folder",
                                                   "Empty", "*.*")}),
              kSuccess);
    EXPECT_EQ(kt::ListTree(common), commonTree);
    // A folder below it is what a definition names.
    EXPECT_EQ(DefineAndErase("Below", {"[File/Folder]", "File0=" + FileEntry("%LocalAppData%\\..\\ProgramData\\Vendor",
                                                                             "Folder", "Empty", "*.*")}),
              kSuccess);
    EXPECT_EQ(kt::ListTree(common), (Tree{"Vendor\\", "canary.txt"}));
}

TEST_F(AppErase, EraseMatchLeavesMacroFoldersAndRootsAlone) {
    const std::string documents = scratch_ / "documents";
    const std::string documentsShort = ShortPathOf(documents);
    ASSERT_NE(documentsShort, documents);
    ASSERT_TRUE(kt::MakeFolders(documents + "\\sub"));
    const std::string refusedLocations[] = {
        "",
        "C:",
        "C:\\",
        "C:/",
        "Z:\\",
        "\\",
        "\\\\server\\share",
        SpecialFolderText(36),
        SpecialFolderText(36) + "\\system32\\..",
        SpecialFolderText(36) + "\\..",
        SpecialFolderText(35),
        SpecialFolderText(38),
        documents,
        documents + "\\",
        documents + ".",
        Upper(documents),
        Slashed(documents),
        documents + "\\sub\\..",
        documentsShort,
        local,
        scratch_ / "roaming",
    };
    for (const std::string& location : refusedLocations) {
        SCOPED_TRACE(location);
        std::wstring folder = L"unchanged";
        EXPECT_FALSE(MatchEntryFolder(kt::Wide(location), &folder));
        EXPECT_EQ(folder, L"unchanged");
    }
    // A folder that holds macro folders is no macro folder: only the files
    // directly in it are matched.
    std::wstring folder;
    EXPECT_TRUE(MatchEntryFolder(kt::Wide(scratch_.path()), &folder));
    EXPECT_EQ(folder, kt::LibraryPath(scratch_.path()));
    EXPECT_TRUE(MatchEntryFolder(kt::Wide(documents + "\\sub\\"), &folder));
    EXPECT_EQ(folder, kt::LibraryPath(documents + "\\sub"));

    // Through the eraser: nothing directly in Documents, nothing at a root.
    const Tree documentsTree = {"a.txt", "b.log", "sub\\", "sub\\c.txt"};
    ASSERT_TRUE(kt::MakeTree(documents, {"a.txt", "b.log", "sub\\c.txt"}));
    const std::string rootCanary = "kt-" + kt::CurrentTestName() + ".canary";
    ASSERT_TRUE(kt::WriteFileBytes("C:\\" + rootCanary, "keep"));
    const std::string entries[][2] = {
        {"%Personal%", "*"},
        {"%Personal%\\", "*.*"},
        {"%Personal%\\sub\\..", "*"},
        {"%Personal%/", "*.txt"},
        {"%Personal%.", "*"},
        {"%LocalAppData%\\..\\DOCUMENTS", "*"},
        {"%LocalAppData%\\..\\" + LastName(documentsShort), "*"},
        {"C:\\", rootCanary},
        {"C:", rootCanary},
        {"%Windows%\\..", rootCanary},
        {"%Windows%\\..\\.", rootCanary},
    };
    std::vector<std::string> lines = {"[File/Folder]"};
    for (const auto& entry : entries) {
        lines.push_back("File" + std::to_string(lines.size() - 1) + "=" +
                        FileEntry(entry[0], "File", "EraseMatch", entry[1]));
    }
    EXPECT_EQ(DefineAndErase("Matches", lines), kSuccess);
    EXPECT_EQ(kt::ListTree(documents), documentsTree);
    EXPECT_TRUE(kt::FileExists("C:\\" + rootCanary));
    ::DeleteFileA(("C:\\" + rootCanary).c_str());
    // Below the macro folder, the files match.
    EXPECT_EQ(DefineAndErase("Below", {"[File/Folder]", "File0=" + FileEntry("%Personal%\\sub", "File", "EraseMatch", "*")}),
              kSuccess);
    EXPECT_EQ(kt::ListTree(documents), (Tree{"a.txt", "b.log", "sub\\"}));
}

TEST_F(AppErase, AFolderEntryOfTheDriveIsTheRootNotTheCurrentDirectory) {
    // "C:" + "\" + a name is the root's; a "C:" entry is the root too, and is
    // left alone even where the current directory of the drive holds no
    // macro folder.
    const std::string cwd = scratch_ / "cwd";
    ASSERT_TRUE(kt::MakeTree(cwd, {"keep.txt", "sub\\keep.log"}));
    ASSERT_TRUE(::SetCurrentDirectoryA(cwd.c_str()));
    std::wstring folder = L"unchanged";
    EXPECT_FALSE(FolderEntryFolder(L"C:", &folder));
    EXPECT_FALSE(MatchEntryFolder(L"C:", &folder));
    EXPECT_EQ(folder, L"unchanged");
    EXPECT_EQ(DefineAndErase("Drive", {"[File/Folder]", "File0=" + FileEntry("C:", "Folder", "x", "x"),
                                       "File1=" + FileEntry("C:", "File", "EraseMatch", "keep.txt")}),
              kSuccess);
    EXPECT_EQ(kt::ListTree(cwd), (Tree{"keep.txt", "sub\\", "sub\\keep.log"}));
    // A relative location is nobody's: the current directory stays.
    EXPECT_FALSE(FolderEntryFolder(L"sub", &folder));
}

TEST_F(AppErase, EntriesOfAnyScriptAndDepth) {
    // The definition in UTF-16 (the profile functions' own form for text
    // beyond the code page); its locations, names and folder in several
    // scripts.
    const std::wstring base = kt::LibraryPath(local) + L"\\\u65E5\u672C";  // 日本
    const std::vector<std::wstring> entries = {
        L"keep \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC.txt",
        L"cache\\\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC.txt",
        L"cache\\\u0440\u0443\u0441\u0441\u043A\u0438\u0439\\\u0444\u0430\u0439\u043B.log",
        L"cache\\\u05E2\u05D1\u05E8\u05D9\u05EA.dat",
        L"cache\\\u4E2D\u6587\\\u6587\u4EF6.txt",
        L"cache\\\U0001F600.txt",
        L"match\\\u0436\u0443\u043A.log",
        L"match\\\u0436\u0443\u043A.txt",
        L"match\\\u0436\u0443\u043A.dir\\inside.log",  // a folder the pattern matches
        L"files\\\u03A9.dat",
        L"files\\\u0394.dat",
        L"deep\\" + Deep() + L"\\f.txt",
    };
    const std::string macro = "%LocalAppData%\\\xE6\x97\xA5\xE6\x9C\xAC";  // UTF-8 of the same
    struct Case {
        const char* label;
        std::vector<std::string> lines;  // UTF-8
        std::vector<std::wstring> gone;   // of the listing below base
    };
    const Case cases[] = {
        {"Folder empties a location in CJK characters",
         {"File0=" + FileEntry(macro + "\\cache", "Folder", "Empty", "*.*")},
         {L"cache\\\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC.txt", L"cache\\\u0440\u0443\u0441\u0441\u043A\u0438\u0439\\",
          L"cache\\\u0440\u0443\u0441\u0441\u043A\u0438\u0439\\\u0444\u0430\u0439\u043B.log",
          L"cache\\\u05E2\u05D1\u05E8\u05D9\u05EA.dat", L"cache\\\u4E2D\u6587\\", L"cache\\\u4E2D\u6587\\\u6587\u4EF6.txt",
          L"cache\\\U0001F600.txt"}},
        {"EraseMatch with a pattern beyond the code page",
         {"File0=" + FileEntry(macro + "\\match", "File", "EraseMatch", "\xD0\xB6\xD1\x83\xD0\xBA.*")},
         {L"match\\\u0436\u0443\u043A.log", L"match\\\u0436\u0443\u043A.txt"}},
        {"delete names a file beyond the code page",
         {"File0=" + FileEntry(macro + "\\files", "File", "delete", "\xCE\xA9.dat")},
         {L"files\\\u03A9.dat"}},
        {"Folder reaches beyond 260 characters",
         {"File0=" + FileEntry(macro + "\\deep", "Folder", "x", "x")},
         {L"deep\\" + Deep(1) + L"\\", L"deep\\" + Deep(2) + L"\\", L"deep\\" + Deep() + L"\\",
          L"deep\\" + Deep() + L"\\f.txt"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kt::RemoveTreeW(base);
        for (const std::wstring& entry : entries) {
            const std::wstring path = base + L"\\" + entry;
            ASSERT_TRUE(kt::MakeFoldersW(path.substr(0, path.find_last_of(L'\\')))) << kt::Narrow(entry);
            ASSERT_TRUE(kt::WriteFileW(path, "x")) << kt::Narrow(entry);
        }
        const std::vector<std::wstring> full = kt::ListTreeW(base);
        std::vector<std::string> lines = {"[File/Folder]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const std::string name = "Script " + std::to_string(round++);
        EXPECT_EQ(WriteAndErase(name, apps_test::Utf16File(Definition(name, lines)),
                                L"\u5B9A\u4E49 " + std::to_wstring(round) + L".ini"),
                  kSuccess);
        std::vector<std::wstring> expected;
        for (const std::wstring& entry : full) {
            if (std::find(c.gone.begin(), c.gone.end(), entry) == c.gone.end()) expected.push_back(entry);
        }
        EXPECT_EQ(kt::ListTreeW(base), expected);
    }
}

TEST_F(AppErase, LinksAreNeverFollowed) {
    ASSERT_TRUE(kt::MakeTree(local, {"loc\\a.txt", "loc\\sub\\b.txt", "loc2\\c.log"}));
    ASSERT_TRUE(kt::MakeDirectoryLink(local + "\\loc\\sub\\link", canary_));
    ASSERT_TRUE(kt::MakeDirectoryLink(local + "\\loc\\toplink", canary_));
    ASSERT_TRUE(kt::MakeDirectoryLink(local + "\\linkloc", canary_));
    // A folder link whose name matches the pattern of an EraseMatch entry.
    // (A Linux file link is no fixture for this: Wine lists it as a plain
    // file and deletes its target through it.)
    ASSERT_TRUE(kt::MakeDirectoryLink(local + "\\loc2\\dirlink.log", canary_));
    ASSERT_NE(kt::Attributes(local + "\\linkloc") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);

    // A link as the location, and a folder reached through one.
    for (const std::string& location : {local + "\\linkloc", local + "\\linkloc\\", local + "\\linkloc\\sub",
                                        local + "\\loc\\toplink\\sub\\..", Slashed(local + "\\linkloc\\sub")}) {
        SCOPED_TRACE(location);
        std::wstring folder = L"unchanged";
        EXPECT_FALSE(FolderEntryFolder(kt::Wide(location), &folder));
        EXPECT_FALSE(MatchEntryFolder(kt::Wide(location), &folder));
        EXPECT_EQ(folder, L"unchanged");
    }
    EXPECT_EQ(DefineAndErase("Linked",
                             {"[File/Folder]", "File0=" + FileEntry("%LocalAppData%\\loc", "Folder", "x", "x"),
                              "File1=" + FileEntry("%LocalAppData%\\linkloc", "Folder", "x", "x"),
                              "File2=" + FileEntry("%LocalAppData%\\loc2", "File", "EraseMatch", "*.log"),
                              "File3=" + FileEntry("%LocalAppData%\\linkloc\\sub", "Folder", "x", "x"),
                              "File4=" + FileEntry("%LocalAppData%\\linkloc", "File", "EraseMatch", "*"),
                              "File5=" + FileEntry("%LocalAppData%\\linkloc\\sub", "File", "EraseMatch", "*.txt"),
                              "File6=" + FileEntry("%LocalAppData%\\linkloc\\.", "File", "EraseMatch", "keep.txt")}),
              kSuccess);
    // Files are gone; links stay where the platform cannot remove them as
    // links (Wine cannot), their targets untouched (checked by TearDown).
    for (const std::string& left : kt::ListTree(local + "\\loc")) {
        EXPECT_TRUE(left == "sub\\" || left == "sub\\link\\" || left == "toplink\\") << left;
    }
    EXPECT_FALSE(kt::FileExists(local + "\\loc2\\c.log"));
    EXPECT_TRUE(kt::FolderExists(local + "\\loc2\\dirlink.log"));
}

TEST_F(AppErase, RegistryFirstAndTheDefinitionIsReadAgain) {
    const std::string k = key_.path();
    ASSERT_TRUE(kt::CreateKey(HKEY_CURRENT_USER, k + "\\target"));
    ASSERT_TRUE(kt::MakeTree(local, {"self\\", "keep.txt"}));
    // The definition lies in the folder that its first file entry empties:
    // the registry entry is done before, the second file entry never read.
    const std::string path = local + "\\self\\app.ini";
    ASSERT_TRUE(kt::WriteFileBytes(
        path, Definition("Self", {"[File/Folder]", "File0=" + FileEntry("%LocalAppData%\\self", "Folder", "x", "x"),
                                  "File1=" + FileEntry("%LocalAppData%", "File", "delete", "keep.txt"), "[Registry]",
                                  "Reg0=" + RegEntry("HKEY_CURRENT_USER", k, "target")})));
    ASSERT_EQ(ReadAppDefinition(kt::LibraryPath(path), nullptr), kSuccess);
    EXPECT_EQ(EraseAppInfo("Self"), kSuccess);
    EXPECT_FALSE(kt::KeyExists(HKEY_CURRENT_USER, k + "\\target"));
    EXPECT_EQ(kt::ListTree(local), (Tree{"keep.txt", "self\\"}));

    // What changed since the scan counts; a definition that is gone does
    // nothing.
    ASSERT_TRUE(kt::CreateKey(HKEY_CURRENT_USER, k + "\\target"));
    ASSERT_TRUE(kt::CreateKey(HKEY_CURRENT_USER, k + "\\other"));
    const std::string changed = defs_ + "\\changed.ini";
    const std::string vanished = defs_ + "\\vanished.ini";
    ASSERT_TRUE(kt::WriteFileBytes(changed, Definition("Changed")));
    ASSERT_TRUE(kt::WriteFileBytes(vanished, Definition("Vanished", {"[Registry]",
                                                                     "Reg0=" + RegEntry("HKEY_CURRENT_USER", k, "other")})));
    ASSERT_EQ(ScanDefinitionFolder(kt::LibraryPath(defs_), nullptr), 0u);
    ASSERT_TRUE(kt::WriteFileBytes(changed, Definition("Changed", {"[Registry]",
                                                                   "Reg0=" + RegEntry("HKEY_CURRENT_USER", k, "target")})));
    ASSERT_TRUE(::DeleteFileA(vanished.c_str()));
    EXPECT_EQ(EraseAppInfo("Changed"), kSuccess);
    EXPECT_EQ(EraseAppInfo("Vanished"), kSuccess);
    EXPECT_FALSE(kt::KeyExists(HKEY_CURRENT_USER, k + "\\target"));
    EXPECT_TRUE(kt::KeyExists(HKEY_CURRENT_USER, k + "\\other"));
}

}  // namespace
}  // namespace kestrune::apps
