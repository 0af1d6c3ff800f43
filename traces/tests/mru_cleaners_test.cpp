// The most-recently-used cleaners and the typed-address listing, on their
// real keys of the current user, each put back as it was afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kestrune.h"
#include "tests/support/files.h"
#include "tests/support/scan_records.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace {

const HKEY kUser = HKEY_CURRENT_USER;
constexpr char kRunMru[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr char kExplorerBar[] =
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}";
constexpr char kComDlg32[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32";
constexpr char kApplets[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets";
constexpr char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
constexpr char kTypedUrlsPath[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedURLs";

TEST(DeleteLocalUserRun, OneLetterValuesAndTheOrderGo) {
    struct Case {
        const char* label;
        std::vector<std::string> values;
        std::vector<std::string> survivors;
    };
    std::vector<std::string> lower, upper;
    for (char c = 'a'; c <= 'z'; ++c) lower.push_back(std::string(1, c));
    for (char c = 'A'; c <= 'Z'; ++c) upper.push_back(std::string(1, c));
    const std::vector<std::string> others = {"", "1", "9", "aa", "zz", "b1", "MRUListEx", "MRUList2", "_"};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"lowercase letters", join(join(lower, {"MRUList"}), others), others},
        // The registry compares value names without regard to case.
        {"uppercase letters", join(join(upper, {"mrulist"}), others), others},
        {"only other values", others, others},
        {"a few letters", {"c", "q", "MRUList", "qq"}, {"qq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kt::RegistryTreeGuard guard(kUser, kRunMru);
        kt::DeleteKeyTree(kUser, kRunMru);
        for (const std::string& name : c.values) ASSERT_TRUE(kt::SetString(kUser, kRunMru, name, "cmd " + name));
        EXPECT_EQ(DeleteLocalUserRun(0), 0u);
        std::vector<std::string> left = kt::ValueNames(kUser, kRunMru);
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected = c.survivors;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
        for (const std::string& name : c.survivors) EXPECT_EQ(kt::GetString(kUser, kRunMru, name), "cmd " + name);
        EXPECT_TRUE(kt::KeyExists(kUser, kRunMru));  // the key itself stays
    }
}

TEST(DeleteLocalUserRun, MissingKeyIsQuietAndStaysMissing) {
    kt::RegistryTreeGuard guard(kUser, kRunMru);
    kt::DeleteKeyTree(kUser, kRunMru);
    for (int ignored : {0, 1, -1, 0x7FFFFFFF}) EXPECT_EQ(DeleteLocalUserRun(ignored), 0u);
    EXPECT_FALSE(kt::KeyExists(kUser, kRunMru));
}

// The cleaners that remove whole key trees, with a sibling key and a value of
// the parent that must stay.
TEST(KeyTreeCleaners, RemoveTheirKeysWithEverythingBelow) {
    using Cleaner = unsigned int (*)();
    struct Case {
        const char* label;
        Cleaner clean;
        std::string parent;
        std::vector<std::string> keys;  // relative to parent
        std::string sibling;            // a key that stays
    };
    const Case cases[] = {
        {"DeleteLocalUserFindFiles", [] { return DeleteLocalUserFindFiles(0); }, kExplorerBar,
         {"ContainingTextMRU", "FilesNamedMRU"}, std::string(kExplorerBar) + "\\OtherMRU"},
        {"DeleteLocalUserFindFiles, ignored argument", [] { return DeleteLocalUserFindFiles(-1); }, kExplorerBar,
         {"ContainingTextMRU", "FilesNamedMRU"}, std::string(kExplorerBar) + "\\OtherMRU"},
        {"DeleteLocalUserOpenSave", [] { return DeleteLocalUserOpenSave(0); }, kComDlg32, {"OpenSaveMRU"},
         std::string(kComDlg32) + "\\LastVisitedMRU"},
        {"DeleteLocalUserOpenSave, ignored argument", [] { return DeleteLocalUserOpenSave(0x12345678); }, kComDlg32,
         {"OpenSaveMRU"}, std::string(kComDlg32) + "\\LastVisitedMRU"},
        {"DeleteLocalUserAppPaintList", [] { return DeleteLocalUserAppPaintList(); },
         std::string(kApplets) + "\\Paint", {"Recent File List"}, std::string(kApplets) + "\\Paint\\View"},
        // WordPad's list; Notepad's settings are no part of it.
        {"DeleteLocalUserAppNotePadList", [] { return DeleteLocalUserAppNotePadList(); },
         std::string(kApplets) + "\\WordPad", {"Recent File List"}, std::string(kApplets) + "\\Notepad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        kt::RegistryTreeGuard guard(kUser, c.parent);
        kt::RegistryTreeGuard siblingGuard(kUser, c.sibling);
        for (const std::string& key : c.keys) {
            const std::string path = c.parent + "\\" + key;
            ASSERT_TRUE(kt::SetString(kUser, path, "a", "C:\\secret.txt"));
            ASSERT_TRUE(kt::SetString(kUser, path, "MRUList", "a"));
            ASSERT_TRUE(kt::SetString(kUser, path + "\\txt", "0", "x"));
            ASSERT_TRUE(kt::SetString(kUser, path + "\\txt\\deeper", "0", "y"));
        }
        ASSERT_TRUE(kt::SetString(kUser, c.sibling, "keep", "sibling"));
        ASSERT_TRUE(kt::SetString(kUser, c.parent, "keep", "parent"));

        EXPECT_EQ(c.clean(), 0u);
        for (const std::string& key : c.keys) EXPECT_FALSE(kt::KeyExists(kUser, c.parent + "\\" + key)) << key;
        EXPECT_EQ(kt::GetString(kUser, c.sibling, "keep"), "sibling");
        EXPECT_EQ(kt::GetString(kUser, c.parent, "keep"), "parent");

        // Once more on the absent keys: nothing to report, nothing created.
        EXPECT_EQ(c.clean(), 0u);
        for (const std::string& key : c.keys) EXPECT_FALSE(kt::KeyExists(kUser, c.parent + "\\" + key)) << key;
    }
}

using Record = kt::ScanRecord;

using Scan = unsigned int(KESTRUNE_CALL*)(ScanCallback);

class TypedUrls : public ::testing::Test {
protected:
    void SetUp() override {
        kt::ScanRecords().clear();
        kt::DeleteKeyTree(kUser, kTypedUrls);
        // The second name exists only in the export table of the library.
        library_ = ::LoadLibraryA((kt::ProgramFolder() + "Kestrune.dll").c_str());
        ASSERT_NE(library_, nullptr);
        secondName_ = reinterpret_cast<Scan>(reinterpret_cast<void*>(::GetProcAddress(library_, "ScanInternetTypedUrl")));
        ASSERT_NE(secondName_, nullptr);
    }
    void TearDown() override { ::FreeLibrary(library_); }
    kt::RegistryTreeGuard guard_{kUser, kTypedUrls};
    HMODULE library_ = nullptr;
    Scan secondName_ = nullptr;
};

TEST_F(TypedUrls, ReportedInIndexOrderWithTheFixedPath) {
    const std::string text255(255, 'w');
    // A name the listing's 260-byte buffer cannot take: passed over, and
    // every address after it is still reported.
    const std::string longName(300, 'n');
    struct Value {
        std::string name;
        std::string text;
    };
    const Value values[] = {
        {longName, "http://behind-a-long-name.example/"},
        {"url1", "http://first.example/"},
        {"", "the default value is no address"},
        {"url2", "https://second.example/a?b=c"},
        {"url10", text255},
        {"url3", ""},
    };
    for (const Value& v : values) ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, v.name, v.text));

    // The expected order is the registry's own order of the values.
    std::vector<std::string> expected;
    for (const std::string& name : kt::ValueNames(kUser, kTypedUrls)) {
        if (name.empty() || name == longName) continue;
        for (const Value& v : values) {
            if (name == v.name) expected.push_back(v.text);
        }
    }
    ASSERT_EQ(expected.size(), 4u);

    for (Scan scan : {Scan{&ScanLocalUserInternetTypedUrls}, secondName_}) {
        kt::ScanRecords().clear();
        EXPECT_EQ(scan(&kt::RecordScanItem), 0u);
        ASSERT_EQ(kt::ScanRecords().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(kt::ScanRecords()[i].name, expected[i]);
            EXPECT_EQ(kt::ScanRecords()[i].path, kTypedUrlsPath);
            EXPECT_EQ(kt::ScanRecords()[i].size, 0u);
            EXPECT_TRUE(kt::ScanRecords()[i].zeroPadded);
        }
    }
    // Nothing is deleted by a listing.
    EXPECT_EQ(kt::ValueNames(kUser, kTypedUrls).size(), 6u);
}

TEST_F(TypedUrls, LongAddressIsCutAtTheStringReadsLimit) {
    // A typed address of 256 characters or more is common; the host gets
    // its first 255, never an empty name.
    std::string text300 = "http://long.example/?q=";
    while (text300.size() < 300) text300 += static_cast<char>('a' + text300.size() % 26);
    const std::string text256 = std::string(255, 'm') + "n";
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "url1", text300));
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "url2", text256));
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "url3", "http://after.example/"));
    EXPECT_EQ(ScanLocalUserInternetTypedUrls(&kt::RecordScanItem), 0u);
    std::vector<std::string> names;
    for (const auto& record : kt::ScanRecords()) names.push_back(record.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"http://after.example/", text300.substr(0, 255), std::string(255, 'm')}));
}

TEST_F(TypedUrls, AbsentOrEmptyKeyAndAbsentCallback) {
    EXPECT_EQ(ScanLocalUserInternetTypedUrls(&kt::RecordScanItem), 0u);  // no key
    EXPECT_FALSE(kt::KeyExists(kUser, kTypedUrls));
    ASSERT_TRUE(kt::CreateKey(kUser, kTypedUrls));
    EXPECT_EQ(secondName_(&kt::RecordScanItem), 0u);  // no value
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "", "default only"));
    EXPECT_EQ(ScanLocalUserInternetTypedUrls(&kt::RecordScanItem), 0u);
    EXPECT_TRUE(kt::ScanRecords().empty());
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "url1", "http://x.example/"));
    EXPECT_EQ(ScanLocalUserInternetTypedUrls(nullptr), 0u);
    EXPECT_EQ(secondName_(nullptr), 0u);
}

}  // namespace
