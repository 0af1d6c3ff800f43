// The trace log's exact bytes and its switch, each case in a fresh host
// process with the desktop pointed at a folder of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "frame/trace_log.h"
#include "kestrune.h"
#include "tests/support/debug_output.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/scenario.h"
#include "tests/support/wide_files.h"

namespace {

constexpr char kSwitchKey[] = "SOFTWARE\\MORVANTE\\Debug";

// Each argument is a message, except "@on" / "@off" (set the switch while
// running, making its key where it is missing), "@drop" (delete its key) and
// "@null" (a null message).
KT_SCENARIO(TraceMessages) {
    for (const std::string& arg : args) {
        if (arg == "@on") {
            kt::SetDword(HKEY_LOCAL_MACHINE, kSwitchKey, "wind", 1);
        } else if (arg == "@off") {
            kt::SetDword(HKEY_LOCAL_MACHINE, kSwitchKey, "wind", 0);
        } else if (arg == "@drop") {
            kt::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSwitchKey);
        } else if (arg == "@null") {
            kestrune::frame::TraceLog(nullptr);
        } else {
            kestrune::frame::TraceLog(arg);
        }
    }
    return 0;
}

enum class Switch { Absent, Zero, One, TextOne, EightBytes };

class TraceLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.AddSelf());
        kt::DeleteValue(HKEY_LOCAL_MACHINE, kSwitchKey, "wind");
    }

    void SetSwitch(Switch state) {
        switch (state) {
        case Switch::Absent: kt::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSwitchKey); break;
        case Switch::Zero: kt::CreateKey(HKEY_LOCAL_MACHINE, kSwitchKey); kt::SetDword(HKEY_LOCAL_MACHINE, kSwitchKey, "wind", 0); break;
        case Switch::One: kt::CreateKey(HKEY_LOCAL_MACHINE, kSwitchKey); kt::SetDword(HKEY_LOCAL_MACHINE, kSwitchKey, "wind", 1); break;
        case Switch::TextOne: kt::CreateKey(HKEY_LOCAL_MACHINE, kSwitchKey); kt::SetString(HKEY_LOCAL_MACHINE, kSwitchKey, "wind", "1"); break;
        case Switch::EightBytes: kt::CreateKey(HKEY_LOCAL_MACHINE, kSwitchKey); kt::SetBinary(HKEY_LOCAL_MACHINE, kSwitchKey, "wind", std::string("\x01\0\0\0\0\0\0\0", 8)); break;
        }
    }

    kt::ChildResult Trace(const std::vector<std::string>& messages) {
        return sandbox_.Run("kt_self.exe", "TraceMessages", messages);
    }

    std::string LogPath() const { return desktop_ + "\\qdm.log"; }

    kt::HostSandbox sandbox_;
    std::string desktop_ = sandbox_ / "Desktop";
    kt::RegistryValueGuard switchGuard_{HKEY_LOCAL_MACHINE, kSwitchKey, "wind"};
    kt::ShellFolderRedirect desktopRedirect_{"Desktop", desktop_};
};

TEST_F(TraceLogTest, FileBytesBySwitchAndMessages) {
    struct Case {
        const char* name;
        Switch state;
        std::vector<std::string> messages;
        bool fileExpected;
        std::string bytes;
    };
    const Case cases[] = {
        {"no key", Switch::Absent, {"a", "b"}, false, ""},
        {"switch 0", Switch::Zero, {"a", "b"}, false, ""},
        {"two messages", Switch::One, {"a", "b"}, true, "\r\na\r\nb"},
        {"empty message", Switch::One, {""}, true, "\r\n"},
        {"null message", Switch::One, {"@null", "x"}, true, "\r\n\r\nx"},
        {"no format", Switch::One, {"100% %s%n %d"}, true, "\r\n100% %s%n %d"},
        {"line break inside", Switch::One, {"one\ntwo"}, true, "\r\none\r\ntwo"},
        {"type not examined", Switch::TextOne, {"t"}, true, "\r\nt"},
        {"value longer than 4 bytes", Switch::EightBytes, {"a"}, false, ""},
        {"switched on while running", Switch::Zero, {"x", "@on", "y", "@off", "z"}, true, "\r\ny\r\nz"},
        {"key made while running", Switch::Absent, {"x", "w", "@on", "y"}, true, "\r\ny"},
        {"key deleted and made again while running", Switch::Zero, {"x", "@drop", "w", "@on", "y"}, true, "\r\ny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt::RemoveTree(LogPath());
        SetSwitch(c.state);
        kt::DebugOutputCapture debug;
        const kt::ChildResult run = Trace(c.messages);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(kt::FileExists(LogPath()), c.fileExpected);
        if (c.fileExpected) {
            EXPECT_EQ(kt::ReadFileOrEmpty(LogPath()), c.bytes);
        }

        // Every message reaches the debugger output, whatever the switch.
        std::vector<std::string> expected;
        for (const std::string& m : c.messages) {
            if (m == "@on" || m == "@off" || m == "@drop") continue;
            expected.push_back(m == "@null" ? "" : m);
        }
        ASSERT_TRUE(debug.ok());
        {
            for (int wait = 0; wait < 50 && debug.Messages(run.processId).size() < expected.size(); ++wait) Sleep(10);
            EXPECT_EQ(debug.Messages(run.processId), expected);
        }
    }
}

TEST_F(TraceLogTest, AppendsToAnExistingLog) {
    SetSwitch(Switch::One);
    ASSERT_TRUE(kt::WriteFileBytes(LogPath(), "\r\nold"));
    ASSERT_EQ(Trace({"new"}).exitCode, 0u);
    EXPECT_EQ(kt::ReadFileOrEmpty(LogPath()), "\r\nold\r\nnew");
}

TEST_F(TraceLogTest, LogHeldOpenLosesTheMessageQuietly) {
    SetSwitch(Switch::One);
    ASSERT_TRUE(kt::WriteFileBytes(LogPath(), "\r\nkept"));
    kt::DebugOutputCapture debug;
    kt::ChildResult run;
    {
        kt::OpenFileHold hold(LogPath(), 0);
        ASSERT_TRUE(hold.ok());
        run = Trace({"lost", "also lost"});
    }
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(kt::ReadFileOrEmpty(LogPath()), "\r\nkept");
    ASSERT_TRUE(debug.ok());
    {
        for (int wait = 0; wait < 50 && debug.Messages(run.processId).size() < 2; ++wait) Sleep(10);
        EXPECT_EQ(debug.Messages(run.processId), (std::vector<std::string>{"lost", "also lost"}));
    }
    // The next message tries the file again.
    ASSERT_EQ(Trace({"back"}).exitCode, 0u);
    EXPECT_EQ(kt::ReadFileOrEmpty(LogPath()), "\r\nkept\r\nback");
}

TEST_F(TraceLogTest, NoDesktopFolderNoFile) {
    SetSwitch(Switch::One);
    // A desktop that does not exist is not created.
    kt::ShellFolderRedirect missing("Desktop", sandbox_ / "gone");
    kt::RemoveTree(sandbox_ / "gone");
    ASSERT_EQ(Trace({"a"}).exitCode, 0u);
    EXPECT_FALSE(kt::FolderExists(sandbox_ / "gone"));
}

// The objects of this process's handles of one kind ("Key", "Event"), each
// by its name (an event has none), found by asking for every handle value.
std::multiset<std::wstring> HandlesOf(const std::wstring& kind) {
    using QueryObjectFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
    std::multiset<std::wstring> found;
    if (query == nullptr) return found;
    constexpr int kNameInformation = 1;
    constexpr int kTypeInformation = 2;
    struct Text {
        USHORT length;
        USHORT capacity;
        wchar_t* buffer;
    };
    alignas(8) unsigned char info[4096];
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        const HANDLE handle = reinterpret_cast<HANDLE>(value);
        ULONG size = 0;
        if (query(handle, kTypeInformation, info, sizeof info, &size) < 0) continue;
        const Text* type = reinterpret_cast<const Text*>(info);
        if (std::wstring(type->buffer, type->length / sizeof(wchar_t)) != kind) continue;
        std::wstring name;
        if (query(handle, kNameInformation, info, sizeof info, &size) >= 0) {
            const Text* text = reinterpret_cast<const Text*>(info);
            if (text->buffer != nullptr) name.assign(text->buffer, text->length / sizeof(wchar_t));
        }
        found.insert(name);
    }
    return found;
}

std::wstring Joined(const std::multiset<std::wstring>& names) {
    std::wstring text;
    for (const std::wstring& name : names) text += (text.empty() ? L"" : L"; ") + (name.empty() ? L"(unnamed)" : name);
    return text;
}

// What a handle set holds beyond another.
std::multiset<std::wstring> Beyond(const std::multiset<std::wstring>& after,
                                   const std::multiset<std::wstring>& before) {
    std::multiset<std::wstring> extra;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(extra, extra.begin()));
    return extra;
}

// What one load of the library leaves open once it is unloaded again.
struct LeftOpen {
    std::multiset<std::wstring> keys;
    std::size_t events = 0;
};

// Loads Kestrune.dll, calls Kestrune2 on a path that names nothing (traced)
// or on none (nothing traced), and unloads it. *watching: the keys open
// beyond the others while it was loaded.
LeftOpen LoadCallAndUnload(bool traced, std::multiset<std::wstring>* watching) {
    const std::multiset<std::wstring> keys = HandlesOf(L"Key");
    const std::multiset<std::wstring> events = HandlesOf(L"Event");
    LeftOpen left;
    HMODULE module = ::LoadLibraryW(kt::Wide(kt::ProgramFolder() + "Kestrune.dll").c_str());
    if (module == nullptr) {
        ADD_FAILURE() << "Kestrune.dll not loaded: " << ::GetLastError();
        return left;
    }
    using WipeFn = ResultCode(KESTRUNE_CALL*)(const char*, int, WipeProgressCallback);
    const auto wipe = reinterpret_cast<WipeFn>(reinterpret_cast<void*>(::GetProcAddress(module, "Kestrune2")));
    EXPECT_NE(wipe, nullptr);
    if (wipe != nullptr) {
        const std::string absent = kt::ProgramFolder() + "absent-of-the-trace-test\\x";
        (void)wipe(traced ? absent.c_str() : nullptr, 1, nullptr);
    }
    *watching = Beyond(HandlesOf(L"Key"), keys);
    EXPECT_TRUE(::FreeLibrary(module));
    left.keys = Beyond(HandlesOf(L"Key"), keys);
    left.events = Beyond(HandlesOf(L"Event"), events).size();
    return left;
}

// With logging off, a traced message leaves the machine's software key
// watched (a key and an event of the library's own) while the library is
// loaded; unloading it releases both. The runtime the library is linked
// with keeps an event of each load whether anything is traced or not: the
// two loads must leave the same.
TEST_F(TraceLogTest, TheWatchOfTheSwitchIsReleasedWhenTheLibraryIsUnloaded) {
    SetSwitch(Switch::Zero);
    std::multiset<std::wstring> watching;
    const LeftOpen untraced = LoadCallAndUnload(false, &watching);
    EXPECT_EQ(Joined(watching), L"");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const LeftOpen traced = LoadCallAndUnload(true, &watching);
        EXPECT_TRUE(std::any_of(watching.begin(), watching.end(), [](const std::wstring& name) {
            return name.find(L"\\MACHINE\\SOFTWARE") != std::wstring::npos ||
                   name.find(L"\\Machine\\Software") != std::wstring::npos;
        })) << "keys while loaded: " << kt::Narrow(Joined(watching));
        EXPECT_EQ(kt::Narrow(Joined(traced.keys)), "");
        EXPECT_EQ(traced.events, untraced.events);
    }
    EXPECT_EQ(kt::Narrow(Joined(untraced.keys)), "");
}

}  // namespace
