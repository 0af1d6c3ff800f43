// The cache listing, the recent documents, the recycle bin and the
// clipboard, on folders of the test's own behind the user's shell folders.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "tests/support/child_process.h"
#include "tests/support/clipboard.h"
#include "tests/support/expect_code.h"
#include "tests/support/files.h"
#include "tests/support/scan_records.h"
#include "tests/support/registry.h"
#include "tests/support/scenario.h"
#include "wipe/tests/import_hook.h"

namespace {

using Record = kt::ScanRecord;

std::vector<Record> SortedRecords() { return kt::ScanRecordsByPath(); }

// The platform failing a folder search or a special-folder lookup without
// setting any last error, while the hooks live.
enum class Silence { kNone, kSearch, kFolderLookup };
Silence g_silence = Silence::kNone;

using ListFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
using SpecialFolderFn = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);
ListFn g_realList = nullptr;
SpecialFolderFn g_realSpecialFolder = nullptr;

// A folder's listing (through its handle) that fails without a reason.
BOOL WINAPI SilentList(HANDLE folder, FILE_INFO_BY_HANDLE_CLASS level, LPVOID buffer, DWORD size) {
    const bool listing = level == FileIdBothDirectoryRestartInfo || level == FileIdBothDirectoryInfo ||
                         level == FileFullDirectoryRestartInfo || level == FileFullDirectoryInfo;
    if (g_silence != Silence::kSearch || !listing) return g_realList(folder, level, buffer, size);
    ::SetLastError(ERROR_SUCCESS);
    return FALSE;
}

BOOL WINAPI SilentSpecialFolder(HWND owner, LPWSTR path, int csidl, BOOL create) {
    if (g_silence != Silence::kFolderLookup) return g_realSpecialFolder(owner, path, csidl, create);
    ::SetLastError(ERROR_SUCCESS);
    return FALSE;
}

class SilentFailures {
public:
    SilentFailures()
        : find_("kernel32.dll", "GetFileInformationByHandleEx", reinterpret_cast<void*>(&SilentList)),
          folder_("shell32.dll", "SHGetSpecialFolderPathW", reinterpret_cast<void*>(&SilentSpecialFolder)) {
        g_realList = reinterpret_cast<ListFn>(find_.original());
        g_realSpecialFolder = reinterpret_cast<SpecialFolderFn>(folder_.original());
    }
    ~SilentFailures() { g_silence = Silence::kNone; }
    bool ok() const { return find_.ok() && folder_.ok(); }

private:
    kestrune::wipe::hooks::ImportHook find_;
    kestrune::wipe::hooks::ImportHook folder_;
};

// The export's result while the platform fails as the case says.
template <typename Call>
unsigned int WithSilence(Silence silence, Call call) {
    g_silence = silence;
    const unsigned int result = call();
    g_silence = Silence::kNone;
    return result;
}

class CacheScan : public ::testing::Test {
protected:
    void SetUp() override {
        kt::ScanRecords().clear();
        ASSERT_TRUE(kt::MakeTree(tree_, {"top.txt", "ro.dat", "hidden.bin", "sub\\inner.txt", "sub\\deep\\x.txt",
                                         "sub\\sibling.txt", "pick.txt\\in.dat", "empty\\"}));
        ASSERT_TRUE(kt::WriteFileBytes(tree_ + "\\top.txt", std::string(70000, 't')));
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\ro.dat").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\hidden.bin").c_str(), FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\sub\\inner.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(kt::MakeTree(canary_, {"keep.txt"}));
        ASSERT_TRUE(kt::MakeDirectoryLink(tree_ + "\\sub\\link", canary_));
    }
    void TearDown() override { EXPECT_EQ(kt::ListTree(canary_), std::vector<std::string>{"keep.txt"}); }

    kt::ScratchFolder scratch_;
    std::string tree_ = scratch_ / "cache";
    std::string canary_ = scratch_ / "canary";
};

// The text with every backslash written as a forward slash.
std::string Slashed(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

TEST_F(CacheScan, ReportsEveryFileBelowTheStartAndDeletesNothing) {
    const std::vector<std::string> before = kt::ListTree(tree_);
    struct Expected {
        const char* relative;
        const char* name;
        unsigned long long size;
    };
    const Expected expected[] = {
        {"hidden.bin", "hidden.bin", std::strlen("hidden.bin")},
        {"pick.txt\\in.dat", "in.dat", std::strlen("pick.txt\\in.dat")},
        {"ro.dat", "ro.dat", std::strlen("ro.dat")},
        {"sub\\deep\\x.txt", "x.txt", std::strlen("sub\\deep\\x.txt")},
        {"sub\\inner.txt", "inner.txt", std::strlen("sub\\inner.txt")},
        {"sub\\sibling.txt", "sibling.txt", std::strlen("sub\\sibling.txt")},
        {"top.txt", "top.txt", 70000},
    };
    // The start's separators may be backslashes or forward slashes; the
    // paths reported are the platform's full paths either way.
    for (const std::string& start : {tree_ + "\\*.*", Slashed(tree_) + "/*.*", tree_ + "/*.*"}) {
        SCOPED_TRACE(start);
        kt::ScanRecords().clear();
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\ro.dat").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(::SetFileAttributesA((tree_ + "\\sub\\inner.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_CODE(kt::Poisoned([&] { return ScanInternetTempFiles(start.c_str(), &kt::RecordScanItem); }), 0u);
        const std::vector<Record> records = SortedRecords();
        ASSERT_EQ(records.size(), std::size(expected));
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(expected[i].relative);
            EXPECT_EQ(records[i].path, tree_ + "\\" + expected[i].relative);
            EXPECT_EQ(records[i].name, expected[i].name);
            EXPECT_EQ(records[i].size, expected[i].size);
            EXPECT_TRUE(records[i].zeroPadded);
        }
        EXPECT_EQ(kt::ListTree(tree_), before);
        // Read-only files lose the attribute; other attributes of other files stay.
        EXPECT_EQ(kt::Attributes(tree_ + "\\ro.dat") & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(kt::Attributes(tree_ + "\\sub\\inner.txt") & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_NE(kt::Attributes(tree_ + "\\hidden.bin") & FILE_ATTRIBUTE_HIDDEN, 0u);
    }
}

// The process's current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        wchar_t saved[MAX_PATH] = {};
        const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, saved);
        saved_.assign(saved, length < MAX_PATH ? length : 0);
        ok_ = !saved_.empty() && ::SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() {
        if (!saved_.empty()) ::SetCurrentDirectoryW(saved_.c_str());
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    bool ok() const { return ok_; }

private:
    std::wstring saved_;
    bool ok_ = false;
};

TEST_F(CacheScan, StartWithoutAFolderIsTheCurrentFolder) {
    // The same name, read-only, in the current folder, the folder above it
    // and beside the tree: only the first is the start's, and it is reported
    // by its full path, never by the bare name another folder could resolve.
    const std::string here = tree_ + "\\sub";
    const std::string sameNamed[] = {here + "\\a.txt", tree_ + "\\a.txt", scratch_ / "a.txt"};
    const std::string drive = here.substr(0, 2);
    CurrentFolder cwd(here);
    ASSERT_TRUE(cwd.ok());
    for (const std::string& start : {std::string("a.txt"), std::string(".\\a.txt"), drive + "a.txt"}) {
        SCOPED_TRACE(start);
        kt::ScanRecords().clear();
        for (const std::string& file : sameNamed) {
            ASSERT_TRUE(kt::WriteFileBytes(file, file));
            ASSERT_TRUE(::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        EXPECT_CODE(kt::Poisoned([&] { return ScanInternetTempFiles(start.c_str(), &kt::RecordScanItem); }), 0u);
        const std::vector<Record> records = SortedRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].path, sameNamed[0]);
        EXPECT_EQ(records[0].name, "a.txt");
        EXPECT_EQ(records[0].size, sameNamed[0].size());
        // Only the start's file loses its read-only attribute.
        EXPECT_EQ(kt::Attributes(sameNamed[0]) & FILE_ATTRIBUTE_READONLY, 0u);
        for (const std::string& other : {sameNamed[1], sameNamed[2]}) {
            EXPECT_NE(kt::Attributes(other) & FILE_ATTRIBUTE_READONLY, 0u) << other;
            EXPECT_EQ(kt::ReadFileOrEmpty(other), other);
        }
    }
    for (const std::string& file : sameNamed) ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CacheScan, NarrowStartAppliesToTheTopLevelOnly) {
    EXPECT_CODE(kt::Poisoned([&] { return ScanInternetTempFiles((tree_ + "\\*.txt").c_str(), &kt::RecordScanItem); }),
                0u);
    const std::vector<Record> records = SortedRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].path, tree_ + "\\pick.txt\\in.dat");  // a matching folder is scanned whole
    EXPECT_EQ(records[1].path, tree_ + "\\top.txt");
}

TEST_F(CacheScan, TheCacheFolderWhenNoStartIsGiven) {
    kt::ShellFolderRedirect cache("Cache", tree_);
    for (const char* start : {static_cast<const char*>(nullptr), ""}) {
        kt::ScanRecords().clear();
        EXPECT_CODE(kt::Poisoned([&] { return ScanInternetTempFiles(start, &kt::RecordScanItem); }), 0u);
        const std::vector<Record> records = SortedRecords();
        ASSERT_EQ(records.size(), 7u);
        EXPECT_EQ(records.front().path, tree_ + "\\hidden.bin");
    }
    EXPECT_CODE(kt::Poisoned([&] { return ScanInternetTempFiles(nullptr, nullptr); }), 0u);
}

TEST_F(CacheScan, FailuresGiveTheWin32Error) {
    struct Case {
        std::string start;
        unsigned int error;
        Silence silence = Silence::kNone;
    };
    const Case cases[] = {
        {scratch_ / "absent\\*.*", ERROR_PATH_NOT_FOUND},
        {tree_ + "\\*.none", ERROR_FILE_NOT_FOUND},
        {std::string(260, 'p'), ERROR_FILENAME_EXCED_RANGE},
        {"C:\\" + std::string(300, 'p') + "\\*.*", ERROR_FILENAME_EXCED_RANGE},
        // A failure that leaves no last error is never reported as 0.
        {tree_ + "\\*.*", ERROR_FILE_NOT_FOUND, Silence::kSearch},
        {"", ERROR_PATH_NOT_FOUND, Silence::kFolderLookup},  // the cache folder is looked up
    };
    SilentFailures hooks;
    ASSERT_TRUE(hooks.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.substr(0, 60));
        EXPECT_EQ(WithSilence(c.silence, [&] { return ScanInternetTempFiles(c.start.c_str(), &kt::RecordScanItem); }),
                  c.error);
        EXPECT_TRUE(kt::ScanRecords().empty());
    }
    // A cache folder that is gone: the special folder is not found.
    for (const char* gone : {"gone", "gone\\deeper"}) {
        SCOPED_TRACE(gone);
        kt::ShellFolderRedirect cache("Cache", scratch_ / gone);
        kt::RemoveTree(scratch_ / "gone");
        const unsigned int error = ScanInternetTempFiles(nullptr, &kt::RecordScanItem);
        EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) << error;
        EXPECT_TRUE(kt::ScanRecords().empty());
    }
}

class RecentDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        kt::ScanRecords().clear();
        ASSERT_TRUE(kt::MakeTree(recent_, {"letter.lnk", "report.lnk", "ro.lnk", "sub\\keep.lnk", "empty\\"}));
        ASSERT_TRUE(kt::WriteFileBytes(recent_ + "\\report.lnk", std::string(1234, 'r')));
        ASSERT_TRUE(::SetFileAttributesA((recent_ + "\\ro.lnk").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(kt::MakeTree(canary_, {"keep.txt"}));
        ASSERT_TRUE(kt::MakeDirectoryLink(recent_ + "\\link", canary_));
    }
    void TearDown() override { EXPECT_EQ(kt::ListTree(canary_), std::vector<std::string>{"keep.txt"}); }

    kt::ScratchFolder scratch_;
    std::string recent_ = scratch_ / "Recent";
    std::string canary_ = scratch_ / "canary";
    kt::ShellFolderRedirect redirect_{"Recent", recent_};
};

TEST_F(RecentDocuments, FilesGoSubfoldersStayEachReportedAfterTheAttempt) {
    EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserDocument(&kt::RecordScanItem); }), 0u);
    EXPECT_EQ(kt::ListTree(recent_), (std::vector<std::string>{"empty\\", "link\\", "sub\\", "sub\\keep.lnk"}));
    const std::vector<Record> records = SortedRecords();
    ASSERT_EQ(records.size(), 3u);
    const std::pair<const char*, unsigned long long> expected[] = {
        {"letter.lnk", std::strlen("letter.lnk")}, {"report.lnk", 1234}, {"ro.lnk", std::strlen("ro.lnk")}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(records[i].name, expected[i].first);
        EXPECT_EQ(records[i].path, recent_ + "\\" + expected[i].first);
        EXPECT_EQ(records[i].size, expected[i].second);
        EXPECT_FALSE(records[i].existedWhenReported);
        EXPECT_TRUE(records[i].zeroPadded);
    }
}

TEST_F(RecentDocuments, FileInUseIsReportedAndPassedOver) {
    {
        kt::OpenFileHold hold(recent_ + "\\letter.lnk", 0);
        ASSERT_TRUE(hold.ok());
        EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserDocument(&kt::RecordScanItem); }), 0u);
    }
    EXPECT_TRUE(kt::FileExists(recent_ + "\\letter.lnk"));
    EXPECT_FALSE(kt::FileExists(recent_ + "\\report.lnk"));
    const std::vector<Record> records = SortedRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].existedWhenReported);
    EXPECT_EQ(DeleteLocalUserDocument(nullptr), 0u);  // no callback
    EXPECT_FALSE(kt::FileExists(recent_ + "\\letter.lnk"));
}

TEST_F(RecentDocuments, FailuresWithoutALastErrorAreNeverZero) {
    struct Case {
        const char* label;
        Silence silence;
        unsigned int error;
    };
    const Case cases[] = {
        {"the folder's search", Silence::kSearch, ERROR_FILE_NOT_FOUND},
        {"the folder's lookup", Silence::kFolderLookup, ERROR_PATH_NOT_FOUND},
    };
    const std::vector<std::string> before = kt::ListTree(recent_);
    // A failure read as success would go on without a folder: the current
    // one, with a file of its own.
    const std::string current = scratch_ / "current";
    ASSERT_TRUE(kt::MakeTree(current, {"keep.lnk"}));
    char cwd[MAX_PATH] = {};
    ASSERT_NE(::GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryA(current.c_str()));
    SilentFailures hooks;
    ASSERT_TRUE(hooks.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WithSilence(c.silence, [] { return DeleteLocalUserDocument(&kt::RecordScanItem); }), c.error);
        EXPECT_TRUE(kt::ScanRecords().empty());
        EXPECT_EQ(kt::ListTree(recent_), before);
        EXPECT_EQ(kt::ListTree(current), std::vector<std::string>{"keep.lnk"});
    }
    ::SetCurrentDirectoryA(cwd);
}

TEST_F(RecentDocuments, MissingFolderGivesTheWin32Error) {
    for (const char* gone : {"gone", "gone\\deeper"}) {
        SCOPED_TRACE(gone);
        kt::ShellFolderRedirect redirect("Recent", scratch_ / gone);
        kt::RemoveTree(scratch_ / "gone");
        const unsigned int error = DeleteLocalUserDocument(&kt::RecordScanItem);
        EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) << error;
        EXPECT_TRUE(kt::ScanRecords().empty());
    }
    EXPECT_EQ(kt::ListTree(recent_).size(), 7u);  // the redirected-away folder is untouched
}

// Wine's recycle bin is the freedesktop trash below XDG_DATA_HOME.
std::string TrashFiles() {
    char data[MAX_PATH] = {};
    if (::GetEnvironmentVariableA("XDG_DATA_HOME", data, sizeof data) == 0) return std::string();
    std::string folder = std::string("Z:") + data + "/Trash/files";
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return folder;
}

TEST(RecycleBin, IsReallyEmptied) {
    const std::string trash = TrashFiles();
    ASSERT_FALSE(trash.empty());
    kt::ScratchFolder scratch;
    for (const char* name : {"first.txt", "second.txt"}) {
        const std::string path = scratch / name;
        ASSERT_TRUE(kt::WriteFileBytes(path, name));
        char from[MAX_PATH + 2] = {};
        std::memcpy(from, path.c_str(), path.size());
        SHFILEOPSTRUCTA op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from;
        op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        ASSERT_EQ(::SHFileOperationA(&op), 0);
        ASSERT_FALSE(kt::FileExists(path));
    }
    ASSERT_GE(kt::ListFolder(trash).size(), 2u);
    EXPECT_EQ(DeleteLocalUserRecyleBin(), 0u);
    EXPECT_TRUE(kt::ListFolder(trash).empty());
    EXPECT_EQ(DeleteLocalUserRecyleBin(), 0u);  // an empty bin is no failure
}

TEST(Clipboard, IsReallyEmpty) {
    ASSERT_TRUE(kt::PutClipboardText("a secret on the clipboard"));
    ASSERT_EQ(kt::ClipboardText(), "a secret on the clipboard");
    EXPECT_EQ(DeleteLocalUserClipBoard(), 0u);
    EXPECT_EQ(kt::ClipboardText(), "");
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(::CountClipboardFormats(), 0);
    EXPECT_EQ(DeleteLocalUserClipBoard(), 0u);  // already empty
}

constexpr char kClipboardOpened[] = "kt_clipboard_opened";
constexpr char kClipboardRelease[] = "kt_clipboard_release";

// Another program that holds the clipboard open, for a window of its own,
// until it is told to let go.
KT_SCENARIO(HoldClipboard) {
    HANDLE opened = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, kClipboardOpened);
    HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, kClipboardRelease);
    HWND window = ::CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (opened == nullptr || release == nullptr || window == nullptr) return 1;
    if (!::OpenClipboard(window)) return 2;
    ::SetEvent(opened);
    ::WaitForSingleObject(release, 20000);
    ::CloseClipboard();
    return 0;
}

TEST(Clipboard, HeldOpenByAnotherProgramIsLeftAndNotReported) {
    ASSERT_TRUE(kt::PutClipboardText("still here"));
    const kestrune::UniqueKernelHandle opened(::CreateEventA(nullptr, TRUE, FALSE, kClipboardOpened));
    const kestrune::UniqueKernelHandle release(::CreateEventA(nullptr, TRUE, FALSE, kClipboardRelease));
    kt::ChildResult holder;
    std::thread run([&] { holder = kt::RunProgram(kt::ProgramPath(), {"--kt-scenario", "HoldClipboard"}); });
    const DWORD wait = ::WaitForSingleObject(opened.get(), 20000);
    if (wait == WAIT_OBJECT_0) {
        EXPECT_EQ(DeleteLocalUserClipBoard(), 0u);
    }
    ::SetEvent(release.get());
    run.join();
    ASSERT_EQ(wait, WAIT_OBJECT_0) << holder.output;
    EXPECT_EQ(holder.exitCode, 0u);
    EXPECT_EQ(kt::ClipboardText(), "still here");
}

}  // namespace
