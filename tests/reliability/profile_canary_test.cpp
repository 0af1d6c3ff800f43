// One scratch user profile full of known content (every special folder, the
// registry keys of every cleaner, browser profiles, an application's traces,
// the private folders, the host's settings files), every cleaning and wiping
// export run once (the free-space wipe has a small drive of its own in
// small_drive_test.sh), and a listing
// with hashes of the whole tree, the host's folder and the current user's
// registry before and after: exactly the targets are gone, exactly the
// history database changed, nothing else.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/clipboard.h"
#include "tests/support/files.h"

namespace kt::reliability {
namespace {

// Wine's recycle bin is the freedesktop trash below XDG_DATA_HOME.
std::string TrashFiles() {
    char data[MAX_PATH] = {};
    if (::GetEnvironmentVariableA("XDG_DATA_HOME", data, sizeof data) == 0) return std::string();
    std::string folder = std::string("Z:") + data + "/Trash/files";
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return folder;
}

bool Recycle(const std::string& path) {
    char from[MAX_PATH + 2] = {};
    std::memcpy(from, path.c_str(), path.size());
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from;
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return ::SHFileOperationA(&op) == 0 && !FileExists(path);
}

// Every cleaning export once; the browser entry points once per item name;
// the wipes on what the host names.
std::vector<std::string> EveryCleaningCall(const ScratchProfile& profile) {
    const std::string documents = profile.Folder("Personal");
    std::vector<std::vector<std::string>> calls = {
        {"Kestrune2", documents + "\\Shredder", "1", "@nocb"},
        {"Kestrune2", documents + "\\Drafts\\*.tmp", "1", "@nocb"},
        {"Kestrune", documents + "\\old secret.doc", "1", "@nocb"},
        {"DeleteLocalUserRun", "0"},
        {"DeleteLocalUserFindFiles", "0"},
        {"DeleteLocalUserOpenSave", "0"},
        {"DeleteLocalUserAppPaintList"},
        {"DeleteLocalUserAppNotePadList"},
        {"DeleteLocalUserDocument", "@nocb"},
        {"DeleteLocalUserTmpFiles", "@nocb"},
        {"DeleteLocalUserRecyleBin"},
        {"DeleteLocalUserClipBoard"},
        {"DeleteLocalUserInternetTmpFiles"},
        {"DeleteLocalUserInternetBroHistory"},
        {"DeleteLocalUserInternetCookies"},
        {"DeleteLocalUserInternetTypedUrls"},
        {"DeleteLocalUserInternetIndexFiles"},
        {"DeleteLocalUserAppMediaPlayList"},
        {"ScanAppInfo", "@nocb"},
        {"EraseAppInfo", "Reliability Notes"},
        {"DeleteUserPw"},
    };
    for (const char* browser : {"IE_Delete_History", "Firefox_Delete_History", "Google_Delete_History"}) {
        for (const char* item : {"TempDir", "BrownHistory", "Cookies", "IndexDat", "FormData", "TypedUrl",
                                 "DownHistory"}) {
            calls.push_back({browser, item});
        }
    }
    std::vector<std::string> arguments;
    for (const auto& call : calls) {
        if (!arguments.empty()) arguments.push_back(";");
        arguments.insert(arguments.end(), call.begin(), call.end());
    }
    return arguments;
}

std::string List(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n    " + name;
    return text;
}

TEST(ProfileCanary, EveryCleaningExportTakesExactlyItsTargets) {
    ScratchFolder elsewhere(CurrentTestName() + ".recycled");  // before TEMP points into the profile
    ScratchProfile profile;
    profile.Fill();
    ASSERT_TRUE(WriteFileBytes(elsewhere / "recycled.txt", "in the recycle bin"));
    ASSERT_TRUE(Recycle(elsewhere / "recycled.txt"));
    ASSERT_FALSE(ListFolder(TrashFiles()).empty());
    ASSERT_TRUE(kt::PutClipboardText("a secret on the clipboard"));

    const Snapshot before = profile.Take();
    const ChildResult child = profile.Run("Call", EveryCleaningCall(profile));
    ASSERT_TRUE(child.started);
    ASSERT_EQ(child.exitCode, 0u) << child.output;
    const SnapshotDiff diff = Compare(before, profile.Take());

    const std::set<std::string> removed(diff.removed.begin(), diff.removed.end());
    const std::set<std::string> gone = profile.Expected(Fate::kGone);
    std::set<std::string> missed;  // targets still there
    std::set_difference(gone.begin(), gone.end(), removed.begin(), removed.end(), std::inserter(missed, missed.end()));
    std::set<std::string> extra;  // gone though no target
    std::set_difference(removed.begin(), removed.end(), gone.begin(), gone.end(), std::inserter(extra, extra.end()));
    EXPECT_TRUE(missed.empty()) << "targets left in place:" << List(missed);
    EXPECT_TRUE(extra.empty()) << "removed though no cleaner names them:" << List(extra);
    EXPECT_EQ(std::set<std::string>(diff.changed.begin(), diff.changed.end()), profile.Expected(Fate::kChanged))
        << Describe(diff);
    EXPECT_TRUE(diff.added.empty()) << Describe(diff);

    EXPECT_TRUE(ListFolder(TrashFiles()).empty());
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
    std::printf("whole profile: %zu entries listed, %zu targets gone, %zu changed, every other entry unchanged\n",
                before.size(), removed.size(), diff.changed.size());
}

}  // namespace
}  // namespace kt::reliability
