// The application exports seen from host programs in folders of their own:
// kt_host.exe through the import library, and kestrune-host.exe with the
// shipped sample definitions.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "apps/tests/apps_fixture.h"
#include "frame/win_handle.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/text_lines.h"
#include "tests/support/registry.h"
#include "tests/support/wide_files.h"

namespace {

using apps_test::Definition;
using apps_test::RegEntry;
using kt::Lines;
using Tree = std::vector<std::string>;

std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines = Lines(text, true);
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(AppsExports, ScanThroughTheImportLibrary) {
    kt::HostSandbox sandbox;
    ASSERT_TRUE(sandbox.AddHost());
    kt::ChildResult run = sandbox.Run("kt_host.exe", "AppsScan");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(Lines(run.output, true), std::vector<std::string>{"rc=3"});  // no "Plug-Ins" beside the host

    ASSERT_TRUE(kt::MakeFolders(sandbox / "Plug-Ins"));
    run = sandbox.Run("kt_host.exe", "AppsScan");
    EXPECT_EQ(Lines(run.output, true), std::vector<std::string>{"rc=0"});

    ASSERT_TRUE(kt::WriteFileBytes(sandbox / "Plug-Ins\\one.ini", Definition("One Editor", {}, "edits", "7")));
    ASSERT_TRUE(kt::WriteFileBytes(sandbox / "Plug-Ins\\two.dat", Definition("Two Player", {}, "plays", "-2x")));
    ASSERT_TRUE(kt::WriteFileBytes(sandbox / "Plug-Ins\\broken.ini", "[Information]\r\nName=Broken\r\n"));
    // The current directory is not where the definitions are looked for.
    ASSERT_TRUE(kt::MakeTree(sandbox / "cwd\\Plug-Ins", {"other.ini"}));
    run = sandbox.Run("kt_host.exe", "AppsScan", {}, sandbox / "cwd");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(SortedLines(run.output), (std::vector<std::string>{"One Editor|0|7|edits", "Two Player|0|-2|plays",
                                                                 "rc=0"}));
}

TEST(AppsExports, EraseThroughTheImportLibrary) {
    kt::HostSandbox sandbox;
    ASSERT_TRUE(sandbox.AddHost());
    ASSERT_TRUE(kt::MakeFolders(sandbox / "Plug-Ins"));
    ASSERT_TRUE(kt::WriteFileBytes(sandbox / "Plug-Ins\\one.ini", Definition("One Editor")));
    const kt::ChildResult run = sandbox.Run("kt_host.exe", "AppsErase", {"One Editor", "one EDITOR", "One"});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(Lines(run.output, true), (std::vector<std::string>{"before=0x0D79A002 null=0x0D6CA002 empty=0x0D6CA002",
                                                           "scan=0", "One Editor=0x00000000",
                                                           "one EDITOR=0x00000000", "One=0x0D79A002"}));
}

// Runs "PROGRAM --kt-scenario NAME ARGS..." for a program whose path the
// code page cannot spell.
kt::ChildResult RunWideHost(const std::wstring& program, const std::string& scenario,
                            const std::vector<std::string>& arguments) {
    const std::wstring shown = kt::ShownPath(program);
    std::string tail = "--kt-scenario " + kt::QuoteArgument(scenario);
    for (const std::string& argument : arguments) tail += " " + kt::QuoteArgument(argument);
    const std::wstring folder = shown.substr(0, shown.find_last_of(L'\\'));
    return kt::RunCommandLine(shown, L"\"" + shown + L"\" " + kt::Wide(tail), folder);
}

TEST(AppsExports, ScanAndEraseBelowAHostFolderOfAnyName) {
    // The host and what ships with it in a folder named in CJK characters,
    // which the code page cannot spell.
    kt::HostSandbox sandbox;
    ASSERT_TRUE(sandbox.AddHost());
    const std::wstring host = kt::LibraryPath(sandbox.folder()) + L"\\\u4E3B\u673A \u65E5\u672C";
    ASSERT_TRUE(kt::MakeFoldersW(host + L"\\Plug-Ins"));
    std::vector<std::string> files = kt::ShippedFiles();
    files.push_back("kt_host.exe");
    for (const std::string& file : files) {
        ASSERT_TRUE(::CopyFileW(kt::LibraryPath(sandbox / file).c_str(), (host + L"\\" + kt::Wide(file)).c_str(), FALSE))
            << file;
    }
    kt::TestRegistryKey key;
    ASSERT_TRUE(kt::CreateKey(HKEY_CURRENT_USER, key / "target"));
    ASSERT_TRUE(kt::WriteFileW(host + L"\\Plug-Ins\\one.ini", Definition("One Editor", {}, "edits", "7")));
    ASSERT_TRUE(kt::WriteFileW(host + L"\\Plug-Ins\\\u5B9A\u4E49 \u0444\u0430\u0439\u043B.ini",
                               Definition("Wide Named", {"[Registry]", "Reg0=" + RegEntry("HKEY_CURRENT_USER",
                                                                                          key.path(), "target")},
                                          "named", "3")));
    // The folder spelled in the code page ("?" for each of those characters)
    // would find no definition at all.
    kt::ChildResult run = RunWideHost(host + L"\\kt_host.exe", "AppsScan", {});
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(SortedLines(run.output),
              (std::vector<std::string>{"One Editor|0|7|edits", "Wide Named|0|3|named", "rc=0"}));

    run = RunWideHost(host + L"\\kt_host.exe", "AppsErase", {"Wide Named"});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(Lines(run.output, true), (std::vector<std::string>{"before=0x0D79A002 null=0x0D6CA002 empty=0x0D6CA002",
                                                           "scan=0", "Wide Named=0x00000000"}));
    EXPECT_FALSE(kt::KeyExists(HKEY_CURRENT_USER, key / "target"));
}

// The traces of one shipped sample application, and what must stay.
struct SampleTraces {
    const char* name;
    std::vector<std::string> keys;        // below HKCU\Software\Kestrune Samples
    std::vector<std::string> keepKeys;
    std::vector<std::string> files;       // below the scratch "special folders"
    std::vector<std::string> keepFiles;
};

class SampleDefinitions : public ::testing::Test {
protected:
    static constexpr char kSamplesKey[] = "Software\\Kestrune Samples";

    void SetUp() override {
        kt::DeleteKeyTree(HKEY_CURRENT_USER, kSamplesKey);
        ASSERT_TRUE(sandbox_.Add("kestrune-host.exe"));
        ASSERT_TRUE(sandbox_.AddShipped());
    }
    void TearDown() override { kt::DeleteKeyTree(HKEY_CURRENT_USER, kSamplesKey); }

    bool AddSamples() {
        const std::string dist = kt::ProgramFolder() + "..\\dist\\Plug-Ins";
        const std::vector<std::string> files = kt::ListFolder(dist);
        if (files.empty() || !kt::MakeFolders(sandbox_ / "Plug-Ins")) return false;
        for (const std::string& file : files) {
            if (!kt::CopyFileTo(dist + "\\" + file, sandbox_ / ("Plug-Ins\\" + file))) return false;
        }
        return true;
    }
    kt::ChildResult Host(const std::vector<std::string>& arguments) {
        return kt::RunProgram(sandbox_ / "kestrune-host.exe", arguments, sandbox_.folder());
    }

    kt::HostSandbox sandbox_;
    kt::ScratchFolder scratch_{kt::CurrentTestName() + ".folders"};
    kt::ShellFolderRedirect roaming_{"AppData", scratch_ / "roaming"};
    kt::ShellFolderRedirect local_{"Local AppData", scratch_ / "local"};
    kt::ShellFolderRedirect documents_{"Personal", scratch_ / "documents"};
};

TEST_F(SampleDefinitions, ListedByTheHostProgram) {
    kt::ChildResult run = Host({"apps", "list"});
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_NE(run.output.find("ScanAppInfo: Win32 error 3"), std::string::npos) << run.output;

    ASSERT_TRUE(AddSamples());
    run = Host({"apps", "list"});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    for (const char* line : {"Brightquill Notes        version 4 ", "Tallowbeam Player        version 12 ",
                             "Ferncastle Sketch        version 2 ", "ScanAppInfo: 0, 3 applications"}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
    EXPECT_NE(run.output.find("Media player: play history, recent playlists and the artwork cache"),
              std::string::npos);
}

TEST_F(SampleDefinitions, ErasedByTheHostProgram) {
    ASSERT_TRUE(AddSamples());
    const SampleTraces samples[] = {
        {"tallowbeam PLAYER",
         {"Tallowbeam Player\\Play History", "Tallowbeam Player\\Recent Playlists"},
         {"Tallowbeam Player\\Equalizer"},
         {"local\\Kestrune Samples\\Tallowbeam Player\\Artwork Cache\\a1.jpg",
          "local\\Kestrune Samples\\Tallowbeam Player\\Artwork Cache\\2024\\a2.jpg",
          "roaming\\Kestrune Samples\\Tallowbeam Player\\last.m3u",
          "roaming\\Kestrune Samples\\Tallowbeam Player\\party.m3u"},
         {"roaming\\Kestrune Samples\\Tallowbeam Player\\library.db",
          "roaming\\Kestrune Samples\\Tallowbeam Player\\lists\\saved.m3u"}},
        {"Brightquill Notes",
         {"Brightquill Notes\\Recent Files"},
         {"Brightquill Notes\\Settings"},
         {"local\\Kestrune Samples\\Brightquill Notes\\Autosave\\draft1.txt",
          "local\\Kestrune Samples\\Brightquill Notes\\Autosave\\old\\draft0.txt",
          "roaming\\Kestrune Samples\\Brightquill Notes\\recent.lst",
          "documents\\Kestrune Samples\\Brightquill Notes\\todo.txt.bak"},
         {"roaming\\Kestrune Samples\\Brightquill Notes\\settings.ini",
          "documents\\Kestrune Samples\\Brightquill Notes\\todo.txt"}},
        {"ferncastle sketch",
         {"Ferncastle Sketch\\Recent Images"},
         {"Ferncastle Sketch\\Brushes"},
         {"local\\Kestrune Samples\\Ferncastle Sketch\\Thumbnails\\t1.png",
          "roaming\\Kestrune Samples\\Ferncastle Sketch\\last-session.dat"},
         {"roaming\\Kestrune Samples\\Ferncastle Sketch\\brushes.dat"}},
    };
    for (const SampleTraces& sample : samples) {
        for (const auto& key : sample.keys) ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, std::string(kSamplesKey) + "\\" + key, "1", "x"));
        for (const auto& key : sample.keepKeys) ASSERT_TRUE(kt::SetString(HKEY_CURRENT_USER, std::string(kSamplesKey) + "\\" + key, "v", "keep"));
        ASSERT_TRUE(kt::MakeTree(scratch_.path(), sample.files));
        ASSERT_TRUE(kt::MakeTree(scratch_.path(), sample.keepFiles));
    }
    kt::ChildResult run = Host({"apps", "erase", "Nobody"});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.output.find("EraseAppInfo: 0x0D79A002"), std::string::npos) << run.output;

    for (std::size_t erased = 0; erased < std::size(samples); ++erased) {
        SCOPED_TRACE(samples[erased].name);
        run = Host({"apps", "erase", samples[erased].name});
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_NE(run.output.find("EraseAppInfo: 0x00000000 (success)"), std::string::npos) << run.output;
        for (std::size_t i = 0; i < std::size(samples); ++i) {
            const bool gone = i <= erased;
            for (const auto& key : samples[i].keys) {
                EXPECT_EQ(kt::KeyExists(HKEY_CURRENT_USER, std::string(kSamplesKey) + "\\" + key), !gone) << key;
            }
            for (const auto& file : samples[i].files) EXPECT_EQ(kt::FileExists(scratch_ / file), !gone) << file;
            for (const auto& key : samples[i].keepKeys) {
                EXPECT_EQ(kt::GetString(HKEY_CURRENT_USER, std::string(kSamplesKey) + "\\" + key, "v"),
                          std::optional<std::string>("keep"))
                    << key;
            }
            for (const auto& file : samples[i].keepFiles) EXPECT_TRUE(kt::FileExists(scratch_ / file)) << file;
        }
    }
    // Emptied folders stay.
    EXPECT_TRUE(kt::FolderExists(scratch_ / "local\\Kestrune Samples\\Tallowbeam Player\\Artwork Cache"));
    EXPECT_TRUE(kt::ListTree(scratch_ / "local\\Kestrune Samples\\Tallowbeam Player\\Artwork Cache").empty());
}

}  // namespace
