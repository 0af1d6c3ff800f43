// Google_Delete_History on a fixture "Default" profile and a second profile
// that must stay, under a redirected local application-data folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <thread>

#include "browsers/cancel_flag.h"
#include "browsers/tests/browser_fixture.h"
#include "frame/process_state.h"
#include "kestrune.h"
#include "tests/support/wide_files.h"

namespace kestrune::browsers {
namespace {

using testing::BrowserFolders;
using testing::FilesLeft;

const std::vector<std::string> kHistoryFiles = {"Current Tabs", "History Provider Cache", "Network Action Predictor",
                                                "Top Sites", "Visited Links"};

class Chrome : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCancel();
        frame::ResultList().clear();
        MakeProfiles();
    }
    void TearDown() override {
        folders_.ExpectCanaryIntact();
        EXPECT_EQ(FilesLeft(folders_.chromeProfile("Profile 1")), All());
    }
    void MakeProfiles() {
        kt::RemoveTreeW(kt::Wide(folders_.localAppData() + "\\Google"));
        for (const char* profile : {"Default", "Profile 1"}) {
            ASSERT_TRUE(kt::MakeTree(folders_.chromeProfile(profile), All()));
            ASSERT_TRUE(::SetFileAttributesA((folders_.chromeProfile(profile) + "\\Cache\\hidden_0").c_str(),
                                             FILE_ATTRIBUTE_HIDDEN));
            ASSERT_TRUE(::SetFileAttributesA(
                (folders_.chromeProfile(profile) + "\\JumpListIcons\\hidden.ico").c_str(), FILE_ATTRIBUTE_HIDDEN));
        }
    }
    static std::vector<std::string> All() {
        std::vector<std::string> files = {"Cache\\data_0", "Cache\\data_1", "Cache\\hidden_0", "Cache\\sub\\f_0001",
                                          "JumpListIcons\\a.ico", "JumpListIcons\\hidden.ico",
                                          "JumpListIconsOld\\b.ico", "History", "Preferences"};
        files.insert(files.end(), kHistoryFiles.begin(), kHistoryFiles.end());
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::vector<std::string> Without(std::vector<std::string> gone) {
        std::vector<std::string> left;
        for (const std::string& f : All()) {
            if (std::find(gone.begin(), gone.end(), f) == gone.end()) left.push_back(f);
        }
        return left;
    }
    std::string Default() const { return folders_.chromeProfile(); }

    BrowserFolders folders_;
};

TEST_F(Chrome, AbsentOrEmptyNameIsRefusedAndLeavesTheCancelAlone) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Cancel_Delete_History();
        EXPECT_EQ(Google_Delete_History(name), 0x0E9CA002u);
        EXPECT_TRUE(CancelRequested());
    }
    EXPECT_EQ(FilesLeft(Default()), All());
}

TEST_F(Chrome, EachItemRemovesItsOwnTracesOfTheDefaultProfile) {
    std::vector<std::string> history = {"JumpListIcons\\a.ico", "JumpListIconsOld\\b.ico"};
    history.insert(history.end(), kHistoryFiles.begin(), kHistoryFiles.end());
    struct Case {
        const char* item;
        std::vector<std::string> gone;
    };
    const Case cases[] = {
        {"TempDir", {"Cache\\data_0", "Cache\\data_1", "Cache\\sub\\f_0001"}},
        {"brownhistory", history},
        {"Cookies", {}},
        {"IndexDat", {}},
        {"FormData", {}},
        {"TypedUrl", {}},
        {"DownHistory", {}},
        {"Extensions", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MakeProfiles();
        Cancel_Delete_History();  // cleared by the entry point
        EXPECT_EQ(Google_Delete_History(c.item), 0u);
        EXPECT_FALSE(CancelRequested());
        EXPECT_EQ(FilesLeft(Default()), Without(c.gone));
        EXPECT_TRUE(kt::FolderExists(Default() + "\\Cache\\sub"));
    }
}

TEST_F(Chrome, FilesOfAnyNameAndDepthGoAndNothingOutsideTheCleanedFolders) {
    std::vector<std::string> history = {"JumpListIcons\\a.ico", "JumpListIconsOld\\b.ico"};
    history.insert(history.end(), kHistoryFiles.begin(), kHistoryFiles.end());
    struct Case {
        const char* item;
        const char* folder;  // below the profile, where the odd files are put
        std::vector<std::string> gone;
    };
    const Case cases[] = {
        {"TempDir", "Cache", {"Cache\\data_0", "Cache\\data_1", "Cache\\sub\\f_0001"}},
        {"BrownHistory", "JumpListIcons", history},
        {"BrownHistory", "JumpListIconsOld", history},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        MakeProfiles();
        const std::wstring folder = kt::LibraryPath(Default() + "\\" + c.folder);
        ASSERT_TRUE(testing::MakeUnusualFiles(folder));
        // Read as a path, its name leads to "Default\outside".
        testing::ClimbingName climbing;
        ASSERT_TRUE(testing::MakeClimbingName(folder, &climbing));
        EXPECT_EQ(Google_Delete_History(c.item), 0u);
        EXPECT_EQ(testing::UnusualFilesLeft(folder), std::vector<bool>(testing::UnusualFiles().size(), false));
        EXPECT_FALSE(kt::ExistsW(climbing.inside));
        EXPECT_EQ(kt::ReadFileW(climbing.outside), "keep");
        std::vector<std::string> left;
        for (const std::string& file : All()) {
            if (kt::FileExists(Default() + "\\" + file)) left.push_back(file);
        }
        EXPECT_EQ(left, Without(c.gone));
    }
}

TEST_F(Chrome, HistoryFilesGoWithoutJumpListFolders) {
    kt::RemoveTree(Default() + "\\JumpListIcons");
    kt::RemoveTree(Default() + "\\JumpListIconsOld");
    EXPECT_EQ(Google_Delete_History("BrownHistory"), 0u);
    EXPECT_EQ(FilesLeft(Default()),
              (std::vector<std::string>{"Cache\\data_0", "Cache\\data_1", "Cache\\hidden_0", "Cache\\sub\\f_0001",
                                        "History", "Preferences"}));
}

TEST_F(Chrome, ACancelDuringTheCacheScanStillDeletesTheFirstCollectedFile) {
    const std::vector<std::string> files = testing::MakeManyFiles(Default() + "\\Cache\\many", 10, 200);
    ASSERT_EQ(files.size(), 2000u);
    Cancel_Delete_History();
    std::thread canceller([] {
        while (CancelRequested()) std::this_thread::yield();
        Cancel_Delete_History();
    });
    EXPECT_EQ(Google_Delete_History("TempDir"), 0u);
    canceller.join();
    const std::vector<std::wstring>& collected = frame::ResultList();
    ASSERT_FALSE(collected.empty());
    EXPECT_LT(collected.size(), 100u);  // the walk ended early
    EXPECT_FALSE(kt::ExistsW(collected[0]));
    for (std::size_t i = 1; i < collected.size(); ++i) {
        EXPECT_TRUE(kt::ExistsW(collected[i])) << kt::Narrow(collected[i]);
    }
    EXPECT_EQ(FilesLeft(Default()).size() + 1, All().size() + files.size());
}

TEST_F(Chrome, ACancelDuringTheJumpListsLeavesTheHistoryFiles) {
    const std::vector<std::string> icons = testing::MakeManyFiles(Default() + "\\JumpListIcons", 10, 200);
    Cancel_Delete_History();
    std::thread canceller([] {
        while (CancelRequested()) std::this_thread::yield();
        Cancel_Delete_History();
    });
    EXPECT_EQ(Google_Delete_History("BrownHistory"), 0u);
    canceller.join();
    for (const std::string& name : kHistoryFiles) EXPECT_TRUE(kt::FileExists(Default() + "\\" + name)) << name;
    EXPECT_TRUE(kt::FileExists(Default() + "\\JumpListIconsOld\\b.ico"));
}

TEST_F(Chrome, NeverFollowsALinkInsideTheCleanedFolders) {
    ASSERT_TRUE(testing::LinkToCanary(folders_, Default() + "\\Cache\\linked"));
    ASSERT_TRUE(testing::LinkToCanary(folders_, Default() + "\\JumpListIcons\\linked"));
    // File links, which the platform lists as plain files: neither collected
    // nor deleted.
    ASSERT_TRUE(testing::LinkFileToCanary(folders_, Default() + "\\Cache\\linked.txt"));
    ASSERT_TRUE(testing::LinkFileToCanary(folders_, Default() + "\\JumpListIconsOld\\linked.txt"));
    EXPECT_EQ(Google_Delete_History("TempDir"), 0u);
    EXPECT_EQ(Google_Delete_History("BrownHistory"), 0u);
    EXPECT_EQ(FilesLeft(Default()),
              (std::vector<std::string>{"Cache\\hidden_0", "Cache\\linked.txt", "History",
                                        "JumpListIconsOld\\linked.txt", "JumpListIcons\\hidden.ico", "Preferences"}));
}

}  // namespace
}  // namespace kestrune::browsers
