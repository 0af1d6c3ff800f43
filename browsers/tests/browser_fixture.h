// Browser folders of a test's own: every special folder the cleaners look up
// points into a scratch folder, with a canary tree outside them that must
// survive every cleaning.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/debug_output.h"
#include "tests/support/files.h"
#include "tests/support/registry.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/sqlite_fixture.h"

namespace kestrune::browsers::testing {

using namespace ::kt::sqlite;

class BrowserFolders {
public:
    BrowserFolders();
    ~BrowserFolders();

    std::string operator/(const std::string& relative) const { return scratch_ / relative; }
    const std::string& appData() const { return appData_; }
    const std::string& localAppData() const { return localAppData_; }
    const std::string& internetCache() const { return internetCache_; }
    const std::string& cookies() const { return cookies_; }
    const std::string& canary() const { return canary_; }
    std::string roamingProfiles() const { return appData_ + "\\Mozilla\\Firefox\\Profiles"; }
    std::string localProfiles() const { return localAppData_ + "\\Mozilla\\Firefox\\Profiles"; }
    std::string chromeProfile(const std::string& name = "Default") const {
        return localAppData_ + "\\Google\\Chrome\\User Data\\" + name;
    }

    // Every file of the canary is there with its content.
    void ExpectCanaryIntact() const;

private:
    kt::ScratchFolder scratch_;
    std::string appData_;
    std::string localAppData_;
    std::string internetCache_;
    std::string cookies_;
    std::string canary_;
    kt::ShellFolderRedirect appDataRedirect_;
    kt::ShellFolderRedirect localAppDataRedirect_;
    kt::ShellFolderRedirect cacheRedirect_;
    kt::ShellFolderRedirect cookiesRedirect_;
};

// The folder "fixtures\<name>" beside the test program: a tree of profiles
// made by a real browser (fixtures/make_fixtures.py), unpacked by the build.
std::string FixtureFolder(const std::string& name);

// Copies every file and folder below the fixture's folder "top" ("Roaming",
// "Local") into target, which is made when missing.
bool CopyFixture(const std::string& name, const std::string& top, const std::string& target);

// Files below root whose relative paths are given, in a sorted list.
std::vector<std::string> FilesLeft(const std::string& root);

// Sets a file's last-write time, given as local time.
bool SetLocalWriteTime(const std::string& path, WORD year, WORD month, WORD day, WORD hour, WORD minute);

// The trace lines this process sent so far (waits a moment for the last).
std::vector<std::string> TraceLines(const kt::DebugOutputCapture& capture, DWORD processId = 0);

// True when the lines hold want as a subsequence, in this order.
bool HoldsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want);

// Names of a folder's entries in the order the platform lists them.
std::vector<std::string> ListingOrder(const std::string& folder);

// Makes count files of a few bytes in each of folders subfolders below root
// ("f00\\n000.bin" ...); returns their paths.
std::vector<std::string> MakeManyFiles(const std::string& root, int folders, int count);

// A directory symlink to the canary, made from the Linux side.
bool LinkToCanary(const BrowserFolders& folders, const std::string& link);

// A Linux file symlink to the canary's keep.txt, which Wine lists as a plain
// file.
bool LinkFileToCanary(const BrowserFolders& folders, const std::string& link);

// Relative paths of files that a cleaned folder may hold and that an ANSI
// walk could not reach or would misread: names in other scripts (one outside
// the BMP), the fullwidth reverse solidus "＼" and dot look-alikes that a
// best-fit conversion turns into a backslash and "..", and one path longer
// than 300 characters.
const std::vector<std::wstring>& UnusualFiles();

// Writes every file of UnusualFiles() below folder (a library path), with
// its relative path as content.
bool MakeUnusualFiles(const std::wstring& folder);

// Whether each file of UnusualFiles() is still below folder, in that order.
std::vector<bool> UnusualFilesLeft(const std::wstring& folder);

// A folder named "X＼..＼..＼outside" holding one file, made in folder, and
// a canary file "outside/keep.txt" where a best-fit reading of that name
// would lead: in the parent of folder.
struct ClimbingName {
    std::wstring inside;   // the file in the oddly named folder
    std::wstring outside;  // the canary file in the parent
};
bool MakeClimbingName(const std::wstring& folder, ClimbingName* made);

// A drive letter of the test's own whose root is a scratch folder, so that
// the system folders can lie directly below a drive root.
using kt::ScratchDrive;

}  // namespace kestrune::browsers::testing
