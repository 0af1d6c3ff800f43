// The overwrite engine on single files: what is written where and in which
// order, the progress reports, the renaming, and every way a file is kept.
// Each test runs in a process of its own: the engine's state starts fresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "frame/fixed_text.h"
#include "frame/win_handle.h"
#include "tests/support/files.h"
#include "tests/support/wide_files.h"
#include "wipe/overwrite_engine.h"
#include "wipe/tests/import_hook.h"

namespace kestrune::wipe {
namespace {

using hooks::FinalPathOf;
using hooks::ImportHook;
using hooks::RenameInformation;

// ---- What the engine asks of the system, recorded through its imports ----

struct SystemLog {
    bool armed = false;               // records and fails only while the engine runs
    std::vector<std::string> events;  // "W offset size pattern" and "F" per write and flush
    int writes = 0;
    int flushes = 0;
    int failWriteAt = 0;  // 1-based; 0: none fails
    int failFlushAt = 0;
    bool failDelete = false;
    int allocations = 0;
    int failAllocationAt = 0;
    int releases = 0;
    bool noNativeRename = false;      // the system's native rename is not found
    std::vector<std::string> nativeRenames;  // the new names given to the native rename
    std::vector<std::string> renameFolders;  // the folder each is relative to
};
SystemLog g_system;

using WriteFileFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
using FlushFn = BOOL(WINAPI*)(HANDLE);
using DeleteFn = BOOL(WINAPI*)(LPCWSTR);
using AllocFn = LPVOID(WINAPI*)(LPVOID, SIZE_T, DWORD, DWORD);
using FreeFn = BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD);
using GetProcFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
using NtSetInformationFileFn = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
using SetInformationByHandleFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

WriteFileFn g_realWrite;
FlushFn g_realFlush;
DeleteFn g_realDelete;
AllocFn g_realAlloc;
FreeFn g_realFree;
GetProcFn g_realGetProc;
NtSetInformationFileFn g_realSetInformation;
SetInformationByHandleFn g_realSetByHandle;

int PatternOf(const void* buffer) {
    for (int i = 0; i < kPatternCount; ++i) {
        if (PatternsReady != 0 && buffer == PatternBuffers[i]) return i;
    }
    return -1;  // not one of the prepared buffers
}

BOOL WINAPI RecordWrite(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (!g_system.armed) return g_realWrite(file, buffer, size, written, overlapped);
    LARGE_INTEGER zero{}, position{};
    ::SetFilePointerEx(file, zero, &position, FILE_CURRENT);
    g_system.events.push_back("W " + std::to_string(position.QuadPart) + " " + std::to_string(size) + " p" +
                              std::to_string(PatternOf(buffer)));
    if (++g_system.writes == g_system.failWriteAt) {
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return g_realWrite(file, buffer, size, written, overlapped);
}

BOOL WINAPI RecordFlush(HANDLE file) {
    if (!g_system.armed) return g_realFlush(file);
    g_system.events.push_back("F");
    if (++g_system.flushes == g_system.failFlushAt) return FALSE;
    return g_realFlush(file);
}

BOOL WINAPI MaybeFailDelete(LPCWSTR path) {
    if (g_system.armed && g_system.failDelete) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return g_realDelete(path);
}

// The deletion through a handle fails the same way.
BOOL WINAPI MaybeFailDisposition(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size) {
    if (g_system.armed && g_system.failDelete && kind == FileDispositionInfo) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return g_realSetByHandle(file, kind, information, size);
}

LPVOID WINAPI CountAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection) {
    if (g_system.armed && ++g_system.allocations == g_system.failAllocationAt) return nullptr;
    return g_realAlloc(address, size, type, protection);
}

BOOL WINAPI CountFree(LPVOID address, SIZE_T size, DWORD type) {
    if (g_system.armed) ++g_system.releases;
    return g_realFree(address, size, type);
}

LONG WINAPI RecordSetInformation(HANDLE file, void* status, void* information, ULONG size, int kind) {
    if (kind == 10) {
        const auto* rename = static_cast<const RenameInformation*>(information);
        char name[600] = {};
        ::WideCharToMultiByte(CP_ACP, 0, rename->fileName, static_cast<int>(rename->fileNameLength / sizeof(WCHAR)),
                              name, sizeof name - 1, nullptr, nullptr);
        g_system.nativeRenames.push_back(name);
        g_system.renameFolders.push_back(FinalPathOf(rename->rootDirectory));
    }
    return g_realSetInformation(file, status, information, size, kind);
}

// The engine looks the native rename up once per process: this hook is in
// place before its first rename.
FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name) {
    FARPROC found = g_realGetProc(module, name);
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && std::strcmp(name, "NtSetInformationFile") == 0) {
        if (g_system.noNativeRename) return nullptr;
        g_realSetInformation = reinterpret_cast<NtSetInformationFileFn>(reinterpret_cast<void*>(found));
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordSetInformation));
    }
    return found;
}

// Every hook of the tests, in place while it lives; Armed() while the engine
// runs.
struct Armed {
    Armed() { g_system.armed = true; }
    ~Armed() { g_system.armed = false; }
};

// Every hook of the tests, in place while it lives.
class SystemHooks {
public:
    SystemHooks()
        : write_("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&RecordWrite)),
          flush_("kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&RecordFlush)),
          delete_("kernel32.dll", "DeleteFileW", reinterpret_cast<void*>(&MaybeFailDelete)),
          alloc_("kernel32.dll", "VirtualAlloc", reinterpret_cast<void*>(&CountAlloc)),
          free_("kernel32.dll", "VirtualFree", reinterpret_cast<void*>(&CountFree)),
          getProc_("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&HookGetProcAddress)),
          byHandle_("kernel32.dll", "SetFileInformationByHandle", reinterpret_cast<void*>(&MaybeFailDisposition)) {
        g_realWrite = reinterpret_cast<WriteFileFn>(write_.original());
        g_realFlush = reinterpret_cast<FlushFn>(flush_.original());
        g_realDelete = reinterpret_cast<DeleteFn>(delete_.original());
        g_realAlloc = reinterpret_cast<AllocFn>(alloc_.original());
        g_realFree = reinterpret_cast<FreeFn>(free_.original());
        g_realGetProc = reinterpret_cast<GetProcFn>(getProc_.original());
        g_realSetByHandle = reinterpret_cast<SetInformationByHandleFn>(byHandle_.original());
    }
    bool ok() const {
        return write_.ok() && flush_.ok() && delete_.ok() && alloc_.ok() && free_.ok() && getProc_.ok() &&
               byHandle_.ok();
    }

private:
    ImportHook write_, flush_, delete_, alloc_, free_, getProc_, byHandle_;
};

// ---- The progress callback ----

struct ProgressLog {
    std::vector<int> percents;
    std::vector<std::string> paths;
    bool recordClean = true;  // zeroed record: nothing after the path's end, reserved 0
    std::size_t stopAtCall = 0;  // 1-based; 0: never stops
};
ProgressLog g_progress;

unsigned char KESTRUNE_CALL RecordProgress(WipeProgress* progress) {
    g_progress.percents.push_back(progress->percent);
    g_progress.paths.push_back(progress->path);
    const std::size_t length = std::strlen(progress->path);
    for (std::size_t i = length; i < sizeof progress->path; ++i) {
        if (progress->path[i] != '\0') g_progress.recordClean = false;
    }
    if (progress->reserved != 0) g_progress.recordClean = false;
    return g_progress.stopAtCall != 0 && g_progress.percents.size() == g_progress.stopAtCall ? 1 : 0;
}

// ---- Expected writes ----

// The engine's writes for a file of this size: the last byte's region first,
// then every block of the size - 1 before it; each region gets 3 x passes
// writes, zeros, ones and random in turn, each write followed by a flush.
std::vector<std::string> ExpectedEvents(std::uint64_t size, std::uint32_t passes) {
    std::vector<std::string> events;
    auto region = [&](std::uint64_t offset, std::uint64_t length) {
        for (std::uint32_t round = 0; round < passes; ++round) {
            for (int pattern = 0; pattern < kPatternCount; ++pattern) {
                events.push_back("W " + std::to_string(offset) + " " + std::to_string(length) + " p" +
                                 std::to_string(pattern));
                events.push_back("F");
            }
        }
    };
    if (size == 0) return events;
    region(size - 1, 1);
    for (std::uint64_t done = 0; done < size - 1;) {
        const std::uint64_t block = std::min<std::uint64_t>(size - 1 - done, kBlockSize);
        region(done, block);
        done += block;
    }
    return events;
}

std::string Bytes(std::size_t size, char fill) { return std::string(size, fill); }

std::string RandomPattern() { return std::string(reinterpret_cast<const char*>(PatternBuffers[2]), kBlockSize); }

class OverwriteEngine : public ::testing::Test {
protected:
    void SetUp() override {
        g_system = SystemLog{};
        g_progress = ProgressLog{};
        WipePasses = 7;
        WipeCancelled = 0;
        ASSERT_TRUE(kt::MakeTree(canary_, {"keep.txt"}));
    }
    void TearDown() override { EXPECT_EQ(kt::ListTree(canary_), std::vector<std::string>{"keep.txt"}); }

    kt::ScratchFolder scratch_;
    std::string folder_ = scratch_ / "files";
    std::string canary_ = scratch_ / "canary";
};

TEST_F(OverwriteEngine, WritesAndProgressBySize) {
    struct Case {
        std::uint64_t size;
        std::uint32_t passes;
        std::vector<int> percents;
    };
    const Case cases[] = {
        {0, 7, {}},                  // renamed and deleted without any write
        {1, 7, {}},                  // the last byte only: 21 writes, no progress
        {2, 1, {100}},
        {65536, 2, {100}},
        {65537, 3, {100}},           // last byte, then one block of 65,536
        {200000, 2, {32, 65, 98, 100}},
        {200000, 0, {32, 65, 98, 100}},  // no round: blocks are reported, nothing is written
    };
    SystemHooks hooks;
    ASSERT_TRUE(hooks.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << ", passes " << c.passes);
        g_system.events.clear();
        g_progress = ProgressLog{};
        const std::string path = folder_ + "\\file.bin";
        ASSERT_TRUE(kt::MakeFolders(folder_));
        ASSERT_TRUE(kt::WriteFileBytes(path, Bytes(static_cast<std::size_t>(c.size), 'o')));

        WipePasses = c.passes;
        {
            Armed armed;
            SecureDelete(kt::LibraryPath(path), 0, static_cast<std::uint32_t>(c.size), &RecordProgress);
        }

        EXPECT_EQ(g_system.events, ExpectedEvents(c.size, c.passes));
        EXPECT_EQ(g_progress.percents, c.percents);
        for (const std::string& reported : g_progress.paths) EXPECT_EQ(reported, path);
        EXPECT_TRUE(g_progress.recordClean);
        EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{});
        EXPECT_EQ(WipeCancelled, 0);
    }
    // The patterns were made once, in three allocations, and never released.
    EXPECT_EQ(g_system.allocations, 3);
    EXPECT_EQ(g_system.releases, 0);
}

TEST_F(OverwriteEngine, PatternsAreZerosOnesAndRandom) {
    ASSERT_TRUE(kt::MakeTree(folder_, {"a"}));
    SecureDelete(kt::LibraryPath(folder_ + "\\a"), 0, 1, nullptr);
    ASSERT_EQ(PatternsReady, 1);
    const std::string zeros(reinterpret_cast<const char*>(PatternBuffers[0]), kBlockSize);
    const std::string ones(reinterpret_cast<const char*>(PatternBuffers[1]), kBlockSize);
    EXPECT_EQ(zeros, Bytes(kBlockSize, '\0'));
    EXPECT_EQ(ones, Bytes(kBlockSize, '\xFF'));
    const std::string random = RandomPattern();
    // Bytes of the generator, not a constant run.
    EXPECT_GT(std::count(random.begin(), random.end(), random[0]), 0);
    EXPECT_LT(std::count(random.begin(), random.end(), random[0]), 2000);
}

TEST_F(OverwriteEngine, FileStoppedMidwayHoldsTheLastRoundUpToTheStop) {
    // Five blocks and a bit; the callback stops at the second report.
    const std::size_t size = 5 * kBlockSize + 10;
    const std::string path = folder_ + "\\stopped.dat";
    ASSERT_TRUE(kt::MakeFolders(folder_));
    ASSERT_TRUE(kt::WriteFileBytes(path, Bytes(size, 'o')));
    g_progress.stopAtCall = 2;
    WipePasses = 2;

    SecureDelete(kt::LibraryPath(path), 0, static_cast<std::uint32_t>(size), &RecordProgress);

    EXPECT_EQ(WipeCancelled, 1);
    EXPECT_EQ(g_progress.percents.size(), 2u);
    ASSERT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"stopped.dat"});  // name kept
    const std::string bytes = kt::ReadFileOrEmpty(path);
    ASSERT_EQ(bytes.size(), size);
    const std::string random = RandomPattern();
    EXPECT_TRUE(bytes.compare(0, kBlockSize, random) == 0) << "first block";
    EXPECT_TRUE(bytes.compare(kBlockSize, kBlockSize, random) == 0) << "second block";
    EXPECT_EQ(bytes.substr(2 * kBlockSize, size - 1 - 2 * kBlockSize), Bytes(size - 1 - 2 * kBlockSize, 'o'));
    EXPECT_EQ(bytes.back(), random[0]) << "the last byte goes first";
}

TEST_F(OverwriteEngine, WhileCancelledNoFileIsDeleted) {
    ASSERT_TRUE(kt::MakeFolders(folder_));
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\empty", ""));
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\small.txt", Bytes(100, 'o')));
    ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\big.txt", Bytes(kBlockSize + 100, 'o')));
    WipeCancelled = 1;
    SecureDelete(kt::LibraryPath(folder_ + "\\empty"), 0, 0, nullptr);
    SecureDelete(kt::LibraryPath(folder_ + "\\small.txt"), 0, 100, nullptr);
    SecureDelete(kt::LibraryPath(folder_ + "\\big.txt"), 0, kBlockSize + 100, &RecordProgress);
    EXPECT_EQ(kt::ListFolder(folder_), (std::vector<std::string>{"big.txt", "empty", "small.txt"}));
    EXPECT_EQ(WipeCancelled, 1);
}

TEST_F(OverwriteEngine, AttributesAreResetBeforeTheWipe) {
    const DWORD cases[] = {
        FILE_ATTRIBUTE_READONLY,
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
    };
    WipePasses = 1;
    for (DWORD attributes : cases) {
        SCOPED_TRACE(attributes);
        const std::string path = folder_ + "\\guarded.doc";
        ASSERT_TRUE(kt::MakeFolders(folder_));
        ASSERT_TRUE(kt::WriteFileBytes(path, Bytes(70000, 'o')));
        ASSERT_TRUE(::SetFileAttributesA(path.c_str(), attributes));
        SecureDelete(kt::LibraryPath(path), 0, 70000, nullptr);
        EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{});
    }
}

TEST_F(OverwriteEngine, NamesOfAnyKindAreWipedAway) {
    const wchar_t* const names[] = {
        L"report.doc", L"noext", L".hidden", L"100%.%s%n", L"\u00E4\u00F6\u00FC.txt", L"a b.c d",
        L"\u65E5\u672C\u8A9E.txt", L"\u03A9mega.doc", L"\u0416\u0443\u043A.txt", L"\U0001F600\U0001F4A9.png",
        L"x\uFF3C..\uFF3C..\uFF3Cvictim.txt", L"a\uFF0Fb\uFF1Ac", L"name.", L"CON",
    };
    WipePasses = 1;
    const std::wstring folder = kt::LibraryPath(folder_);
    for (const wchar_t* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        ASSERT_TRUE(kt::MakeFoldersW(folder));
        ASSERT_TRUE(kt::WriteFileW(folder + L"\\" + name, Bytes(10, 'o')));
        SecureDelete(folder + L"\\" + name, 0, 10, nullptr);
        EXPECT_EQ(kt::ListTreeW(folder), std::vector<std::wstring>{});
    }
}

std::vector<std::string> NamesThroughTheLetters() {
    std::vector<std::string> names;
    for (char letter = 'A'; letter <= 'Z'; ++letter) names.push_back(std::string(6, letter) + "." + std::string(3, letter));
    return names;
}

TEST_F(OverwriteEngine, RenamedThroughEveryLetterThenDeleted) {
    ASSERT_TRUE(kt::MakeTree(folder_, {"report.doc"}));
    SystemHooks hooks;
    ASSERT_TRUE(hooks.ok());
    {
        Armed armed;
        SecureDelete(kt::LibraryPath(folder_ + "\\report.doc"), 0, 10, nullptr);
    }
    // Each new name is a plain name in the file's own folder.
    EXPECT_EQ(g_system.nativeRenames, NamesThroughTheLetters());
    EXPECT_EQ(g_system.renameFolders, std::vector<std::string>(26, folder_));
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{});
}

TEST_F(OverwriteEngine, WithoutTheNativeRenameNothingGoesByName) {
    // Renames go through the file's handle or not at all: never by a name
    // that could mean another file by then. The file is deleted under the
    // name it has.
    ASSERT_TRUE(kt::MakeTree(folder_, {"report.doc"}));
    SystemHooks hooks;
    ASSERT_TRUE(hooks.ok());
    g_system.noNativeRename = true;
    {
        Armed armed;
        SecureDelete(kt::LibraryPath(folder_ + "\\report.doc"), 0, 10, nullptr);
    }
    EXPECT_TRUE(g_system.nativeRenames.empty());
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{});
}

TEST_F(OverwriteEngine, RenamedInItsOwnFolderFromAnyCurrentFolder) {
    // A current folder elsewhere, and one that holds a file of the same name:
    // the file never moves to another folder while it is renamed.
    ASSERT_TRUE(kt::MakeTree(folder_, {"sub\\report.doc", "report.doc"}));
    ASSERT_TRUE(::SetCurrentDirectoryA(folder_.c_str()));
    EXPECT_EQ(kt::ShownPath(ObscureFileName(kt::LibraryPath(folder_ + "\\sub\\report.doc"))),
              kt::Wide(folder_ + "\\sub\\ZZZZZZ.ZZZ"));
    EXPECT_EQ(kt::ListTree(folder_), (std::vector<std::string>{"report.doc", "sub\\", "sub\\ZZZZZZ.ZZZ"}));
    // Round the letters, back where it began.
    EXPECT_EQ(kt::ShownPath(ObscureFileName(kt::LibraryPath(folder_ + "/sub/ZZZZZZ.ZZZ"))),
              kt::Wide(folder_ + "\\sub\\ZZZZZZ.ZZZ"));
    EXPECT_EQ(kt::ListTree(folder_), (std::vector<std::string>{"report.doc", "sub\\", "sub\\ZZZZZZ.ZZZ"}));
    ASSERT_TRUE(::SetCurrentDirectoryA(scratch_.path().c_str()));
}

TEST_F(OverwriteEngine, ObscureFileNameStopsAtTheFirstFailedRename) {
    // A file that already has the next name blocks the rename; the blocker
    // itself must survive.
    struct Case {
        char blocker;  // 0: none
        const char* finalName;
    };
    const Case cases[] = {
        {0, "ZZZZZZ.ZZZ"}, {'A', "report.doc"}, {'B', "AAAAAA.AAA"}, {'M', "LLLLLL.LLL"}, {'Z', "YYYYYY.YYY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalName);
        kt::RemoveTree(folder_);
        ASSERT_TRUE(kt::MakeTree(folder_, {"report.doc"}));
        std::string blocker;
        if (c.blocker != 0) {
            blocker = std::string(6, c.blocker) + "." + std::string(3, c.blocker);
            ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\" + blocker, "blocker"));
        }
        const std::wstring finalPath = ObscureFileName(kt::LibraryPath(folder_ + "\\report.doc"));
        EXPECT_EQ(kt::Narrow(kt::ShownPath(finalPath)), folder_ + "\\" + c.finalName);
        EXPECT_EQ(kt::ReadFileW(finalPath), "report.doc");
        if (!blocker.empty()) {
            EXPECT_EQ(kt::ReadFileOrEmpty(folder_ + "\\" + blocker), "blocker");
        }
    }
}

TEST_F(OverwriteEngine, FailedDeletionGivesTheNameBack) {
    // Renamed and deleted through the handle it was overwritten through: the
    // name comes back the same way.
    ASSERT_TRUE(kt::MakeTree(folder_, {"report.doc"}));
    SystemHooks hooks;
    ASSERT_TRUE(hooks.ok());
    g_system.failDelete = true;
    WipePasses = 1;
    {
        Armed armed;
        SecureDelete(kt::LibraryPath(folder_ + "\\report.doc"), 0, 10, nullptr);
    }
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"report.doc"});
    std::vector<std::string> renames = NamesThroughTheLetters();
    renames.push_back("report.doc");
    EXPECT_EQ(g_system.nativeRenames, renames);
}

TEST_F(OverwriteEngine, WithoutTheNativeRenameAFailedDeletionKeepsTheName) {
    ASSERT_TRUE(kt::MakeTree(folder_, {"report.doc"}));
    SystemHooks hooks;
    ASSERT_TRUE(hooks.ok());
    g_system.noNativeRename = true;
    g_system.failDelete = true;
    WipePasses = 1;
    {
        Armed armed;
        SecureDelete(kt::LibraryPath(folder_ + "\\report.doc"), 0, 10, nullptr);
    }
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"report.doc"});
    EXPECT_TRUE(g_system.nativeRenames.empty());
}

TEST_F(OverwriteEngine, FailedWriteOrFlushKeepsTheFile) {
    // Writes of a 70,000-byte file with one round: 1-3 the last byte, 4-6 the
    // first block, 7-9 the second.
    struct Case {
        int failWriteAt;
        int failFlushAt;
        bool failedLine;      // "SecureDelete SecureOverwrite failed!"
        std::size_t reports;  // progress calls before the failure
    };
    const Case cases[] = {
        {1, 0, true, 0}, {3, 0, true, 0}, {0, 2, true, 0}, {4, 0, false, 0}, {0, 6, false, 0}, {8, 0, false, 1},
    };
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    SystemHooks hooks;
    ASSERT_TRUE(hooks.ok());
    WipePasses = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "write " << c.failWriteAt << ", flush " << c.failFlushAt);
        g_system.writes = g_system.flushes = 0;
        g_system.failWriteAt = c.failWriteAt;
        g_system.failFlushAt = c.failFlushAt;
        g_progress = ProgressLog{};
        const std::size_t before = capture.Messages(::GetCurrentProcessId()).size();
        ASSERT_TRUE(kt::MakeTree(folder_, {"keep.me"}));
        ASSERT_TRUE(kt::WriteFileBytes(folder_ + "\\keep.me", std::string(70000, 'k')));

        {
            Armed armed;
            SecureDelete(kt::LibraryPath(folder_ + "\\keep.me"), 0, 70000, &RecordProgress);
        }

        EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"keep.me"});
        EXPECT_EQ(g_progress.percents.size(), c.reports);
        const std::vector<std::string> lines = capture.Messages(::GetCurrentProcessId());
        const bool failedLine =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                      "SecureDelete SecureOverwrite failed!") != lines.end();
        EXPECT_EQ(failedLine, c.failedLine);
        kt::RemoveTree(folder_);
    }
}

TEST_F(OverwriteEngine, PatternsThatCannotBeMadeAreRetriedLater) {
    ASSERT_TRUE(kt::MakeTree(folder_, {"a.txt"}));
    const std::string path = folder_ + "\\a.txt";
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    {
        SystemHooks hooks;
        ASSERT_TRUE(hooks.ok());
        g_system.failAllocationAt = 3;
        Armed armed;
        SecureDelete(kt::LibraryPath(path), 0, 5, nullptr);
        EXPECT_EQ(PatternsReady, 0);
        EXPECT_EQ(g_system.releases, 2);  // the two buffers already made
        EXPECT_EQ(PatternBuffers[0], nullptr);
        EXPECT_EQ(g_system.writes, 0);
    }
    EXPECT_TRUE(kt::FileExists(path));
    const std::vector<std::string> lines = capture.Messages(::GetCurrentProcessId());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SecureDelete SecureOverwrite failed!"), lines.end());

    SecureDelete(kt::LibraryPath(path), 0, 5, nullptr);
    EXPECT_EQ(PatternsReady, 1);
    EXPECT_FALSE(kt::FileExists(path));
}

TEST_F(OverwriteEngine, TraceLinesOfOneFile) {
    struct Case {
        std::size_t size;
        std::size_t stopAtCall;
        std::vector<std::string> after;  // the lines after "SecureDelete IN: path"
    };
    const Case cases[] = {
        {0, 0, {}},
        {1, 0, {"SecureDelete 1", "SecureDelete 2", "SecureDelete 3"}},
        {65537, 0,
         {"SecureDelete 1", "SecureDelete 2", "SecureDelete 3", "SecureDelete 4", "SecureDelete 5",
          "SecureDelete 6"}},
        {65537, 1,
         {"SecureDelete 1", "SecureDelete 2", "SecureDelete 3", "SecureDelete 4", "SecureDelete 5",
          "SecureDelete 5.1"}},
    };
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    WipePasses = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << ", stop at " << c.stopAtCall);
        WipeCancelled = 0;
        g_progress = ProgressLog{};
        g_progress.stopAtCall = c.stopAtCall;
        const std::string path = folder_ + "\\50% done %s.txt";
        ASSERT_TRUE(kt::MakeFolders(folder_));
        ASSERT_TRUE(kt::WriteFileBytes(path, Bytes(c.size, 'o')));
        const std::size_t before = capture.Messages(::GetCurrentProcessId()).size();

        SecureDelete(kt::LibraryPath(path), 0, static_cast<std::uint32_t>(c.size), &RecordProgress);

        std::vector<std::string> lines = capture.Messages(::GetCurrentProcessId());
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<std::string> expected = {"SecureDelete IN: " + path};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(lines, expected);
        kt::RemoveTree(folder_);
    }
}

TEST_F(OverwriteEngine, FileWrittenElsewhereIsLeftUntouched) {
    // Nobody else may write while the file is overwritten: a file another
    // program has open for writing is not overwritten at all.
    const std::string path = folder_ + "\\written.txt";
    ASSERT_TRUE(kt::MakeFolders(folder_));
    ASSERT_TRUE(kt::WriteFileBytes(path, "the original"));
    {
        kt::OpenFileHold hold(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(hold.ok());
        SecureDelete(kt::LibraryPath(path), 0, 12, nullptr);
    }
    EXPECT_EQ(kt::ReadFileOrEmpty(path), "the original");
}

TEST_F(OverwriteEngine, FileHeldWithoutWriteSharingIsLeftUntouched) {
    const std::string path = folder_ + "\\held.txt";
    ASSERT_TRUE(kt::MakeFolders(folder_));
    ASSERT_TRUE(kt::WriteFileBytes(path, "the original"));
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    {
        kt::OpenFileHold hold(path, FILE_SHARE_READ);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);  // the hold needed write access
        ASSERT_TRUE(hold.ok());
        SecureDelete(kt::LibraryPath(path), 0, 12, nullptr);
    }
    EXPECT_EQ(kt::ReadFileOrEmpty(path), "the original");
    EXPECT_EQ(kt::Attributes(path) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    const std::vector<std::string> lines = capture.Messages(::GetCurrentProcessId());
    EXPECT_EQ(lines, (std::vector<std::string>{"SecureDelete IN: " + path, "SecureDelete CreateFile failed!"}));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(OverwriteEngine, FileReadElsewhereWithoutDeleteSharingIsOverwrittenAndStays) {
    // Another program reads the file and may not see it deleted: the
    // overwrite goes on, the renames and the deletion cannot, and the name
    // stays.
    const std::string path = folder_ + "\\held.txt";
    ASSERT_TRUE(kt::MakeFolders(folder_));
    ASSERT_TRUE(kt::WriteFileBytes(path, "the original"));
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());
    WipePasses = 1;
    {
        kt::OpenFileHold hold(path, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ);
        ASSERT_TRUE(hold.ok());
        SecureDelete(kt::LibraryPath(path), 0, 12, nullptr);
    }
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"held.txt"});
    const std::string after = kt::ReadFileOrEmpty(path);
    EXPECT_EQ(after.size(), 12u);
    EXPECT_NE(after, "the original");
    const std::vector<std::string> lines = capture.Messages(::GetCurrentProcessId());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "SecureDelete CreateFile failed!"), lines.end());
}

TEST_F(OverwriteEngine, FileLinkNeverReachesItsTarget) {
    // Wine lists a Linux file symlink as a plain file, and renaming or
    // deleting it would move or delete its target: the link stays as it is.
    ASSERT_TRUE(kt::MakeFolders(folder_));
    const std::string link = folder_ + "\\link.txt";
    const std::string target = canary_ + "\\keep.txt";
    ASSERT_TRUE(kt::StartUnix({"/bin/ln", "-s", kt::UnixPath(target), kt::UnixPath(folder_) + "/link.txt"}));
    ASSERT_TRUE(kt::WaitUntil([&] { return kt::FileExists(link); }));
    const std::string before = kt::ReadFileOrEmpty(target);
    ASSERT_FALSE(before.empty());
    const DWORD attributes = kt::Attributes(target);
    EXPECT_TRUE(IsFileLink(kt::LibraryPath(link)));
    EXPECT_FALSE(IsFileLink(kt::LibraryPath(target)));
    kt::DebugOutputCapture capture;
    ASSERT_TRUE(capture.ok());

    SecureDelete(kt::LibraryPath(link), 0, static_cast<std::uint32_t>(before.size()), &RecordProgress);

    EXPECT_EQ(kt::ReadFileOrEmpty(target), before);
    EXPECT_EQ(kt::Attributes(target), attributes);
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"link.txt"});
    EXPECT_TRUE(g_progress.percents.empty());
    EXPECT_EQ(capture.Messages(::GetCurrentProcessId()),
              (std::vector<std::string>{"SecureDelete IN: " + link, "SecureDelete link left in place"}));

    // Renaming alone would move the target into the link's folder.
    EXPECT_EQ(ObscureFileName(kt::LibraryPath(link)), kt::LibraryPath(link));
    EXPECT_EQ(kt::ListFolder(folder_), std::vector<std::string>{"link.txt"});
    EXPECT_EQ(kt::ReadFileOrEmpty(target), before);
}

TEST_F(OverwriteEngine, PlainFilesAreNoLinks) {
    ASSERT_TRUE(kt::MakeTree(folder_, {"a.txt", "UPPER.TXT", "sub\\b.txt"}));
    const std::string paths[] = {
        folder_ + "\\a.txt", folder_ + "\\A.TXT", folder_ + "\\upper.txt", folder_ + "\\sub\\..\\a.txt",
        folder_ + "/sub/b.txt",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(IsFileLink(kt::LibraryPath(path)));
    }
    // From the current folder too.
    ASSERT_TRUE(::SetCurrentDirectoryA(folder_.c_str()));
    EXPECT_FALSE(IsFileLink(kt::LibraryPath(std::string("a.txt"))));
    EXPECT_FALSE(IsFileLink(kt::LibraryPath(std::string("sub\\b.txt"))));
    ASSERT_TRUE(::SetCurrentDirectoryA(scratch_.path().c_str()));
}

TEST_F(OverwriteEngine, AbsentAndImpossiblePathsTouchNothing) {
    const std::wstring impossible = kt::LibraryPath(folder_ + "\\" + std::string(300, 'x'));  // no name is so long
    SecureDelete(L"", 0, 0, nullptr);
    SecureDelete(impossible, 0, 10, &RecordProgress);
    EXPECT_TRUE(g_progress.percents.empty());
    EXPECT_EQ(ObscureFileName(L""), L"");
    EXPECT_EQ(ObscureFileName(impossible), impossible);
}

TEST_F(OverwriteEngine, FilesOfAnyDepthAndNameAreWiped) {
    // 400 characters deep, a name in several scripts: the engine reaches
    // it, and the host's record holds the path cut to its buffer.
    std::wstring deep = kt::LibraryPath(folder_);
    for (int level = 0; level < 6; ++level) deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + level));
    ASSERT_TRUE(kt::MakeFoldersW(deep));
    const std::wstring path = deep + L"\\\u65E5\u672C\u03A9\U0001F600.txt";
    ASSERT_GT(kt::ShownPath(path).size(), 400u);
    ASSERT_TRUE(kt::WriteFileW(path, Bytes(3 * kBlockSize, 'o')));
    WipePasses = 1;
    SecureDelete(path, 0, 3 * kBlockSize, &RecordProgress);
    EXPECT_FALSE(kt::ExistsW(path));
    EXPECT_EQ(kt::ListTreeW(deep), std::vector<std::wstring>{});
    ASSERT_EQ(g_progress.percents, (std::vector<int>{33, 66, 100}));
    EXPECT_TRUE(g_progress.recordClean);
    for (const std::string& reported : g_progress.paths) {
        EXPECT_EQ(reported.size(), kMaxPathLength);
        EXPECT_EQ(reported, kt::Narrow(kt::ShownPath(path)).substr(0, kMaxPathLength));
    }
}

TEST_F(OverwriteEngine, SecureOverwriteCoversTheRegionFromThePosition) {
    struct Case {
        std::uint32_t passes;
        std::size_t offset;
        std::uint32_t length;
    };
    const Case cases[] = {{1, 0, 10}, {3, 5, 200000}, {2, 100, 0}, {0, 7, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.passes << " rounds, " << c.length << " at " << c.offset);
        const std::string path = scratch_ / "region.bin";
        const std::size_t size = c.offset + c.length + 20;
        ASSERT_TRUE(kt::WriteFileBytes(path, Bytes(size, 'o')));
        {
            UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(file);
            LARGE_INTEGER position;
            position.QuadPart = static_cast<LONGLONG>(c.offset);
            ASSERT_TRUE(::SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN));
            WipePasses = c.passes;
            EXPECT_TRUE(SecureOverwrite(file.get(), c.length, 0));
            LARGE_INTEGER zero{};
            ASSERT_TRUE(::SetFilePointerEx(file.get(), zero, &position, FILE_CURRENT));
            // With no round the position stays where it was.
            EXPECT_EQ(position.QuadPart, static_cast<LONGLONG>(c.offset + (c.passes != 0 ? c.length : 0)));
        }
        std::string expected = Bytes(size, 'o');
        if (c.passes != 0) {
            const std::string random = RandomPattern();
            for (std::size_t i = 0; i < c.length; ++i) expected[c.offset + i] = random[i % kBlockSize];
        }
        EXPECT_EQ(kt::ReadFileOrEmpty(path), expected);
    }
}

}  // namespace
}  // namespace kestrune::wipe
