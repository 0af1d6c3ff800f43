// The trace log's exact bytes and its switch, each case in a fresh host
// process with the desktop pointed at a folder of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/trace_log.h"
#include "tests/support/debug_output.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/scenario.h"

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

}  // namespace
