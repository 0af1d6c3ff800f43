// Faults in the middle of a run: files held open without sharing and folders
// that cannot be removed in every folder a walk goes through, and a Plug-Ins
// folder of hundreds of definitions with broken ones mixed in. Each export
// runs in kt_host.exe in the scratch profile's sandbox.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/files.h"

namespace kt::reliability {
namespace {

std::vector<std::string> OutputLines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// What a walker leaves of the fixture below.
enum class Walk {
    kRemovesFolders,       // deletes every file and folder below it
    kFilesDirectlyInside,  // deletes the files directly in the folder only
    kFilesKeepsFolders,    // deletes every file below it, every folder stays
    kScanOnly,             // reports every file, deletes nothing
};

// f05 and sub\g03 are held open without sharing, the empty folder "held"
// is held too; the rest of the walk must go on around them.
const std::vector<std::string> kWalkedTree = {
    "f01.dat", "f02.dat", "f03.dat", "f04.dat", "f05.dat", "f06.dat", "f07.dat", "f08.dat", "f09.dat",
    "sub\\g01.dat", "sub\\g02.dat", "sub\\g03.dat", "sub\\g04.dat", "sub\\g05.dat", "sub\\deeper\\h01.dat",
    "held\\", "zz-after\\z01.dat",
};

std::vector<std::string> Survivors(Walk walk) {
    switch (walk) {
    case Walk::kRemovesFolders: return {"f05.dat", "held\\", "sub\\", "sub\\g03.dat"};
    case Walk::kFilesDirectlyInside:
        return {"f05.dat", "held\\", "sub\\", "sub\\deeper\\", "sub\\deeper\\h01.dat", "sub\\g01.dat", "sub\\g02.dat",
                "sub\\g03.dat", "sub\\g04.dat", "sub\\g05.dat", "zz-after\\", "zz-after\\z01.dat"};
    case Walk::kFilesKeepsFolders:
        return {"f05.dat", "held\\", "sub\\", "sub\\deeper\\", "sub\\g03.dat", "zz-after\\"};
    case Walk::kScanOnly: break;
    }
    return {"f01.dat", "f02.dat", "f03.dat", "f04.dat", "f05.dat", "f06.dat", "f07.dat", "f08.dat", "f09.dat",
            "held\\", "sub\\", "sub\\deeper\\", "sub\\deeper\\h01.dat", "sub\\g01.dat", "sub\\g02.dat",
            "sub\\g03.dat", "sub\\g04.dat", "sub\\g05.dat", "zz-after\\", "zz-after\\z01.dat"};
}

struct WalkerCase {
    const char* label;
    std::string folder;  // relative to the scratch root
    Walk walk;
    std::vector<std::string> call;
};

TEST(Faults, HeldFilesAndFoldersInEveryWalker) {
    ScratchProfile profile;
    const std::string local = "profile\\AppData\\Local\\";
    const std::string firefox = local + "Mozilla\\Firefox\\Profiles\\k3x9.default\\";
    const std::string chrome = local + "Google\\Chrome\\User Data\\Default\\";
    const std::vector<WalkerCase> cases = {
        {"temporary files", "profile\\AppData\\Local\\Temp", Walk::kRemovesFolders, {"DeleteLocalUserTmpFiles", "@cb"}},
        {"internet cache", local + "Microsoft\\Windows\\INetCache", Walk::kRemovesFolders,
         {"DeleteLocalUserInternetTmpFiles"}},
        {"internet cache by item", local + "Microsoft\\Windows\\INetCache", Walk::kRemovesFolders,
         {"IE_Delete_History", "TempDir"}},
        {"internet history", local + "Microsoft\\Windows\\History", Walk::kRemovesFolders,
         {"DeleteLocalUserInternetBroHistory"}},
        {"recent documents", "profile\\AppData\\Roaming\\Microsoft\\Windows\\Recent", Walk::kFilesDirectlyInside,
         {"DeleteLocalUserDocument", "@cb"}},
        {"cookies", local + "Microsoft\\Windows\\INetCookies", Walk::kFilesDirectlyInside,
         {"DeleteLocalUserInternetCookies"}},
        {"Firefox cache", firefox + "cache2", Walk::kFilesKeepsFolders, {"Firefox_Delete_History", "TempDir"}},
        {"Firefox thumbnails", firefox + "thumbnails", Walk::kFilesKeepsFolders,
         {"Firefox_Delete_History", "BrownHistory"}},
        {"Chrome cache", chrome + "Cache", Walk::kFilesKeepsFolders, {"Google_Delete_History", "TempDir"}},
        {"Chrome jump-list icons", chrome + "JumpListIcons", Walk::kFilesKeepsFolders,
         {"Google_Delete_History", "BrownHistory"}},
        {"application folder entry", local + "Kestrune Reliability\\Cache", Walk::kRemovesFolders,
         {"ScanAppInfo", ";", "EraseAppInfo", "Reliability Notes"}},
        {"cache listing", "texts\\listed", Walk::kScanOnly, {"ScanInternetTempFiles", "@folder\\*.*", "@cb"}},
        {"in-process wipe of a folder", "texts\\wiped", Walk::kRemovesFolders, {"Kestrune2", "@folder", "1", "@cb"}},
        {"in-process wipe of a folder's files", "texts\\wiped", Walk::kRemovesFolders,
         {"Kestrune2", "@folder\\*.*", "1", "@cb"}},
        {"in-process wipe by pattern", "texts\\wiped", Walk::kFilesKeepsFolders,
         {"Kestrune2", "@folder\\*.dat", "1", "@cb"}},
        {"wiper program", "texts\\wiped", Walk::kRemovesFolders, {"Kestrune", "@folder", "1", "@cb"}},
    };
    int faults = 0;
    for (const WalkerCase& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        const std::string folder = profile / c.folder;
        RemoveTree(folder);
        ASSERT_TRUE(MakeTree(folder, kWalkedTree));
        std::vector<std::string> call = c.call;
        for (std::string& argument : call) {
            if (argument.rfind("@folder", 0) == 0) argument = folder + argument.substr(7);
        }
        ChildResult child;
        {
            OpenFileHold file(folder + "\\f05.dat", 0);
            OpenFileHold nested(folder + "\\sub\\g03.dat", 0);
            // A folder held open without sharing cannot be removed while held.
            OpenFileHold held(folder + "\\held", 0, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS);
            ASSERT_TRUE(file.ok() && nested.ok() && held.ok());
            faults += 3;
            child = profile.Run("Call", call);
        }
        ASSERT_TRUE(child.started);
        EXPECT_EQ(child.exitCode, 0u) << child.output;
        EXPECT_EQ(ListTree(folder), Survivors(c.walk)) << child.output;
        // What could not be opened was not touched, not even in part.
        EXPECT_EQ(ReadFileOrEmpty(folder + "\\f05.dat"), "f05.dat");
        EXPECT_EQ(ReadFileOrEmpty(folder + "\\sub\\g03.dat"), "sub\\g03.dat");
        if (c.walk == Walk::kScanOnly) {
            // Every file is reported, the held ones too.
            EXPECT_EQ(OutputLines(child.output, "item ").size(), 16u) << child.output;
        }
        EXPECT_TRUE(profile.CanaryIntact());
    }
    std::printf("faults injected into walkers: %d (%zu walks)\n", faults, cases.size());
}


// Definitions beyond what the table holds, with broken files of every kind
// mixed in: exactly the complete ones are reported, the first 500 of them
// recorded and erasable, the rest reported only.
TEST(Faults, PlugInsOfHundredsWithBrokenDefinitions) {
    ScratchProfile profile;
    profile.Fill();
    const std::string plugIns = profile.sandbox() / "Plug-Ins";
    RemoveTree(plugIns);
    ASSERT_TRUE(MakeFolders(plugIns));
    const std::string traces = profile / "profile\\AppData\\Local\\Kestrune Reliability\\Apps";
    std::set<std::string> complete;
    int broken = 0;
    char name[64];
    for (int i = 0; i < 520; ++i) {
        std::snprintf(name, sizeof name, "App %03d", i);
        complete.insert(name);
        ASSERT_TRUE(MakeTree(traces + "\\" + std::to_string(i), {"trace.dat"}));
        profile.AddDefinition(std::string(name) + ".ini",
                              "[Information]\r\nName=" + std::string(name) + "\r\nDescription=one of many\r\nVersion=" +
                                  std::to_string(i) + "\r\n[File/Folder]\r\nFile0=Location: %LocalAppData%\\Kestrune "
                                  "Reliability\\Apps\\" + std::to_string(i) + ";Type: File;Action: delete;Name: trace.dat\r\n");
    }
    for (int i = 0; i < 5; ++i) {
        // A name line of 5000 characters is reported cut to 259.
        const std::string longName = std::string(1, static_cast<char>('P' + i)) + std::string(4999, 'l');
        complete.insert(longName.substr(0, 259));
        profile.AddDefinition("App long " + std::to_string(i) + ".ini",
                              "[Information]\r\nName=" + longName + "\r\nDescription=long\r\nVersion=1\r\n");
    }
    std::string garbage;
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        profile.AddDefinition("App " + n + " no name.ini", "[Information]\r\nDescription=d\r\nVersion=1\r\n");
        profile.AddDefinition("App " + n + " no description.ini", "[Information]\r\nName=Broken D" + n +
                                                                     "\r\nDescription=\r\nVersion=1\r\n");
        profile.AddDefinition("App " + n + " no version.ini", "[Information]\r\nName=Broken V" + n +
                                                                 "\r\nDescription=d\r\n");
        garbage.clear();
        for (int b = 0; b < 2000; ++b) garbage.push_back(static_cast<char>((b * 131 + i * 17) & 0xFF));
        profile.AddDefinition("App " + n + " garbage.bin", garbage);
        broken += 4;
    }
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        profile.AddDefinition("App " + n + " empty.ini", "");
        // No line end anywhere: one line of 100 KB that only looks like a definition.
        std::string line;
        while (line.size() < 100000) line += "[Information]Name=Broken L" + n + " Description=d Version=1 ";
        profile.AddDefinition("App " + n + " one line.ini", line);
        profile.AddDefinition("App " + n + " wrong section.ini", "[Info]\r\nName=Broken S" + n +
                                                                    "\r\nDescription=d\r\nVersion=1\r\n");
        broken += 3;
    }
    // A folder of definitions is no definition; a file another program holds
    // open without sharing cannot be read.
    ASSERT_TRUE(MakeTree(plugIns + "\\App folder.ini", {"inner.ini"}));
    profile.AddDefinition("App held.ini", "[Information]\r\nName=Broken H\r\nDescription=d\r\nVersion=1\r\n");
    broken += 2;

    ChildResult child;
    {
        OpenFileHold held(plugIns + "\\App held.ini", 0);
        ASSERT_TRUE(held.ok());
        child = profile.Run("AppsAtCapacity");
    }
    ASSERT_TRUE(child.started);
    ASSERT_EQ(child.exitCode, 0u) << child.output.substr(0, 2000);
    const std::vector<std::string> reported = OutputLines(child.output, "app ");
    EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()), complete);
    EXPECT_EQ(reported.size(), complete.size());
    EXPECT_EQ(OutputLines(child.output, "scan "), std::vector<std::string>{"0x00000000"});

    // The first and the 500th reported are recorded and erased, the 501st and
    // the last only reported.
    std::vector<std::string> erased = OutputLines(child.output, "erase ");
    ASSERT_EQ(erased.size(), 4u) << child.output.substr(child.output.size() - 500);
    const std::size_t last = reported.size() - 1;
    EXPECT_EQ(erased, (std::vector<std::string>{"0 0x00000000", "499 0x00000000", "500 0x0D79A002",
                                                 std::to_string(last) + " 0x0D79A002"}));
    for (const std::size_t index : {std::size_t{0}, std::size_t{499}, std::size_t{500}, last}) {
        const std::string& app = reported[index];
        if (app.rfind("App ", 0) != 0) continue;  // the long names have no traces
        const std::string trace = traces + "\\" + std::to_string(std::stoi(app.substr(4))) + "\\trace.dat";
        EXPECT_EQ(FileExists(trace), index >= 500) << app << " at " << index;
    }
    EXPECT_TRUE(profile.CanaryIntact());
    std::printf("Plug-Ins: %zu complete definitions, %d broken ones\n", complete.size(), broken);
}


// The wiper ended from outside while it works: the call returns the failure
// code, nothing is left running, and what it had not reached is untouched.
TEST(Faults, WiperKilledFromOutside) {
    ScratchProfile profile;
    profile.Fill();
    const std::string folder = profile.scratchForTexts() + "\\many";
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) files.push_back("file" + std::to_string(100 + i) + ".bin");
    ASSERT_TRUE(MakeFolders(folder));
    const std::string content(256 * 1024, 'k');
    for (const std::string& file : files) ASSERT_TRUE(WriteFileBytes(folder + "\\" + file, content));

    const ChildResult child = profile.Run("Call", {"Kestrune", folder, "3", "@kill"});
    ASSERT_TRUE(child.started);
    EXPECT_FALSE(child.timedOut);
    EXPECT_NE(child.output.find("killed 1"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("wiper gone"), std::string::npos) << child.output;
    // Not stopped by the host: the wipe did not finish, and the host is told.
    EXPECT_NE(child.output.find("Kestrune -> 0x034EA001"), std::string::npos) << child.output;
    int intact = 0;
    for (const std::string& file : files) intact += ReadFileOrEmpty(folder + "\\" + file) == content ? 1 : 0;
    EXPECT_GT(intact, 0) << "the wipe went on after the wiper was ended";
    EXPECT_TRUE(profile.CanaryIntact());
}

// A host installed in a folder whose name holds words that read as the
// wiper's options still has its files wiped.
TEST(Faults, WiperInAFolderWhoseNameReadsAsOptions) {
    HostSandbox sandbox(CurrentTestName() + " -p -s -z -q");
    ASSERT_TRUE(sandbox.AddHost());
    ScratchFolder scratch(CurrentTestName() + ".files");
    const std::string target = scratch / "wipe me.txt";
    ASSERT_TRUE(WriteFileBytes(target, std::string(70000, 's')));
    const ChildResult child = sandbox.Run("kt_host.exe", "Call", {"Kestrune", target, "1", "@cb"});
    ASSERT_TRUE(child.started);
    EXPECT_NE(child.output.find("Kestrune -> 0x00000000"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("progress 100 " + target), std::string::npos) << child.output;
    EXPECT_FALSE(FileExists(target)) << child.output;
}


// A file the wipe cannot overwrite (here: another program has it open and
// lets others read and delete it, not write) stays where it is, whole:
// never deleted in the clear by the fallback that removes folders.
TEST(Faults, AFileTheWipeCannotOverwriteIsNeverDeletedUnwiped) {
    ScratchProfile profile;
    profile.Fill();
    const std::string folder = profile.scratchForTexts() + "\\wiped";
    const std::vector<std::vector<std::string>> calls = {
        {"Kestrune2", folder, "1", "@cb"},
        {"Kestrune2", folder + "\\*.*", "1", "@cb"},
        {"Kestrune", folder, "1", "@cb"},
    };
    for (const std::vector<std::string>& call : calls) {
        SCOPED_TRACE(call[0] + " " + call[1]);
        RemoveTree(folder);
        ASSERT_TRUE(MakeTree(folder, {"a.dat", "sub\\b.dat", "sub\\kept.dat", "sub\\deeper\\c.dat"}));
        ChildResult child;
        {
            const OpenFileHold held(folder + "\\sub\\kept.dat", FILE_SHARE_READ | FILE_SHARE_DELETE);
            ASSERT_TRUE(held.ok());
            child = profile.Run("Call", call);
        }
        ASSERT_TRUE(child.started);
        EXPECT_EQ(child.exitCode, 0u) << child.output;
        EXPECT_EQ(ReadFileOrEmpty(folder + "\\sub\\kept.dat"), "sub\\kept.dat") << child.output;
        EXPECT_EQ(ListTree(folder), (std::vector<std::string>{"sub\\", "sub\\kept.dat"})) << child.output;
    }
}


// The drive query's answer file damaged before the query, and drive helpers
// that answer too much, garbage or nothing: the letters reach the host
// bounded and terminated, the free letters are letters.
TEST(Faults, DamagedDriveQueryAnswers) {
    ScratchProfile profile;
    profile.Fill();
    const std::string answerFile = profile.Folder("Temp") + "\\EnumDrives.ini";
    std::string binary;
    for (int i = 0; i < 8192; ++i) binary.push_back(static_cast<char>((i * 131 + 5) & 0xFF));
    struct Case {
        const char* label;
        std::string before;             // EnumDrives.ini before the query ("": none)
        const char* answer;             // the stand-in helper's answer; null: the real helper
        bool silent;                    // a stand-in that answers nothing
        std::string using_;             // the letters in use reported ("*": those of the real helper)
        std::string free;               // the free letters ("*": any ascending letters)
        unsigned usingCode;
    };
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Without an answer the drives the system lists are still never offered.
    std::string notListed;
    for (int bit = 0; bit < 26; ++bit) {
        if ((::GetLogicalDrives() & (1u << bit)) == 0) notListed += static_cast<char>('A' + bit);
    }
    const std::vector<Case> cases = {
        {"binary garbage left from before", binary, nullptr, false, "*", "*", 0},
        {"a line of 32000 without a line end", "[EnumDrives]\ndriver=" + std::string(32000, 'Q'), nullptr, false, "*",
         "*", 0},
        {"an answer of 100 letters", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
         "0123456789ab", false, all, "", 0},
        {"lower-case letters and signs", "", "cdz&|%\"<>^", false, "cdz&|%\"<>^", all, 0},
        {"no answer", "", nullptr, true, "(no terminator)", notListed, 0x09E7A001u},
    };
    int faults = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        ::DeleteFileA(answerFile.c_str());
        if (!c.before.empty()) {
            ASSERT_TRUE(WriteFileBytes(answerFile, c.before));
        }
        if (c.answer != nullptr || c.silent) {
            ASSERT_TRUE(CopyFileTo(ProgramFolder() + "kt_drive_helper.exe", profile.sandbox() / "OmbrelHelp.exe"));
            ::DeleteFileA((profile.sandbox() / "kt_drives.txt").c_str());
            if (c.answer != nullptr) {
                ASSERT_TRUE(WriteFileBytes(profile.sandbox() / "kt_drives.txt", c.answer));
            }
        } else {
            ASSERT_TRUE(CopyFileTo(ProgramFolder() + "OmbrelHelp.exe", profile.sandbox() / "OmbrelHelp.exe"));
        }
        ++faults;
        const ChildResult child = profile.Run("DriveLetters");
        ASSERT_TRUE(child.started);
        ASSERT_EQ(child.exitCode, 0u) << child.output;
        const std::vector<std::string> using_ = OutputLines(child.output, "using ");
        const std::vector<std::string> free = OutputLines(child.output, "free ");
        ASSERT_EQ(using_.size(), 1u) << child.output;
        ASSERT_EQ(free.size(), 1u) << child.output;
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X|", c.usingCode);
        EXPECT_EQ(using_[0].substr(0, 11), code);
        EXPECT_NE(using_[0].find("|guard ok"), std::string::npos) << using_[0];
        EXPECT_NE(free[0].find("|guard ok"), std::string::npos) << free[0];
        const std::string usedLetters = using_[0].substr(11, using_[0].rfind('|') - 11);
        const std::string freeLetters = free[0].substr(11, free[0].rfind('|') - 11);
        if (c.using_ == "*") {
            // The real helper's answer: the prefix's drives, C: among them.
            EXPECT_NE(usedLetters.find('C'), std::string::npos) << usedLetters;
        } else if (c.usingCode == 0) {
            EXPECT_EQ(usedLetters, c.using_.substr(0, 26));
        }
        if (c.free == "*") {
            EXPECT_EQ(freeLetters.find_first_of(usedLetters), std::string::npos) << freeLetters;
        } else {
            EXPECT_EQ(freeLetters, c.free);
        }
        EXPECT_TRUE(std::is_sorted(freeLetters.begin(), freeLetters.end()));
        EXPECT_EQ(freeLetters.find_first_not_of(all), std::string::npos) << freeLetters;
    }
    std::printf("damaged drive-query answers: %d\n", faults);
}

}  // namespace
}  // namespace kt::reliability
