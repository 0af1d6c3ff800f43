// The scan of a definition folder into AppTable, on folders of the test's
// own (each test runs in a process of its own, so AppTable starts empty).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "apps/app_scan.h"
#include "apps/app_table.h"
#include "apps/apps_codes.h"
#include "apps/tests/apps_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/wide_files.h"

namespace kestrune::apps {
namespace {

using apps_test::Definition;
using apps_test::g_seen;
using apps_test::LogApp;

class AppScan : public ::testing::Test {
protected:
    void SetUp() override {
        apps_test::ResetLog();
        ASSERT_TRUE(kt::MakeFolders(folder_));
    }
    kt::ScratchFolder scratch_;
    std::string folder_ = scratch_ / "Plug-Ins";
    std::wstring libraryFolder_ = kt::LibraryPath(folder_);  // as DefinitionFolder() gives it
};

TEST_F(AppScan, DefinitionFiles) {
    static const char kBinary[] = "\x7F" "ELF\x01\x00\xFF\xFE=garbage\x00[\x01\x02\r\n";
    const std::string longName(300, 'n');
    struct Case {
        const char* label;
        std::string bytes;
        ResultCode read;  // of ReadAppDefinition
        const char* name;
        int version;
        const char* description;
    };
    const Case cases[] = {
        {"complete", Definition("Alpha", {}, "An editor", "3"), kSuccess, "Alpha", 3, "An editor"},
        {"version without digits", Definition("Beta", {}, "d", "abc"), kSuccess, "Beta", 0, "d"},
        {"negative version with a tail", Definition("Gamma", {}, "d", "-12x"), kSuccess, "Gamma", -12, "d"},
        {"version with blanks and sign", Definition("Delta", {}, "d", "  +7"), kSuccess, "Delta", 7, "d"},
        {"keys in another letter case", "[information]\nNAME=Eps\nDESCRIPTION=d\nversion=5\n", kSuccess, "Eps", 5,
         "d"},
        {"long name cut at 259", Definition(longName, {}, "d", "1"), kSuccess, nullptr, 1, "d"},
        {"no name", "[Information]\r\nDescription=d\r\nVersion=1\r\n", kScanAppInfoNoName, "", 0, ""},
        {"empty name", "[Information]\r\nName=\r\nDescription=d\r\nVersion=1\r\n", kScanAppInfoNoName, "", 0, ""},
        {"no description", "[Information]\r\nName=N\r\nVersion=1\r\n", kScanAppInfoNoDescription, "", 0, ""},
        {"empty description", "[Information]\r\nName=N\r\nDescription=\r\nVersion=1\r\n", kScanAppInfoNoDescription,
         "", 0, ""},
        {"no version", "[Information]\r\nName=N\r\nDescription=d\r\n", kScanAppInfoNoVersion, "", 0, ""},
        {"empty version", "[Information]\r\nName=N\r\nDescription=d\r\nVersion=\r\n", kScanAppInfoNoVersion, "", 0,
         ""},
        {"values in another section", "[Info]\r\nName=N\r\nDescription=d\r\nVersion=1\r\n", kScanAppInfoNoName, "",
         0, ""},
        {"no profile at all", std::string(kBinary, sizeof kBinary - 1), kScanAppInfoNoName, "", 0, ""},
        {"plain text", "Name=N\nDescription=d\nVersion=1\n", kScanAppInfoNoName, "", 0, ""},
        {"empty file", "", kScanAppInfoNoName, "", 0, ""},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = scratch_ / ("case" + std::to_string(round++));
        const std::string path = folder + "\\definition.ini";
        ASSERT_TRUE(kt::MakeFolders(folder));
        ASSERT_TRUE(kt::WriteFileBytes(path, c.bytes));
        const std::size_t before = AppRecordCount();
        EXPECT_EQ(ReadAppDefinition(kt::LibraryPath(path), nullptr), c.read);

        apps_test::ResetLog();
        EXPECT_EQ(ScanDefinitionFolder(kt::LibraryPath(folder), &LogApp), 0u);
        if (c.read != kSuccess) {
            EXPECT_TRUE(g_seen.empty());
            EXPECT_EQ(AppRecordCount(), before);
            continue;
        }
        ASSERT_EQ(g_seen.size(), 1u);
        ASSERT_EQ(AppRecordCount(), before + 2);  // the direct read and the scan
        const std::string expectedName = c.name != nullptr ? c.name : longName.substr(0, 259);
        EXPECT_EQ(g_seen[0].name, expectedName);
        EXPECT_EQ(g_seen[0].reserved, 0);
        EXPECT_EQ(g_seen[0].version, c.version);
        EXPECT_EQ(g_seen[0].description, c.description);

        const AppRecord* record = AppRecordAt(before + 1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(record->name), expectedName);
        EXPECT_EQ(record->version, c.version);
        EXPECT_EQ(std::string(record->description), c.description);
        EXPECT_EQ(record->definitionPath, kt::LibraryPath(path));
        // Zero throughout apart from the four values.
        for (char byte : record->reservedText) EXPECT_EQ(byte, '\0');
        EXPECT_EQ(record->reserved, 0u);
        const std::size_t nameLength = expectedName.size();
        for (std::size_t i = nameLength; i < sizeof record->name; ++i) ASSERT_EQ(record->name[i], '\0') << i;
    }
}

TEST_F(AppScan, DefinitionsOfAnyNameAndDepthAreRead) {
    struct Case {
        const char* label;
        std::wstring folder;  // below the scratch folder
        std::wstring file;
    };
    const Case cases[] = {
        {"a folder in CJK characters", L"\u65E5\u672C\u8A9E\\Plug-Ins", L"app.ini"},
        {"file names in several scripts", L"scripts", L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC "
                                                      L"\u0440\u0443\u0441\u0441\u043A\u0438\u0439 \u05E2\u05D1.ini"},
        {"a character beyond the basic plane", L"astral", L"\U0001F600.ini"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::wstring folder = kt::LibraryPath(scratch_.path()) + L"\\" + c.folder;
        const std::wstring path = folder + L"\\" + c.file;
        const std::string name = "Wide " + std::to_string(round++);
        ASSERT_TRUE(kt::MakeFoldersW(folder));
        ASSERT_TRUE(kt::WriteFileW(path, Definition(name, {}, "d", "4")));
        apps_test::ResetLog();
        const std::size_t before = AppRecordCount();
        EXPECT_EQ(ScanDefinitionFolder(folder, &LogApp), 0u);
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].name, name);
        EXPECT_EQ(g_seen[0].version, 4);
        ASSERT_EQ(AppRecordCount(), before + 1);
        EXPECT_EQ(AppRecordAt(before)->definitionPath, path);
        EXPECT_EQ(FindAppRecord(name.c_str()), AppRecordAt(before));
    }
}

TEST_F(AppScan, ADefinitionIsReadAsItselfOrNotAtAll) {
    // Each definition has a twin whose values a read of the wrong file would
    // give: one beside it under the name without its trailing dot, one read
    // just before it where its path is longer than 260 characters.
    struct Case {
        const char* label;
        std::wstring folder;  // below the scratch folder
        std::wstring file;
        std::wstring twin;  // below the scratch folder
    };
    const Case cases[] = {
        {"a name with a trailing dot", L"dots", L"app.", L"dots\\app"},
        {"beyond 260 characters", std::wstring(150, L'd') + L"\\" + std::wstring(150, L'e'), L"deep.ini",
         L"near\\near.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::wstring scratch = kt::LibraryPath(scratch_.path());
        const std::wstring folder = scratch + L"\\" + c.folder;
        const std::wstring path = folder + L"\\" + c.file;
        const std::wstring twin = scratch + L"\\" + c.twin;
        ASSERT_TRUE(kt::MakeFoldersW(folder));
        ASSERT_TRUE(kt::MakeFoldersW(twin.substr(0, twin.find_last_of(L'\\'))));
        ASSERT_TRUE(kt::WriteFileW(path, Definition("Itself", {}, "d", "1")));
        ASSERT_TRUE(kt::WriteFileW(twin, Definition("Twin", {}, "d", "2")));
        ASSERT_EQ(ReadAppDefinition(twin, nullptr), kSuccess);
        const ResultCode read = ReadAppDefinition(path, &LogApp);
        EXPECT_TRUE(read == kSuccess || read == kScanAppInfoNoName) << read;
        for (const auto& seen : g_seen) EXPECT_EQ(seen.name, "Itself");
        EXPECT_EQ(FindAppRecord("Itself") != nullptr, read == kSuccess);
        apps_test::ResetLog();
    }
}

TEST_F(AppScan, MissingFolderGivesTheSearchError) {
    EXPECT_EQ(ScanDefinitionFolder(kt::LibraryPath(scratch_ / "absent"), &LogApp),
              static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(ScanDefinitionFolder(kt::LibraryPath(scratch_ / "absent\\deeper"), &LogApp),
              static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    // An unknown host folder: nothing is read from anywhere else.
    EXPECT_EQ(ScanDefinitionFolder(L"", &LogApp), static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(ReadAppDefinition(L"", &LogApp), kScanAppInfoNoName);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(AppRecordCount(), 0u);
}

TEST_F(AppScan, EmptyFolderAndFoldersInsideAreNotRead) {
    EXPECT_EQ(ScanDefinitionFolder(libraryFolder_, &LogApp), 0u);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(AppRecordCount(), 0u);

    // A subfolder, a folder named like a definition and a link to a folder of
    // definitions are passed over; only the file directly inside counts.
    const std::string elsewhere = scratch_ / "elsewhere";
    ASSERT_TRUE(kt::MakeFolders(elsewhere));
    ASSERT_TRUE(kt::WriteFileBytes(elsewhere + "\\linked.ini", Definition("Linked")));
    ASSERT_TRUE(kt::MakeFolders(folder_ + "\\sub"));
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\sub\\inner.ini", Definition("Inner")));
    ASSERT_TRUE(kt::MakeFolders(folder_ + "\\folder.ini"));
    ASSERT_TRUE(kt::MakeDirectoryLink(folder_ + "\\link", elsewhere));
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\top.txt", Definition("Top")));
    EXPECT_EQ(ScanDefinitionFolder(libraryFolder_, &LogApp), 0u);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].name, "Top");
    EXPECT_EQ(AppRecordCount(), 1u);
}

TEST_F(AppScan, EveryScanAppendsAndErasingFindsEachNameInAnyCase) {
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\alpha.ini", Definition("Alpha Writer", {}, "first", "1")));
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\beta", Definition("Beta Viewer", {}, "second", "2")));
    EXPECT_EQ(ScanDefinitionFolder(libraryFolder_, &LogApp), 0u);
    EXPECT_EQ(ScanDefinitionFolder(libraryFolder_, &LogApp), 0u);
    EXPECT_EQ(g_seen.size(), 4u);
    ASSERT_EQ(AppRecordCount(), 4u);
    std::multiset<std::string> names;
    for (std::size_t i = 0; i < AppRecordCount(); ++i) names.insert(AppRecordAt(i)->name);
    EXPECT_EQ(names, (std::multiset<std::string>{"Alpha Writer", "Alpha Writer", "Beta Viewer", "Beta Viewer"}));
    EXPECT_EQ(AppRecordAt(4), nullptr);

    EXPECT_EQ(EraseAppInfo("ALPHA WRITER"), kSuccess);
    EXPECT_EQ(EraseAppInfo("beta viewer"), kSuccess);
    EXPECT_EQ(EraseAppInfo("Beta"), kEraseAppInfoUnknown);
    const AppRecord* found = FindAppRecord("bEtA vIeWeR");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->definitionPath, libraryFolder_ + L"\\beta");
}

TEST_F(AppScan, TheCallbackMayBeAbsent) {
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\a.ini", Definition("Quiet")));
    EXPECT_EQ(ScanDefinitionFolder(libraryFolder_, nullptr), 0u);
    EXPECT_EQ(AppRecordCount(), 1u);
    EXPECT_NE(FindAppRecord("quiet"), nullptr);
}

TEST_F(AppScan, BeyondTheTableReportedButNotRecorded) {
    constexpr int kFiles = 505;
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\app" + std::to_string(i) + ".ini",
                                       Definition("App " + std::to_string(i), {}, "d", std::to_string(i))));
    }
    for (int scan = 0; scan < 2; ++scan) {
        SCOPED_TRACE(scan);
        apps_test::ResetLog();
        EXPECT_EQ(ScanDefinitionFolder(libraryFolder_, &LogApp), 0u);
        ASSERT_EQ(g_seen.size(), static_cast<std::size_t>(kFiles));
        EXPECT_EQ(AppRecordCount(), kAppTableCapacity);
    }
    // The first 500 reported of the first scan are the ones recorded; the
    // rest are reported again by the second scan and still not recorded.
    std::set<std::string> reported;
    for (const auto& seen : g_seen) reported.insert(seen.name);
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kFiles));
    std::set<std::string> recorded;
    for (std::size_t i = 0; i < AppRecordCount(); ++i) recorded.insert(AppRecordAt(i)->name);
    EXPECT_EQ(recorded.size(), kAppTableCapacity);
    int unknown = 0;
    for (const std::string& name : reported) {
        const bool isRecorded = recorded.count(name) != 0;
        EXPECT_EQ(FindAppRecord(name.c_str()) != nullptr, isRecorded) << name;
        if (!isRecorded) {
            ++unknown;
            EXPECT_EQ(EraseAppInfo(name.c_str()), kEraseAppInfoUnknown) << name;
        }
    }
    EXPECT_EQ(unknown, kFiles - static_cast<int>(kAppTableCapacity));
    AppRecord extra{};
    EXPECT_FALSE(AppendAppRecord(extra));
}

}  // namespace
}  // namespace kestrune::apps
