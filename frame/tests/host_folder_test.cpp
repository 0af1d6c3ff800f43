// HostProgramFolder and the system checks, seen from host processes in
// folders of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/scenario.h"
#include "tests/support/system_kind.h"

namespace {

KT_SCENARIO(PrintHostFolder) {
    // Shown in the code page, as the host reads it.
    std::printf("%s", kestrune::frame::HostTextOf(kestrune::frame::HostProgramFolder()).c_str());
    return 0;
}

KT_SCENARIO(PrintSystemChecks) {
    std::printf("nt6=%d wow64=%d", kestrune::frame::IsNt6OrLater(), kestrune::frame::RunsUnderWow64());
    return 0;
}

// args[0]: a DLL of the library's code to load from another folder.
KT_SCENARIO(PrintHostFolderFromLibrary) {
    HMODULE probe = ::LoadLibraryExA(args.at(0).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (probe == nullptr) return 10;
    using Probe = void(__cdecl*)(char*, unsigned);
    const auto fn = reinterpret_cast<Probe>(reinterpret_cast<void*>(::GetProcAddress(probe, "KtProbeHostProgramFolder")));
    if (fn == nullptr) return 11;
    char folder[260] = {};
    fn(folder, sizeof folder);
    std::printf("%s", folder);
    ::FreeLibrary(probe);
    return 0;
}

TEST(HostProgramFolder, IsTheHostsFolderWhateverTheCurrentDirectory) {
    kt::HostSandbox sandbox;
    ASSERT_TRUE(kt::MakeFolders(sandbox / "host dir"));
    ASSERT_TRUE(kt::MakeFolders(sandbox / "elsewhere"));
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramPath(), sandbox / "host dir\\h.exe"));
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramFolder() + "Cloakra.dll", sandbox / "host dir\\Cloakra.dll"));
    const kt::ChildResult run =
        kt::RunProgram(sandbox / "host dir\\h.exe", {"--kt-scenario", "PrintHostFolder"}, sandbox / "elsewhere");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output, sandbox / "host dir\\");
}

TEST(HostProgramFolder, IsNotTheLibrarysFolder) {
    kt::HostSandbox sandbox;
    ASSERT_TRUE(kt::MakeFolders(sandbox / "host"));
    ASSERT_TRUE(kt::MakeFolders(sandbox / "library"));
    ASSERT_TRUE(kt::MakeFolders(sandbox / "cwd"));
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramPath(), sandbox / "host\\h.exe"));
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramFolder() + "Cloakra.dll", sandbox / "host\\Cloakra.dll"));
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramFolder() + "kt_probe.dll", sandbox / "library\\kt_probe.dll"));
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramFolder() + "Cloakra.dll", sandbox / "library\\Cloakra.dll"));
    const kt::ChildResult run = kt::RunProgram(
        sandbox / "host\\h.exe", {"--kt-scenario", "PrintHostFolderFromLibrary", sandbox / "library\\kt_probe.dll"},
        sandbox / "cwd");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output, sandbox / "host\\");
}

TEST(SystemChecks, ByReportedWindowsVersion) {
    struct Case {
        const char* hostName;
        const char* version;  // null: what the system reports
        int nt6;
    };
    const Case cases[] = {
        {"kt_default.exe", nullptr, 1},
        {"kt_win7.exe", "win7", 1},
        {"kt_winxp.exe", "winxp", 0},
        {"kt_win10.exe", "win10", 1},
    };
    // 32-bit code runs under Wow64 exactly on a 64-bit Windows, whatever
    // version the system reports.
    const int wow64 = kt::SystemIs64Bit() ? 1 : 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        kt::HostSandbox sandbox(std::string("SystemChecks_") + c.hostName);
        ASSERT_TRUE(sandbox.AddSelf(c.hostName));
        std::unique_ptr<kt::WindowsVersionOverride> version;
        if (c.version != nullptr) version = std::make_unique<kt::WindowsVersionOverride>(c.hostName, c.version);
        const kt::ChildResult run = sandbox.Run(c.hostName, "PrintSystemChecks");
        ASSERT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(run.output, "nt6=" + std::to_string(c.nt6) + " wow64=" + std::to_string(wow64));
    }
}

TEST(IsVistaOrLater, ThroughTheExportByWindowsVersion) {
    struct Case {
        const char* hostName;
        const char* version;
        const char* expected;
    };
    const Case cases[] = {
        {"kt_host.exe", nullptr, "0"},       // what the system reports: 7 or 10
        {"kt_win7_host.exe", "win7", "0"},
        {"kt_xp_host.exe", "winxp", "1"},
        {"kt_vista_host.exe", "vista", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        kt::HostSandbox sandbox(std::string("IsVistaOrLater_") + c.hostName);
        ASSERT_TRUE(sandbox.AddHost(c.hostName));
        std::unique_ptr<kt::WindowsVersionOverride> version;
        if (c.version != nullptr) version = std::make_unique<kt::WindowsVersionOverride>(c.hostName, c.version);
        const kt::ChildResult run = sandbox.Run(c.hostName, "IsVistaOrLater");
        ASSERT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(run.output, c.expected);
    }
}

}  // namespace
