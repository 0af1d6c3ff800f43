/*
 * Two tables, one of files and one of registry entries, drive both the filling of the profile and
 * the names Expected() returns, so a single row creates an entry and states its fate. The
 * constructor redirects the folders and guards the registry before anything is written. Fill()
 * then writes the tables, the definitions and the settings, and records the canary tree last.
 * Take() names entries in the same form as Expected(), so the difference between two snapshots can
 * be checked against the tables. Fill() has to come before the first snapshot and before
 * CanaryIntact().
 */
#include "tests/reliability/scratch_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/support/sqlite_fixture.h"
#include "tests/support/files.h"

namespace kt::reliability {
namespace {

// The special folders, relative to the scratch root, by the name of their
// shell-folder value.
const std::map<std::string, std::string>& SpecialFolders() {
    // The folders nest as in a real profile: "Cache", "History", "Cookies" and "Temp" lie below
    // "Local AppData", and "Recent" lies below "AppData". A cleaner that starts one level too high
    // therefore hits entries of its neighbours, which the fates then show.
    static const std::map<std::string, std::string> folders = {
        {"Desktop", "profile\\Desktop"},
        {"Personal", "profile\\Documents"},
        {"AppData", "profile\\AppData\\Roaming"},
        {"Local AppData", "profile\\AppData\\Local"},
        {"Cache", "profile\\AppData\\Local\\Microsoft\\Windows\\INetCache"},
        {"History", "profile\\AppData\\Local\\Microsoft\\Windows\\History"},
        {"Cookies", "profile\\AppData\\Local\\Microsoft\\Windows\\INetCookies"},
        {"Recent", "profile\\AppData\\Roaming\\Microsoft\\Windows\\Recent"},
        {"Temp", "profile\\AppData\\Local\\Temp"},
    };
    return folders;
}

struct FileRow {
    std::string path;  // relative to the scratch root; a folder ends in a backslash
    Fate fate;
    // Only files receive it: FillFiles() finishes with a folder row before it looks at attributes.
    // FILE_ATTRIBUTE_NORMAL means the file is left as it was written.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

// Windows refuses to delete a read-only file until the attribute is cleared, so a row with kGone
// and kReadOnly demands that extra step of the cleaner. Hidden rows occur with both fates, since
// some targets include hidden files and others pass over them.
constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;
constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN;

// The first five prefixes must equal the matching SpecialFolders() path plus a backslash. If one
// drifted, its rows would be written outside the folder the library is pointed to and the kGone
// fates could not come true.
const std::string kTemp = "profile\\AppData\\Local\\Temp\\";
const std::string kRecent = "profile\\AppData\\Roaming\\Microsoft\\Windows\\Recent\\";
const std::string kCache = "profile\\AppData\\Local\\Microsoft\\Windows\\INetCache\\";
const std::string kHistory = "profile\\AppData\\Local\\Microsoft\\Windows\\History\\";
const std::string kCookies = "profile\\AppData\\Local\\Microsoft\\Windows\\INetCookies\\";
const std::string kFirefoxRoaming = "profile\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\";
const std::string kFirefoxLocal = "profile\\AppData\\Local\\Mozilla\\Firefox\\Profiles\\";
const std::string kChrome = "profile\\AppData\\Local\\Google\\Chrome\\User Data\\";
// Built from kFirefoxRoaming, so it must stay below it: strings at this level are initialised in
// the order of their definition.
const std::string kPlacesDatabase = kFirefoxRoaming + "k3x9.default\\places.sqlite";

// What the profile holds, and what is left of it once every cleaning export
// has run once.
const std::vector<FileRow>& FileRows() {
    // A folder needs a row of its own only if its fate matters or if it would be empty, as with
    // "cache2\doomed\". Parents of listed files are made on the way, so "cache2\entries\" exists
    // without a row, and Expected() says nothing about it.
    static const std::vector<FileRow> rows = {
        // the temporary folder: everything below it goes, the folder stays
        {kTemp + "setup.log", Fate::kGone},
        {kTemp + "~locked.tmp", Fate::kGone, kReadOnly},
        {kTemp + "cache.tmp", Fate::kGone, kHidden},
        {kTemp + "unpack\\", Fate::kGone},
        {kTemp + "unpack\\data.bin", Fate::kGone},
        {kTemp + "unpack\\deeper\\", Fate::kGone},
        {kTemp + "unpack\\deeper\\module.dll", Fate::kGone},
        // recent documents: the files directly inside
        {kRecent + "report.lnk", Fate::kGone},
        {kRecent + "notes.lnk", Fate::kGone, kReadOnly},
        {kRecent + "AutomaticDestinations\\", Fate::kKept},
        {kRecent + "AutomaticDestinations\\list.ms", Fate::kKept},
        // Internet Explorer: the cache and the history with their subfolders,
        // the cookie files directly in their folder
        {kCache + "logo.gif", Fate::kGone},
        {kCache + "Content.IE5\\", Fate::kGone},
        {kCache + "Content.IE5\\page.htm", Fate::kGone, kHidden},
        {kHistory + "visited.url", Fate::kGone},
        {kHistory + "History.IE5\\", Fate::kGone},
        {kHistory + "History.IE5\\index.dat", Fate::kGone},
        {kCookies + "someone@example.txt", Fate::kGone},
        {kCookies + "locked@example.txt", Fate::kGone, kReadOnly},
        {kCookies + "Low\\", Fate::kKept},
        {kCookies + "Low\\kept@example.txt", Fate::kKept},
        // Firefox: the default profile's files, its cache and thumbnails
        // (hidden files and every folder stay); other profiles stay
        {kPlacesDatabase, Fate::kChanged},
        {kFirefoxRoaming + "k3x9.default\\cookies.sqlite", Fate::kGone},
        {kFirefoxRoaming + "k3x9.default\\formhistory.sqlite", Fate::kGone},
        {kFirefoxRoaming + "k3x9.default\\downloads.json", Fate::kGone},
        {kFirefoxRoaming + "k3x9.default\\prefs.js", Fate::kKept},
        {kFirefoxRoaming + "m2p1.work\\cookies.sqlite", Fate::kKept},
        {kFirefoxLocal + "k3x9.default\\cache2\\index", Fate::kGone},
        {kFirefoxLocal + "k3x9.default\\cache2\\entries\\0A1B2C", Fate::kGone},
        {kFirefoxLocal + "k3x9.default\\cache2\\entries\\hidden", Fate::kKept, kHidden},
        {kFirefoxLocal + "k3x9.default\\cache2\\doomed\\", Fate::kKept},
        {kFirefoxLocal + "k3x9.default\\thumbnails\\site.png", Fate::kGone},
        {kFirefoxLocal + "k3x9.default\\startupCache\\startup.bin", Fate::kKept},
        // Chrome: the default profile's cache, jump-list icons and five files
        {kChrome + "Default\\Cache\\f_000001", Fate::kGone},
        {kChrome + "Default\\Cache\\index", Fate::kKept, kHidden},
        {kChrome + "Default\\JumpListIcons\\a.ico", Fate::kGone},
        {kChrome + "Default\\JumpListIconsOld\\b.ico", Fate::kGone},
        {kChrome + "Default\\Visited Links", Fate::kGone},
        {kChrome + "Default\\Current Tabs", Fate::kGone},
        {kChrome + "Default\\Top Sites", Fate::kGone},
        {kChrome + "Default\\Network Action Predictor", Fate::kGone},
        {kChrome + "Default\\History Provider Cache", Fate::kGone},
        {kChrome + "Default\\Bookmarks", Fate::kKept},
        {kChrome + "Default\\History", Fate::kKept},
        {kChrome + "Profile 1\\Visited Links", Fate::kKept},
        // the application of Plug-Ins: its cache emptied, one file deleted,
        // the backups of its documents erased by pattern
        {"profile\\AppData\\Local\\Kestrune Reliability\\Cache\\a.bin", Fate::kGone},
        {"profile\\AppData\\Local\\Kestrune Reliability\\Cache\\sub\\", Fate::kGone},
        {"profile\\AppData\\Local\\Kestrune Reliability\\Cache\\sub\\b.bin", Fate::kGone},
        {"profile\\AppData\\Roaming\\Kestrune Reliability\\recent.lst", Fate::kGone},
        {"profile\\AppData\\Roaming\\Kestrune Reliability\\settings.cfg", Fate::kKept},
        {"profile\\Documents\\Kestrune Reliability\\draft.bak", Fate::kGone},
        {"profile\\Documents\\Kestrune Reliability\\old.bak", Fate::kGone},
        {"profile\\Documents\\Kestrune Reliability\\draft.doc", Fate::kKept},
        // what the host hands to the wipes by name
        {"profile\\Documents\\Shredder\\", Fate::kGone},
        {"profile\\Documents\\Shredder\\a.doc", Fate::kGone},
        {"profile\\Documents\\Shredder\\sub\\", Fate::kGone},
        {"profile\\Documents\\Shredder\\sub\\b.doc", Fate::kGone, kReadOnly},
        {"profile\\Documents\\old secret.doc", Fate::kGone, kHidden},
        {"profile\\Documents\\Drafts\\draft1.tmp", Fate::kGone},
        {"profile\\Documents\\Drafts\\sub\\draft2.tmp", Fate::kGone},
        {"profile\\Documents\\Drafts\\sub\\draft2.doc", Fate::kKept},
        // the private folders: no cleaner reaches into them
        {"profile\\Documents\\PVF_MyDocument\\private letter.doc", Fate::kKept},
        {"profile\\Documents\\PVF_MyPhote\\holiday.jpg", Fate::kKept},
        {"profile\\Documents\\PVF_MyAudio\\song.mp3", Fate::kKept},
        {"profile\\Documents\\PVF_MyVideo\\film.avi", Fate::kKept},
        {"profile\\Documents\\PVF_MyGame\\save.dat", Fate::kKept},
        {"profile\\Documents\\PVF_MyGame\\Temp\\setup.log", Fate::kKept},
        // what no cleaner names
        {"profile\\Desktop\\notes.txt", Fate::kKept},
        {"profile\\Documents\\letter.doc", Fate::kKept},
        {"profile\\AppData\\Local\\Microsoft\\Windows\\Explorer\\thumbcache.db", Fate::kKept},
        // canaries outside every target, some with the names of targets
        {"canary\\keep.txt", Fate::kKept},
        {"canary\\readonly.txt", Fate::kKept, kReadOnly},
        {"canary\\hidden.txt", Fate::kKept, kHidden},
        {"canary\\deep\\a\\b\\c.txt", Fate::kKept},
        {"canary\\Temp\\setup.log", Fate::kKept},
        {"canary\\cache2\\entries\\0A1B2C", Fate::kKept},
        {"canary\\thumbnails\\site.png", Fate::kKept},
        {"canary\\Visited Links", Fate::kKept},
        {"texts\\", Fate::kKept},
    };
    return rows;
}

struct RegistryRow {
    std::string key;    // below HKEY_CURRENT_USER
    std::string value;  // "" with isKey: the key itself
    Fate fate;
    // An empty value name alone would mean the key's default value, which is a different snapshot
    // entry. With isKey the name ends in "\", without it in "\|".
    bool isKey = false;
};

const std::string kRunMru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
const std::string kSearchBar =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}";
const std::string kComDlg = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32";
const std::string kApplets = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets";
const std::string kInternetExplorer = "Software\\Microsoft\\Internet Explorer";
const std::string kAccount = "Software\\Quenfold\\configure";
const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kAppKeys = "Software\\Kestrune Reliability";

const std::vector<RegistryRow>& RegistryRows() {
    // A key that goes whole still lists its values, because a snapshot holds a separate entry for
    // each. Deleting TypedURLs removes three entries: the key, url1 and url2.
    static const std::vector<RegistryRow> rows = {
        // the run list: "a" to "z" and MRUList go, other values and the key stay
        {kRunMru, "a", Fate::kGone},
        {kRunMru, "b", Fate::kGone},
        {kRunMru, "z", Fate::kGone},
        {kRunMru, "MRUList", Fate::kGone},
        {kRunMru, "aa", Fate::kKept},
        {kRunMru, "1", Fate::kKept},
        // the search bar's two lists go whole; the bar's own key stays
        {kSearchBar + "\\ContainingTextMRU", "", Fate::kGone, true},
        {kSearchBar + "\\ContainingTextMRU", "a", Fate::kGone},
        {kSearchBar + "\\FilesNamedMRU", "", Fate::kGone, true},
        {kSearchBar + "\\FilesNamedMRU", "a", Fate::kGone},
        {kSearchBar, "Shown", Fate::kKept},
        // the common dialogs' list goes whole, the dialogs' other lists stay
        {kComDlg + "\\OpenSaveMRU", "", Fate::kGone, true},
        {kComDlg + "\\OpenSaveMRU", "MRUList", Fate::kGone},
        {kComDlg + "\\OpenSaveMRU\\txt", "", Fate::kGone, true},
        {kComDlg + "\\OpenSaveMRU\\txt", "a", Fate::kGone},
        {kComDlg + "\\LastVisitedMRU", "a", Fate::kKept},
        // Paint's and WordPad's recent files, not their settings
        {kApplets + "\\Paint\\Recent File List", "", Fate::kGone, true},
        {kApplets + "\\Paint\\Recent File List", "File1", Fate::kGone},
        {kApplets + "\\Paint\\View", "Zoom", Fate::kKept},
        {kApplets + "\\WordPad\\Recent File List", "", Fate::kGone, true},
        {kApplets + "\\WordPad\\Recent File List", "File1", Fate::kGone},
        {kApplets + "\\WordPad\\Options", "Wrap", Fate::kKept},
        // the typed addresses go whole, the browser's settings stay
        {kInternetExplorer + "\\TypedURLs", "", Fate::kGone, true},
        {kInternetExplorer + "\\TypedURLs", "url1", Fate::kGone},
        {kInternetExplorer + "\\TypedURLs", "url2", Fate::kGone},
        {kInternetExplorer + "\\Main", "Start Page", Fate::kKept},
        // the account values; the key and what else it holds stay
        {kAccount, "datU", Fate::kGone},
        {kAccount, "datP", Fate::kGone},
        {kAccount, "datE", Fate::kGone},
        {kAccount, "Status", Fate::kGone},
        {kAccount, "Language", Fate::kKept},
        // the keys the application's definition names
        {kAppKeys + "\\Recent", "", Fate::kGone, true},
        {kAppKeys + "\\Recent", "File1", Fate::kGone},
        {kAppKeys + "\\Recent\\Deeper", "", Fate::kGone, true},
        {kAppKeys + "\\Recent\\Deeper", "x", Fate::kGone},
        {kAppKeys + "\\Settings", "Theme", Fate::kKept},
        {kRun, "Other Program", Fate::kKept},
    };
    return rows;
}

// The parameter is an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can have. The result has to match the lower-cased names in registry
// snapshots.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The path is part of the content, so files at different paths differ in their bytes. Callers pass
// the path relative to the scratch root, which keeps the content the same wherever that root lies.
std::string ContentOf(const std::string& path) { return "fixture content of " + path + "\r\n"; }

// The definition of the application whose traces the profile holds.
constexpr char kDefinition[] =
    "[Information]\r\n"
    "Name=Reliability Notes\r\n"
    "Description=An application of the test profile\r\n"
    "Version=3\r\n"
    "[Registry]\r\n"
    "Reg0=Root: HKEY_CURRENT_USER;Key: \\Software\\Kestrune Reliability;Type: Key;Flags: Tree;Name: Recent\r\n"
    "[File/Folder]\r\n"
    "File0=Location: %LocalAppData%\\Kestrune Reliability\\Cache;Type: Folder;Action: Empty;Name: *.*\r\n"
    "File1=Location: %AppData%\\Kestrune Reliability;Type: File;Action: delete;Name: recent.lst\r\n"
    "File2=Location: %Personal%\\Kestrune Reliability;Type: File;Action: EraseMatch;Name: *.bak\r\n";

}  // namespace

// Both names come from the running test. The suffix gives the host's folder a name apart from the
// profile's, and Take() lists the two under separate labels.
ScratchProfile::ScratchProfile() : root_(CurrentTestName()), sandbox_(CurrentTestName() + ".host") {
    sandbox_.AddHost();
    // Each folder is created before the redirect that names it, so a lookup never leads to a
    // missing folder.
    for (const auto& [value, relative] : SpecialFolders()) {
        MakeFolders(root_ / relative);
        // "Temp" is the one entry without a redirect: programs find it through the environment,
        // which is set below. The other eight get one each.
        if (value != "Temp") redirects_.push_back(std::make_unique<ShellFolderRedirect>(value, root_ / relative));
    }
    // The children inherit them: the temporary folder they clean is the profile's.
    ::SetEnvironmentVariableA("TEMP", Folder("Temp").c_str());
    ::SetEnvironmentVariableA("TMP", Folder("Temp").c_str());
    // The guards must exist before FillRegistry() deletes and writes below these keys. They sit at
    // or above every key of the table: the browser's key covers the search bar and TypedURLs, and
    // the parent of kAccount is guarded whole. The one literal is wrapped in std::string because
    // the elements of the braced list must share a type.
    for (const std::string& key : {kRunMru, kInternetExplorer, kComDlg, kApplets, std::string("Software\\Quenfold"),
                                   kRun, kAppKeys}) {
        guards_.push_back(std::make_unique<RegistryTreeGuard>(HKEY_CURRENT_USER, key));
    }
    // Both paths are padded to 259 characters, the longest that fits MAX_PATH with its terminator.
    // If the folder takes 60 characters, the file name gets 199. The folder name gets 195, and the
    // four characters of "\*.*" complete its pattern. The subtractions are unsigned, so the folder
    // part must stay below 255 characters.
    const std::string trapFolder = canary() + "\\trap\\";
    trapFile_ = trapFolder + std::string(259 - trapFolder.size(), 'f');
    trapPattern_ = trapFolder + std::string(255 - trapFolder.size(), 'd') + "\\*.*";
}

// Members are destroyed in reverse order of declaration: first the registry guards, then the
// redirects, then the sandbox and the scratch folder. The redirects are thus gone before the
// folder they point into.
ScratchProfile::~ScratchProfile() = default;

// A name that is not in the map makes at() throw std::out_of_range, so a misspelt folder stops the
// test instead of yielding the scratch root.
std::string ScratchProfile::Folder(const std::string& name) const { return root_ / SpecialFolders().at(name); }

void ScratchProfile::Fill() {
    // Files come first because this step removes the whole profile tree. FillSettings() writes a
    // file below "AppData" that would be lost if the order were turned round.
    FillFiles();
    FillRegistry();
    FillPlugIns();
    FillSettings();
    // AddTree() only adds or overwrites entries. Without the clear, a canary file that existed at
    // an earlier fill but not now would later be reported as removed.
    canaryAtFill_.clear();
    AddTree(&canaryAtFill_, "canary", canary());
}

void ScratchProfile::FillFiles() {
    // Whole trees go, not just the listed files, so anything a run left behind disappears too. It
    // also clears away the read-only files of the last fill, which could not be opened for writing
    // again.
    for (const std::string top : {"profile", "canary", "texts"}) RemoveTree(root_ / top);
    for (const auto& [value, relative] : SpecialFolders()) MakeFolders(root_ / relative);
    for (const FileRow& row : FileRows()) {
        const std::string path = root_ / row.path;
        // The trailing backslash marks a folder and is cut off before the folder is made. An empty
        // row path is not allowed here, since back() needs at least one character.
        if (row.path.back() == '\\') {
            MakeFolders(path.substr(0, path.size() - 1));
            continue;
        }
        // Creates the parents of a file: for "canary\deep\a\b\c.txt" that is everything down to
        // "canary\deep\a\b".
        MakeFolders(path.substr(0, path.find_last_of('\\')));
        // The one row with kChanged. It has to be a real database, since a cleaner edits its
        // content in place, where plain text would not open as SQLite.
        if (row.path == kPlacesDatabase) {
            EXPECT_TRUE(kt::sqlite::MakePlacesDatabase(path)) << path;
        } else {
            EXPECT_TRUE(WriteFileBytes(path, ContentOf(row.path))) << path;
        }
        // Set last, because a file that is already read-only could not be written.
        if (row.attributes != FILE_ATTRIBUTE_NORMAL) ::SetFileAttributesA(path.c_str(), row.attributes);
    }
    // The traps: a file of 259 characters, a folder whose pattern has 259.
    MakeFolders(canary() + "\\trap");
    // The traps have no rows, so Expected() does not know them. They are watched through
    // CanaryIntact(), whose tree includes them.
    EXPECT_TRUE(WriteFileBytes(trapFile_, ContentOf("trap file")));
    // Removes the four characters of "\*.*", which leaves a folder path of 255 characters.
    const std::string trapFolder = trapPattern_.substr(0, trapPattern_.size() - 4);
    MakeFolders(trapFolder);
    // The paths inside reach 257 and 258 characters, still short enough for the ANSI file
    // functions. The second file is read-only, so clearing its attribute would also count as a
    // change to the canary.
    EXPECT_TRUE(WriteFileBytes(trapFolder + "\\a", ContentOf("trap a")));
    EXPECT_TRUE(WriteFileBytes(trapFolder + "\\ro", ContentOf("trap ro")));
    ::SetFileAttributesA((trapFolder + "\\ro").c_str(), kReadOnly);
}

void ScratchProfile::FillRegistry() {
    // Only keys whose content belongs to the fixture are emptied. The Run key and the browser's
    // Main key are left as they are and receive one value each, so the user's other values there
    // stay in place during the test.
    for (const std::string& key : {kRunMru, kSearchBar, kComDlg, kApplets + "\\Paint", kApplets + "\\WordPad",
                                   kInternetExplorer + "\\TypedURLs", kAccount, kAppKeys}) {
        DeleteKeyTree(HKEY_CURRENT_USER, key);
    }
    for (const RegistryRow& row : RegistryRows()) {
        if (row.isKey) {
            CreateKey(HKEY_CURRENT_USER, row.key);
        } else {
            // The data names its own key and value, so values differ from each other and a swap
            // would change their hashes. A failed write is recorded and the loop goes on to the
            // next row.
            EXPECT_TRUE(SetString(HKEY_CURRENT_USER, row.key, row.value, "fixture " + row.key + "|" + row.value))
                << row.key << "|" << row.value;
        }
    }
}

void ScratchProfile::FillPlugIns() {
    // Definitions a test has added go as well, so AddDefinition() has to be called after Fill(),
    // not before it.
    RemoveTree(sandbox_ / "Plug-Ins");
    MakeFolders(sandbox_ / "Plug-Ins");
    // The entries of this definition and the tables must be changed together. Its cache entry
    // matches the three rows below "Cache", "recent.lst" and "*.bak" match rows of the same
    // application, and its registry entry matches the rows below "Recent".
    AddDefinition("reliability-notes.ini", kDefinition);
    // Texts longer than the records hold: reported cut, never past a record.
    AddDefinition("long-texts.ini", "[Information]\r\nName=" + std::string(300, 'L') +
                                        "\r\nDescription=" + std::string(1000, 'D') +
                                        "\r\nVersion=99999999999999999999\r\n");
    // A name of exactly 259 characters whose entries would clean the
    // application's cache: a host's longer name must not reach it.
    AddDefinition("long-name.ini",
                  "[Information]\r\nName=" + std::string(259, 'N') +
                      "\r\nDescription=x\r\nVersion=1\r\n[File/Folder]\r\n"
                      "File0=Location: %LocalAppData%\\Kestrune Reliability\\Cache;Type: Folder;Action: Empty;Name: *.*\r\n");
}

void ScratchProfile::FillSettings() {
    // The host's settings files, as a host that has run for a while has them:
    // pass counts, the private folders' letters and records, the recorded
    // temporary folder, the start flag.
    static const char* const kKeys[] = {"PVF_MyDocument", "PVF_MyPhote", "PVF_MyAudio", "PVF_MyVideo", "PVF_MyGame"};
    // The text is built up in memory and written in one go below. Both drive sections get the same
    // five lines.
    std::string options = "[SecureDelete]\r\nWipe=3\r\nClean=5\r\n";
    std::string records;
    for (const char* section : {"PrivateDisk", "PrivateDisk_Default"}) {
        options += std::string("[") + section + "]\r\n";
        // The letters run from P for the first key to T for the fifth, as in "PVF_MyDocument=P"
        // and "PVF_MyGame=T". The bound must follow the number of keys. 'P' + i is an int, so the
        // cast is needed to append it as a character.
        for (int i = 0; i < 5; ++i) options += std::string(kKeys[i]) + "=" + static_cast<char>('P' + i) + "\r\n";
    }
    // Each record points to a folder of the key's own name below "Personal". These are the folders
    // whose files the table marks as kept, so a cleaner that follows a record into one is noticed.
    for (const char* key : kKeys) {
        records += std::string("[") + key + "]\r\npath=" + Folder("Personal") + "\\" + key + "\r\ndriver=none\r\n";
    }
    EXPECT_TRUE(WriteFileBytes(sandbox_ / "options.ini", options));
    EXPECT_TRUE(WriteFileBytes(sandbox_ / "mount.ini", records));
    // The recorded folder is the one TEMP and TMP name, so whichever source is read leads to the
    // same place in the profile.
    EXPECT_TRUE(WriteFileBytes(sandbox_ / "UserPath.ini", "[Path]\r\nTEMP=" + Folder("Temp") + "\r\n"));
    // No row of the table creates this folder, so it is made here before the file is written.
    MakeFolders(Folder("AppData") + "\\Quenfold");
    EXPECT_TRUE(WriteFileBytes(Folder("AppData") + "\\Quenfold\\config.ini", "[Flag]\r\nstart=0\r\n"));
}

// A failed write marks the test as failed but does not stop it, so later failures may only follow
// from this one.
void ScratchProfile::AddDefinition(const std::string& fileName, const std::string& content) const {
    EXPECT_TRUE(WriteFileBytes(sandbox_ / ("Plug-Ins\\" + fileName), content)) << fileName;
}

Snapshot ScratchProfile::Take() const {
    Snapshot snapshot;
    // The labels here and in Expected() have to agree: "scratch" for files and "hkcu" for the
    // registry. Entries under "host" have no counterpart there.
    AddTree(&snapshot, "scratch", root_.path());
    AddTree(&snapshot, "host", sandbox_.folder());
    // The empty path takes in the user's whole registry, so a write to a key no row mentions is
    // seen too. The price is that changes made meanwhile by other processes also show up in a
    // comparison.
    AddRegistry(&snapshot, HKEY_CURRENT_USER, "hkcu", "");
    return snapshot;
}

std::set<std::string> ScratchProfile::Expected(Fate fate) const {
    std::set<std::string> names;
    for (const FileRow& row : FileRows()) {
        // File names keep their case, as the folder listing does. A folder row already ends in the
        // backslash that a snapshot puts after folder names.
        if (row.fate == fate) names.insert("scratch\\" + row.path);
    }
    for (const RegistryRow& row : RegistryRows()) {
        if (row.fate != fate) continue;
        // Builds the name AddRegistry() would give. The value "a" of the run list becomes
        // "hkcu\software\microsoft\windows\currentversion\explorer\runmru\|a", while a key row
        // stops after the last backslash.
        names.insert(Lower("hkcu\\" + row.key + "\\" + (row.isKey ? "" : "|" + row.value)));
    }
    return names;
}

::testing::AssertionResult ScratchProfile::CanaryIntact() const {
    // Uses the same label as Fill(), since entries are matched by name. A changed attribute counts
    // as much as changed content, and on failure the message lists each differing entry.
    Snapshot now;
    AddTree(&now, "canary", canary());
    const SnapshotDiff diff = Compare(canaryAtFill_, now);
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the canary changed:" << Describe(diff);
}

// Nothing is reset between runs: a second scenario finds what the first one left until Fill() is
// called again. The child also receives the TEMP and TMP set by the constructor.
ChildResult ScratchProfile::Run(const std::string& scenario, const std::vector<std::string>& arguments) const {
    return sandbox_.Run("kt_host.exe", scenario, arguments);
}

}  // namespace kt::reliability
