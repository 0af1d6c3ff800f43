// One fixture of names of every kind, put into the folder that each walk of
// the library works on: names in CJK, Greek, Cyrillic and emoji (surrogate
// pairs), names holding look-alikes of "\", "/", ":" and "..", a folder whose
// name the code page cannot spell with a link inside it, a path of more than
// 400 characters, a read-only and a hidden file, and links (Linux symlinks
// under Wine) to canaries outside. For each walk: what it must remove is
// gone, what it must keep is unchanged byte for byte, no canary is touched
// (not even the folders a best-fit reading of the look-alikes would name),
// and no record handed to the host runs past its buffer.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/wide_files.h"

namespace kt::reliability {
namespace {

struct FixtureFile {
    std::wstring path;  // relative to the walked folder
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    bool top() const { return path.find(L'\\') == std::wstring::npos; }
    bool txt() const { return path.size() > 4 && path.compare(path.size() - 4, 4, L".txt") == 0; }
    bool hidden() const { return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0; }
    bool readOnly() const { return (attributes & FILE_ATTRIBUTE_READONLY) != 0; }
};

std::wstring DeepFolder() {
    std::wstring deep = L"deep";
    for (int level = 0; level < 6; ++level) deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + level));
    return deep;
}

const std::vector<FixtureFile>& FixtureFiles() {
    static const std::vector<FixtureFile> files = {
        {L"plain.txt"},
        {L"\u65E5\u672C\u8A9E.txt"},                 // 日本語.txt
        {L"\u0416\u0443\u043A.txt"},                 // Жук.txt
        {L"\U0001F600\U0001F4A9.png"},               // two surrogate pairs
        {L"x\uFF3C..\uFF3C..\uFF3Cvictim.txt"},      // x＼..＼..＼victim.txt
        {L"a\uFF0Fb\uFF1Ac.txt"},                    // a／b：c.txt
        {L"readonly.txt", FILE_ATTRIBUTE_READONLY},
        {L"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {L"sub\\\u03A9mega.doc"},                    // sub\Ωmega.doc
        {L"X\uFF3C..\uFF3C..\uFF3Coutside\\inner.txt"},
        {L"\u65E5\u672C\\inside.txt"},               // 日本\inside.txt, beside a link
        {DeepFolder() + L"\\bottom.txt"},
    };
    return files;
}

// Folders of the fixture that hold no link, and the one that does.
const std::vector<std::wstring>& PlainFolders() {
    static const std::vector<std::wstring> folders = [] {
        std::vector<std::wstring> list = {L"sub", L"X\uFF3C..\uFF3C..\uFF3Coutside", L"deep"};
        std::wstring level = L"deep";
        for (int i = 0; i < 6; ++i) {
            level += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
            list.push_back(level);
        }
        return list;
    }();
    return folders;
}
const wchar_t kLinkHolder[] = L"\u65E5\u672C";

// What a walk takes of the fixture.
enum class Takes {
    kEverything,     // every file, and every folder that holds no link
    kEveryFile,      // every file; folders stay
    kSelected,       // every file neither hidden (not selected) nor read-only (deleted as it is); folders stay
    kTxtAnywhere,    // *.txt at any depth; folders stay
    kTopFiles,       // the files directly in the folder; folders stay
    kTopTxtWritable, // *.txt directly in the folder, read-only ones excepted
    kNothing,        // a listing
};

bool FileGoes(Takes takes, const FixtureFile& file) {
    switch (takes) {
        case Takes::kEverything:
        case Takes::kEveryFile: return true;
        case Takes::kSelected: return !file.hidden() && !file.readOnly();
        case Takes::kTxtAnywhere: return file.txt();
        case Takes::kTopFiles: return file.top();
        case Takes::kTopTxtWritable: return file.top() && file.txt() && !file.readOnly();
        case Takes::kNothing: return false;
    }
    return false;
}

// Wine cannot remove a Linux symlink through any Win32 call; the test does
// so from the Linux side.
bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
    const std::string from = UnixPathW(target);
    const std::string to = UnixPathW(link);
    if (from.empty() || to.empty() || !StartUnix({"/bin/ln", "-s", from, to})) return false;
    return WaitUntil([&] { return ExistsW(link); });
}

bool RemoveUnixLink(const std::wstring& link) {
    if (!ExistsW(link)) return true;
    const std::string unix = UnixPathW(link);
    if (unix.empty() || !StartUnix({"/bin/rm", "-f", unix})) return false;
    return WaitUntil([&] { return !ExistsW(link); });
}

// A tree's entries with their contents, for "unchanged byte for byte".
std::map<std::wstring, std::string> Contents(const std::wstring& root) {
    std::map<std::wstring, std::string> contents;
    for (const std::wstring& entry : ListTreeW(root)) {
        const std::wstring path = LibraryPath(root) + L"\\" + entry;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        contents[entry] = "a=" + std::to_string(attributes) +
                          ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::string() : " " + ReadFileW(path));
    }
    return contents;
}

std::string Shown(const std::wstring& text) { return Narrow(text); }

struct WalkCase {
    const char* label;
    std::function<std::string(const ScratchProfile&)> folder;  // the walked folder (ANSI, no trailing backslash)
    std::function<std::vector<std::string>(const std::string& folder)> call;
    Takes takes;
    bool removesFolder = false;   // the walked folder itself goes where it holds nothing left
    bool reportsFiles = false;    // every file it reaches is reported to the callback
    std::string definition = "";  // an entry of a definition for the application eraser
};

std::string Definition(const std::string& entry) {
    return "[Information]\r\nName=Any Names\r\nDescription=names of every kind\r\nVersion=1\r\n"
           "[File/Folder]\r\nFile0=" + entry + "\r\n";
}

std::vector<WalkCase> Cases() {
    const auto texts = [](const std::string& name) {
        return [name](const ScratchProfile& p) { return p / ("texts\\" + name); };
    };
    const auto special = [](const std::string& name, const std::string& below = "") {
        return [name, below](const ScratchProfile& p) { return p.Folder(name) + below; };
    };
    const std::string chrome = "\\Google\\Chrome\\User Data\\Default";
    const std::string firefox = "\\Mozilla\\Firefox\\Profiles\\k3x9.default";
    return {
        {"Kestrune2, a folder", texts("wiped"), [](const std::string& f) {
             return std::vector<std::string>{"Kestrune2", f, "1", "@cb"}; }, Takes::kEverything, true},
        {"Kestrune2, folder\\*.*", texts("wiped"), [](const std::string& f) {
             return std::vector<std::string>{"Kestrune2", f + "\\*.*", "1", "@cb"}; }, Takes::kEverything},
        {"Kestrune2, folder\\*.txt", texts("wiped"), [](const std::string& f) {
             return std::vector<std::string>{"Kestrune2", f + "\\*.txt", "1", "@cb"}; }, Takes::kTxtAnywhere},
        {"Kestrune, the wiper program", texts("wiped"), [](const std::string& f) {
             return std::vector<std::string>{"Kestrune", f, "1", "@cb"}; }, Takes::kEverything, true},
        {"temporary files", special("Temp"), [](const std::string&) {
             return std::vector<std::string>{"DeleteLocalUserTmpFiles", "@cb"}; }, Takes::kEverything, false, true},
        {"Internet cache", special("Cache"), [](const std::string&) {
             return std::vector<std::string>{"IE_Delete_History", "TempDir"}; }, Takes::kEverything},
        {"Internet history", special("History"), [](const std::string&) {
             return std::vector<std::string>{"DeleteLocalUserInternetBroHistory"}; }, Takes::kEverything},
        {"cookies", special("Cookies"), [](const std::string&) {
             return std::vector<std::string>{"DeleteLocalUserInternetCookies"}; }, Takes::kTopFiles},
        {"recent documents", special("Recent"), [](const std::string&) {
             return std::vector<std::string>{"DeleteLocalUserDocument", "@cb"}; }, Takes::kTopFiles},
        {"cache listing", texts("listed"), [](const std::string& f) {
             return std::vector<std::string>{"ScanInternetTempFiles", f + "\\*.*", "@cb"}; }, Takes::kNothing, false,
         true},
        {"cookie listing", special("Cookies"), [](const std::string&) {
             return std::vector<std::string>{"ScanLocalUserInternetCookies", "@cb"}; }, Takes::kNothing},
        {"Chrome cache", special("Local AppData", chrome + "\\Cache"), [](const std::string&) {
             return std::vector<std::string>{"Google_Delete_History", "TempDir"}; }, Takes::kSelected},
        {"Chrome jump-list icons", special("Local AppData", chrome + "\\JumpListIcons"), [](const std::string&) {
             return std::vector<std::string>{"Google_Delete_History", "BrownHistory"}; }, Takes::kSelected},
        {"Firefox cache", special("Local AppData", firefox + "\\cache2"), [](const std::string&) {
             return std::vector<std::string>{"Firefox_Delete_History", "TempDir"}; }, Takes::kSelected},
        {"Firefox thumbnails", special("Local AppData", firefox + "\\thumbnails"), [](const std::string&) {
             return std::vector<std::string>{"Firefox_Delete_History", "BrownHistory"}; }, Takes::kSelected},
        // A value cannot hold a colon: the location is written with a macro.
        {"application folder entry", special("Local AppData", "\\Any Names App"), [](const std::string&) {
             return std::vector<std::string>{"ScanAppInfo", ";", "EraseAppInfo", "Any Names"}; }, Takes::kEverything,
         false, false, "Location: %LocalAppData%\\Any Names App;Type: Folder;Action: Empty;Name: *.*"},
        {"application pattern entry", special("Local AppData", "\\Any Names App"), [](const std::string&) {
             return std::vector<std::string>{"ScanAppInfo", ";", "EraseAppInfo", "Any Names"}; },
         Takes::kTopTxtWritable, false, false, "Location: %LocalAppData%\\Any Names App;Type: File;Action: EraseMatch;Name: *.txt"},
    };
}

// The walked folder, the fixture in it, links to the canary, and the
// canaries a best-fit reading of the look-alike names would reach.
class AnyNameFixture {
public:
    AnyNameFixture(const ScratchProfile& profile, const std::string& folder)
        : folder_(LibraryPath(folder)), canary_(LibraryPath(profile / "any-canary")) {
        const std::wstring parent = folder_.substr(0, folder_.find_last_of(L'\\'));
        outside_ = parent + L"\\outside";
        victim_ = parent + L"\\victim.txt";
    }

    ::testing::AssertionResult Make() {
        RemoveTreeW(folder_);
        if (!MakeFoldersW(folder_)) return ::testing::AssertionFailure() << "no folder " << Shown(folder_);
        RemoveTreeW(canary_);
        for (const std::wstring& file : {canary_ + L"\\keep.txt", canary_ + L"\\sub\\deeper.txt", outside_ + L"\\keep.txt"}) {
            MakeFoldersW(file.substr(0, file.find_last_of(L'\\')));
            if (!WriteFileW(file, "canary " + Shown(file))) return ::testing::AssertionFailure() << Shown(file);
        }
        if (!WriteFileW(victim_, "canary victim")) return ::testing::AssertionFailure() << Shown(victim_);
        ::SetFileAttributesW((canary_ + L"\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        for (const FixtureFile& file : FixtureFiles()) {
            const std::wstring path = folder_ + L"\\" + file.path;
            MakeFoldersW(path.substr(0, path.find_last_of(L'\\')));
            if (!WriteFileW(path, Content(file))) return ::testing::AssertionFailure() << "cannot make " << Shown(path);
            if (file.attributes != FILE_ATTRIBUTE_NORMAL) ::SetFileAttributesW(path.c_str(), file.attributes);
        }
        for (const auto& [link, target] : Links()) {
            if (!MakeUnixLink(link, target)) return ::testing::AssertionFailure() << "cannot link " << Shown(link);
        }
        canaryBefore_ = CanaryContents();
        return ::testing::AssertionSuccess();
    }

    void RemoveLinks() {
        for (const auto& [link, target] : Links()) EXPECT_TRUE(RemoveUnixLink(link)) << Shown(link);
    }

    // A directory link beside the files, one in the folder the code page
    // cannot spell, and a file link that the platform lists as a plain file.
    std::vector<std::pair<std::wstring, std::wstring>> Links() const {
        return {{folder_ + L"\\link-dir", canary_},
                {folder_ + L"\\" + kLinkHolder + L"\\linked", canary_},
                {folder_ + L"\\link-file.txt", canary_ + L"\\keep.txt"}};
    }

    std::map<std::wstring, std::string> CanaryContents() const {
        std::map<std::wstring, std::string> all;
        for (const auto& [name, root] : {std::pair<const wchar_t*, std::wstring>{L"canary", canary_},
                                         std::pair<const wchar_t*, std::wstring>{L"outside", outside_}}) {
            for (const auto& [entry, content] : Contents(root)) all[std::wstring(name) + L"\\" + entry] = content;
        }
        all[L"victim"] = ReadFileW(victim_);
        return all;
    }

    static std::string Content(const FixtureFile& file) { return "fixture " + Shown(file.path); }

    const std::wstring& folder() const { return folder_; }
    const std::map<std::wstring, std::string>& canaryBefore() const { return canaryBefore_; }

private:
    std::wstring folder_;
    std::wstring canary_;
    std::wstring outside_;
    std::wstring victim_;
    std::map<std::wstring, std::string> canaryBefore_;
};

std::vector<std::string> ReportedPaths(const std::string& output, const char* prefix) {
    std::vector<std::string> paths;
    std::size_t at = 0;
    while ((at = output.find(prefix, at)) != std::string::npos) {
        const std::size_t end = output.find_first_of("\r\n", at);
        paths.push_back(output.substr(at + std::string(prefix).size(), end - at - std::string(prefix).size()));
        at = end;
    }
    return paths;
}

TEST(AnyName, EveryWalkReachesEveryNameAndNothingBeyond) {
    ScratchProfile profile;
    for (const WalkCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        const std::string folder = c.folder(profile);
        AnyNameFixture fixture(profile, folder);
        ASSERT_TRUE(fixture.Make());
        if (!c.definition.empty()) profile.AddDefinition("any-names.ini", Definition(c.definition));
        std::map<std::wstring, std::string> keptBefore;
        for (const FixtureFile& file : FixtureFiles()) {
            if (!FileGoes(c.takes, file)) keptBefore[file.path] = AnyNameFixture::Content(file);
        }

        const ChildResult child = profile.Run("Call", c.call(folder));
        ASSERT_TRUE(child.started);
        EXPECT_EQ(child.exitCode, 0u) << child.output;

        const std::wstring root = fixture.folder();
        for (const FixtureFile& file : FixtureFiles()) {
            const std::wstring path = root + L"\\" + file.path;
            if (FileGoes(c.takes, file)) {
                EXPECT_FALSE(ExistsW(path)) << "not reached: " << Shown(file.path) << "\n" << child.output;
            } else {
                EXPECT_EQ(ReadFileW(path), keptBefore[file.path]) << "changed: " << Shown(file.path);
            }
        }
        for (const std::wstring& sub : PlainFolders()) {
            const bool gone = c.takes == Takes::kEverything;
            EXPECT_EQ(ExistsW(root + L"\\" + sub), !gone) << Shown(sub);
        }
        // A folder that holds a link keeps it, and stays.
        EXPECT_TRUE(ExistsW(root + L"\\" + kLinkHolder + L"\\linked"));
        if (c.removesFolder) {
            EXPECT_TRUE(ExistsW(root)) << "it holds the links";
        }

        EXPECT_EQ(fixture.CanaryContents(), fixture.canaryBefore()) << "outside the walked folder\n" << child.output;
        EXPECT_TRUE(profile.CanaryIntact());

        // Records stay within their buffers, and a look-alike never becomes
        // a separator in the host's text.
        EXPECT_EQ(child.output.find("|unbounded"), std::string::npos) << child.output;
        for (const std::string& line : ReportedPaths(child.output, "item ")) {
            EXPECT_EQ(line.find("\\..\\"), std::string::npos) << line;
        }
        if (c.reportsFiles) {
            std::set<std::string> reported;
            for (const std::string& line : ReportedPaths(child.output, "item ")) {
                const std::size_t bar = line.find('|');
                reported.insert(line.substr(bar + 1, line.find('|', bar + 1) - bar - 1));
            }
            for (const FixtureFile& file : FixtureFiles()) {
                const std::string shown = Shown(ShownPath(root + L"\\" + file.path)).substr(0, 259);
                EXPECT_EQ(reported.count(shown), 1u) << "not reported: " << shown << "\n" << child.output;
            }
            EXPECT_EQ(reported.count(Shown(ShownPath(root + L"\\link-file.txt"))), 0u) << "a link reported as a file";
        }
        fixture.RemoveLinks();
        RemoveTreeW(fixture.folder());
    }
}

}  // namespace
}  // namespace kt::reliability
