// A directory link (Wine shows a Linux directory symlink as a folder with the
// reparse-point attribute) in every folder that a cleaning or wiping export
// walks, leading to a canary folder outside the profile: every export that
// walks leaves the canary byte for byte as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace kt::reliability {
namespace {

// The names the cleaners look for, so that a walk through a link would find
// targets in the canary.
const std::vector<std::string> kLinkedCanary = {
    "keep.txt", "Visited Links", "cookies.sqlite", "formhistory.sqlite", "downloads.json", "places.sqlite",
    "cache2\\entries\\0A1B2C", "thumbnails\\site.png", "Cache\\f_000001", "JumpListIcons\\a.ico",
    "sub\\deeper\\file.dat", "Content.IE5\\page.htm",
};

// Wine cannot remove a directory symlink through any Win32 call: the test
// removes its links from the Linux side.
bool RemoveLink(const std::string& link) {
    const std::string unix = UnixPath(link);
    if (unix.empty() || !StartUnix({"/bin/rm", "-f", unix})) return false;
    return WaitUntil([&] { return Attributes(link) == INVALID_FILE_ATTRIBUTES; });
}

struct LinkCase {
    const char* label;
    std::vector<std::string> links;  // relative to the scratch root
    std::vector<std::string> call;
    std::vector<std::string> removeFirst = {};  // fixture entries that make way for a link
};

TEST(Links, NoWalkEntersALink) {
    ScratchProfile profile;
    const std::string canary = profile / "linked-canary";
    ASSERT_TRUE(MakeTree(canary, kLinkedCanary));
    ::SetFileAttributesA((canary + "\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ::SetFileAttributesA((canary + "\\sub\\deeper\\file.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    Snapshot before;
    AddTree(&before, "linked", canary);

    const std::string temp = "profile\\AppData\\Local\\Temp\\";
    const std::string windows = "profile\\AppData\\Local\\Microsoft\\Windows\\";
    const std::string recent = "profile\\AppData\\Roaming\\Microsoft\\Windows\\Recent\\";
    const std::string roaming = "profile\\AppData\\Roaming\\Mozilla\\Firefox\\Profiles\\";
    const std::string local = "profile\\AppData\\Local\\Mozilla\\Firefox\\Profiles\\";
    const std::string chrome = "profile\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\";
    const std::string app = "profile\\AppData\\Local\\Kestrune Reliability\\Cache\\";
    const std::vector<LinkCase> cases = {
        {"temporary files", {temp + "linked", temp + "unpack\\linked"}, {"DeleteLocalUserTmpFiles", "@cb"}},
        {"internet cache", {windows + "INetCache\\linked", windows + "INetCache\\Content.IE5\\linked"},
         {"DeleteLocalUserInternetTmpFiles"}},
        {"internet history", {windows + "History\\linked", windows + "History\\History.IE5\\linked"},
         {"DeleteLocalUserInternetBroHistory"}},
        {"recent documents", {recent + "linked"}, {"DeleteLocalUserDocument", "@cb"}},
        {"cookies", {windows + "INetCookies\\linked"}, {"DeleteLocalUserInternetCookies"}},
        {"cookie listing", {windows + "INetCookies\\linked"}, {"ScanLocalUserInternetCookies", "@cb"}},
        {"cache listing", {windows + "INetCache\\linked", windows + "INetCache\\Content.IE5\\linked"},
         {"ScanInternetTempFiles", "@null", "@cb"}},
        // A link where a profile is looked for, and inside what is cleaned.
        {"Firefox cache", {local + "a-linked", local + "k3x9.default\\cache2\\entries\\linked"},
         {"Firefox_Delete_History", "TempDir"}},
        {"Firefox thumbnails", {local + "a-linked", local + "k3x9.default\\thumbnails\\linked"},
         {"Firefox_Delete_History", "BrownHistory"}},
        {"Firefox profile files through a linked default profile", {roaming + "a0.default"},
         {"Firefox_Delete_History", "Cookies", ";", "Firefox_Delete_History", "FormData", ";",
          "Firefox_Delete_History", "DownHistory", ";", "Firefox_Delete_History", "BrownHistory"},
         {roaming + "k3x9.default"}},
        {"Chrome cache", {chrome + "Cache\\linked"}, {"Google_Delete_History", "TempDir"}},
        {"Chrome jump-list icons", {chrome + "JumpListIcons\\linked", chrome + "JumpListIconsOld\\linked"},
         {"Google_Delete_History", "BrownHistory"}},
        {"application folder entry", {app + "linked", app + "sub\\linked"},
         {"ScanAppInfo", ";", "EraseAppInfo", "Reliability Notes"}},
        // The wipes: a link met is never followed; it is removed as a link
        // where the platform can, and stays where Wine cannot.
        {"in-process wipe of a folder", {"texts\\wiped\\linked", "texts\\wiped\\sub\\linked"},
         {"Kestrune2", "@root\\texts\\wiped", "1", "@cb"}},
        {"in-process wipe of a folder's files", {"texts\\wiped\\linked", "texts\\wiped\\sub\\linked"},
         {"Kestrune2", "@root\\texts\\wiped\\*.*", "1", "@cb"}},
        {"in-process wipe by pattern", {"texts\\wiped\\linked", "texts\\wiped\\sub\\linked"},
         {"Kestrune2", "@root\\texts\\wiped\\*.txt", "1", "@cb"}},
        {"wiper program", {"texts\\wiped\\linked", "texts\\wiped\\sub\\linked"},
         {"Kestrune", "@root\\texts\\wiped", "1", "@cb"}},
    };
    int links = 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        for (const std::string& entry : c.removeFirst) RemoveTree(profile / entry);
        for (const std::string& link : c.links) {
            const std::string path = profile / link;
            MakeFolders(path.substr(0, path.find_last_of('\\')));
            ASSERT_TRUE(MakeDirectoryLink(path, canary)) << path;
            ASSERT_NE(Attributes(path) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << path;
            ++links;
        }
        // Something to wipe around the links.
        ASSERT_TRUE(MakeTree(profile / "texts\\wiped", {"a.txt", "sub\\b.txt"}));
        std::vector<std::string> call = c.call;
        for (std::string& argument : call) {
            if (argument.rfind("@root", 0) == 0) argument = profile.root() + argument.substr(5);
        }
        const ChildResult child = profile.Run("Call", call);
        ASSERT_TRUE(child.started);
        EXPECT_EQ(child.exitCode, 0u) << child.output;
        Snapshot after;
        AddTree(&after, "linked", canary);
        const SnapshotDiff diff = Compare(before, after);
        EXPECT_TRUE(diff.empty()) << "through a link:" << Describe(diff) << "\n" << child.output;
        // A link is no file: nothing below it is reported either.
        EXPECT_EQ(child.output.find("linked\\"), std::string::npos) << child.output;
        if (c.call[0] == "Kestrune2" || c.call[0] == "Kestrune") {
            EXPECT_FALSE(FileExists(profile / "texts\\wiped\\a.txt")) << child.output;
            EXPECT_FALSE(FileExists(profile / "texts\\wiped\\sub\\b.txt")) << child.output;
        }
        EXPECT_TRUE(profile.CanaryIntact());
        for (const std::string& link : c.links) {
            // Removed as a link, or (where Wine cannot) left as one.
            const DWORD attributes = Attributes(profile / link);
            if (attributes == INVALID_FILE_ATTRIBUTES) continue;
            EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << link;
            ASSERT_TRUE(RemoveLink(profile / link)) << link;
        }
    }
    std::printf("directory links in walked folders: %d (%zu exports' walks)\n", links, cases.size());
}

}  // namespace
}  // namespace kt::reliability
