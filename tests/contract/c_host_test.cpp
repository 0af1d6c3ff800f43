// The plain C host of examples/c_host, built against the release package, run
// from a folder that holds what the package ships. The user's special
// folders, the keys the cleaners touch and the recycle bin are pointed at
// scratch copies first; canaries in the real ones must survive.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/apps_codes.h"
#include "wipe/wipe_codes.h"
#include "browsers/browsers_codes.h"
#include "privatedisk/privatedisk_codes.h"
#include "frame/win_handle.h"
#include "tests/contract/contract_names.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/pe_image.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace {

const HKEY kUser = HKEY_CURRENT_USER;
constexpr char kTypedUrls[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
constexpr char kRunMru[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Every key below HKCU that a call of the C host may change.
const char* const kGuardedKeys[] = {
    kTypedUrls,
    kRunMru,
    "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\{C4EE31F3-4768-11D2-BE5C-00A0C9A83DA1}",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\WordPad",
    "software\\Quenfold\\configure",
    "Software\\Kestrune Samples",
};

// Single values below HKCU that a call may write.
const std::pair<const char*, const char*> kGuardedValues[] = {
    {kRunKey, "QF Schedule"},
    {kRunKey, "Ombrel Helper"},
    {"Software\\Microsoft\\Internet Explorer\\Main", "Enable Browser Extensions"},
};

// The shell folders the cleaners find, each pointed at a scratch folder.
const std::pair<const char*, const char*> kRedirected[] = {
    {"Desktop", "Desktop"},     {"Personal", "Documents"}, {"AppData", "Roaming"},    {"Local AppData", "Local"},
    {"Cache", "Local\\INetCache"}, {"Cookies", "Local\\INetCookies"}, {"Recent", "Roaming\\Recent"},
    {"History", "Local\\History"},
};

std::string Hex(unsigned int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", code);
    return text;
}

// A refusal as the C host prints it: the code and the name it matched.
std::string Named(unsigned int code, const char* name) { return Hex(code) + " = " + name; }

// A ScanItem size as the C host prints it: both halves, 16 hex digits.
std::string SizeText(unsigned long long size) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", size);
    return text;
}

std::string SpecialFolder(int csidl) {
    char path[MAX_PATH] = {};
    return SUCCEEDED(::SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path)) ? path : "";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// An environment variable of this process (and so of its children), put
// back on destruction.
class EnvironmentGuard {
public:
    EnvironmentGuard(std::string name, const std::string& value) : name_(std::move(name)) {
        char old[32768];
        const DWORD length = ::GetEnvironmentVariableA(name_.c_str(), old, sizeof old);
        if (length > 0 && length < sizeof old) old_ = old;
        ::SetEnvironmentVariableA(name_.c_str(), value.c_str());
    }
    ~EnvironmentGuard() { ::SetEnvironmentVariableA(name_.c_str(), old_ ? old_->c_str() : nullptr); }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A freedesktop trash (Wine's recycle bin) below a data folder, with one item.
bool FillTrash(const std::string& dataHome, const std::string& item) {
    return kt::MakeFolders(dataHome + "\\Trash\\files") && kt::MakeFolders(dataHome + "\\Trash\\info") &&
           kt::WriteFileBytes(dataHome + "\\Trash\\files\\" + item, "trashed") &&
           kt::WriteFileBytes(dataHome + "\\Trash\\info\\" + item + ".trashinfo",
                              "[Trash Info]\nPath=/tmp/" + item + "\nDeletionDate=2024-01-01T00:00:00\n");
}

// Windows path of a Linux path (Wine's Z: drive is the root).
std::string WinePath(const std::string& unixPath) { return "Z:" + Replaced(unixPath, "/", "\\"); }

struct HostOutput {
    std::vector<std::pair<std::string, std::string>> calls;  // "Name(arguments)", result
    std::vector<std::string> details;                         // lines under a call, indent removed
};

HostOutput Parse(const std::string& output) {
    HostOutput parsed;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("-- ", 0) == 0) continue;
        if (line.rfind("  ", 0) == 0) {
            parsed.details.push_back(line.substr(2));
            continue;
        }
        const std::size_t colon = line.find("): ");
        if (colon == std::string::npos) {
            parsed.details.push_back("unexpected: " + line);
            continue;
        }
        parsed.calls.emplace_back(line.substr(0, colon + 1), line.substr(colon + 3));
    }
    return parsed;
}

// The programs under test: the C host as its own project builds it
// (find_package, mingw import library), and the same source linked with the
// MSVC-style Kestrune.lib.
struct HostProgram {
    const char* label;
    const char* buildFile;  // relative to the folder of the test programs
};

void PrintTo(const HostProgram& program, std::ostream* out) { *out << program.label; }

class CHost : public ::testing::TestWithParam<HostProgram> {
protected:
    void SetUp() override {
        originalRecent_ = SpecialFolder(CSIDL_RECENT);
        originalCache_ = SpecialFolder(CSIDL_INTERNET_CACHE);
        ASSERT_FALSE(originalRecent_.empty());
        ASSERT_FALSE(originalCache_.empty());
        for (const char* key : kGuardedKeys) guards_.push_back(std::make_unique<kt::RegistryTreeGuard>(kUser, key));
        for (const auto& [key, value] : kGuardedValues) {
            values_.push_back(std::make_unique<kt::RegistryValueGuard>(kUser, key, value));
        }
        for (const auto& [value, folder] : kRedirected) {
            ASSERT_TRUE(kt::MakeFolders(root_ / ("profile\\" + std::string(folder))));
            redirects_.push_back(std::make_unique<kt::ShellFolderRedirect>(value, root_ / ("profile\\" + std::string(folder))));
        }
        ASSERT_TRUE(CopyPackageRuntime());
        ASSERT_TRUE(kt::CopyFileTo(kt::ProgramFolder() + GetParam().buildFile, host_ + "\\c_host.exe"))
            << GetParam().buildFile;
    }

    // What a host ships beside its program: the top level of the release
    // tree and its Plug-Ins folder (not the developer files below lib,
    // include, docs and examples).
    bool CopyPackageRuntime() {
        const std::string dist = kt::ProgramFolder() + "..\\dist\\";
        bool ok = kt::MakeFolders(host_ + "\\Plug-Ins");
        for (const std::string& name : kt::ListFolder(dist)) {
            if (kt::FileExists(dist + name)) ok = kt::CopyFileTo(dist + name, host_ + "\\" + name) && ok;
        }
        for (const std::string& name : kt::ListFolder(dist + "Plug-Ins")) {
            ok = kt::CopyFileTo(dist + "Plug-Ins\\" + name, host_ + "\\Plug-Ins\\" + name) && ok;
        }
        return ok;
    }

    std::string Profile(const std::string& relative) const { return root_ / ("profile\\" + relative); }

    kt::ScratchFolder root_;
    const std::string host_ = root_ / "host";
    std::string originalRecent_;
    std::string originalCache_;
    std::vector<std::unique_ptr<kt::RegistryTreeGuard>> guards_;
    std::vector<std::unique_ptr<kt::RegistryValueGuard>> values_;
    std::vector<std::unique_ptr<kt::ShellFolderRedirect>> redirects_;
};

TEST_P(CHost, CallsEveryExportAndGetsTheDocumentedResults) {
    const std::string scratch = root_ / "scratch";
    // Items the calls find, each in a scratch place.
    kt::DeleteKeyTree(kUser, kTypedUrls);
    ASSERT_TRUE(kt::SetString(kUser, kTypedUrls, "url1", "http://typed.example/"));
    ASSERT_TRUE(kt::SetString(kUser, kRunMru, "a", "scratch-command\\1"));
    ASSERT_TRUE(kt::MakeTree(Profile("Roaming\\Recent"), {"doc.lnk"}));
    ASSERT_TRUE(kt::MakeTree(Profile("Local\\INetCookies"), {"cookie.txt"}));
    ASSERT_TRUE(kt::MakeTree(Profile("Local\\INetCache"), {"cached.htm"}));
    ASSERT_TRUE(kt::MakeTree(Profile("Roaming\\Kestrune Samples\\Brightquill Notes"), {"recent.lst"}));
    // A file past 4 GiB (sparse), so the high half of ScanItem.size shows.
    ASSERT_TRUE(kt::MakeFolders(scratch + "\\scan"));
    {
        const kestrune::UniqueFile big(::CreateFileA((scratch + "\\scan\\big.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(big);
        DWORD ignored = 0;
        ::DeviceIoControl(big.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
        LARGE_INTEGER size;
        size.QuadPart = 0x100000007LL;
        EXPECT_TRUE(::SetFilePointerEx(big.get(), size, nullptr, FILE_BEGIN) && ::SetEndOfFile(big.get()));
    }
    // The recycle bin of the child: a trash of its own (Wine passes the
    // variable to the Linux side of the child).
    const std::string trashHome = root_ / "trash-home";
    ASSERT_TRUE(FillTrash(trashHome, "scratch-item"));
    const std::string trashUnix = kt::UnixPath(trashHome);
    ASSERT_FALSE(trashUnix.empty());
    const char* ownDataHome = std::getenv("XDG_DATA_HOME");
    const std::string ownTrash = ownDataHome != nullptr ? WinePath(ownDataHome) : "";
    const std::string trashCanary = "kt-canary-" + std::string(GetParam().label);
    if (!ownTrash.empty()) {
        ASSERT_TRUE(FillTrash(ownTrash, trashCanary));
    }
    EnvironmentGuard dataHome("XDG_DATA_HOME", trashUnix);

    // Canaries in the real places.
    const std::string recentCanary = originalRecent_ + "\\kt-canary-" + GetParam().label + ".lnk";
    const std::string cacheCanary = originalCache_ + "\\kt-canary-" + GetParam().label + ".htm";
    char tempPath[MAX_PATH] = {};
    ASSERT_NE(::GetTempPathA(sizeof tempPath, tempPath), 0u);
    const std::string tempCanary = std::string(tempPath) + "kt-canary-" + GetParam().label + ".tmp";
    for (const std::string& canary : {recentCanary, cacheCanary, tempCanary}) {
        ASSERT_TRUE(kt::WriteFileBytes(canary, "keep")) << canary;
    }

    const kt::ChildResult run = kt::RunProgram(host_ + "\\c_host.exe", {scratch}, host_);
    const std::string output = Replaced(Replaced(run.output, scratch, "SCRATCH"), host_, "HOST");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << output;
    const HostOutput parsed = Parse(output);

    const std::map<std::string, std::string> expected = {
        {"IsVistaOrLater()", "0"},
        {"Kestrune2(\"SCRATCH\\wipe-in-process.bin\", 1, OnProgress)", Hex(0)},
        {"Kestrune(\"SCRATCH\\wipe-external.bin\", 1, OnProgress)", Hex(0)},
        {"SafeFree(\"SCRATCH\", 0, OnProgress)", Named(kestrune::kSafeFreeBadPasses, "KESTRUNE_SAFE_FREE_BAD_PASSES")},
        {"SetOptionWipeNum(3)", Hex(0)},
        {"GetOptionWipeNum()", "3"},
        {"SetOptionFreeNum(2)", Hex(0)},
        {"GetOptionFreeNum()", "2"},
        {"ScanLocalUserInternetTypedUrls(OnItem)", "0 (1 items)"},
        {"ScanInternetTypedUrl(OnItem)", "0 (1 items)"},
        {"DeleteLocalUserRun(0)", "0"},
        {"DeleteLocalUserFindFiles(0)", "0"},
        {"DeleteLocalUserOpenSave(0)", "0"},
        {"DeleteLocalUserAppPaintList()", "0"},
        {"DeleteLocalUserAppNotePadList()", "0"},
        {"ScanInternetTempFiles(\"SCRATCH\\scan\\*.*\", OnItem)", "0 (2 items)"},
        {"DeleteLocalUserDocument(OnItem)", "0 (1 items)"},
        {"SaveUserPathCfg()", Hex(0)},
        {"DeleteLocalUserTmpFiles(OnItem)", "0 (1 items)"},
        {"DeleteLocalUserRecyleBin()", "0"},
        {"DeleteLocalUserClipBoard()", "0"},
        {"Cancel_Delete_History()", "0"},
        {"IE_Delete_History(NULL)", Named(kestrune::kIeDeleteHistoryNoItem, "KESTRUNE_IE_DELETE_HISTORY_NO_ITEM")},
        {"IE_Delete_History(\"IndexDat\")", Hex(0)},
        {"Firefox_Delete_History(\"BrownHistory\")", Hex(0)},
        {"Google_Delete_History(\"TempDir\")", Hex(0)},
        {"DeleteLocalUserInternetTmpFiles()", "0"},
        {"DeleteLocalUserInternetBroHistory()", "0"},
        {"ScanLocalUserInternetCookies(OnItem)", "0 (1 items)"},
        {"DeleteLocalUserInternetCookies()", "0"},
        {"DeleteLocalUserInternetTypedUrls()", "0"},
        {"DeleteLocalUserInternetIndexFiles()", "0"},
        {"DeleteLocalUserAppMediaPlayList()", "0"},
        {"ScanAppInfo(OnApp)", "0"},
        {"EraseAppInfo(\"Brightquill Notes\")", Hex(0)},
        {"EraseAppInfo(\"no such application\")", Named(kestrune::kEraseAppInfoUnknown, "KESTRUNE_ERASE_APP_INFO_UNKNOWN")},
        {"InstallMountDisk()", Hex(0)},
        {"GetOptionPrivateDriveDefault(0, &letter)", Hex(0)},
        {"SetOptionPrivateDrive(0, \"P\")", Hex(0)},
        {"GetOptionPrivateDrive(0, &letter)", Hex(0)},
        {"GetUsingDrive(drives)", Hex(0)},
        {"GetUnUseDrive(drives)", Hex(0)},
        {"GetMountDiskPath(0, path)", Hex(0)},
        {"GetMountDiskLetter(0, &letter)", Named(kestrune::kGetMountDiskLetterNotMapped, "KESTRUNE_GET_MOUNT_DISK_LETTER_NOT_MAPPED")},
        {"MountDisk(5)", Named(kestrune::kMountDiskBadIndex, "KESTRUNE_MOUNT_DISK_BAD_INDEX")},
        {"MountDisk2(5, 'P')", Named(kestrune::kMountDisk2BadIndex, "KESTRUNE_MOUNT_DISK2_BAD_INDEX")},
        {"UnMountDisk(5)", Named(kestrune::kUnMountDiskBadIndex, "KESTRUNE_UN_MOUNT_DISK_BAD_INDEX")},
        {"ShellExecuteNonElevated(\"\")", Named(kestrune::kShellExecuteNonElevatedNoTarget, "KESTRUNE_SHELL_EXECUTE_NON_ELEVATED_NO_TARGET")},
        {"SetUnmountDiskFlag(0)", Hex(0)},
        {"CheckUnmountDisk()", Hex(0)},
        {"SetUserPw(\"c-host user\", \"c-host password\")", Hex(0)},
        {"GetUserPw(user, password)", Hex(0)},
        {"GetUser()", "\"c-host user\""},
        {"GetPw()", "\"c-host password\""},
        {"SetUserEmail(\"host@example.invalid\")", Hex(0)},
        {"GetUserEmail(address)", Hex(0)},
        {"DeleteUserPw()", Hex(0)},
        {"InstallScheduleStartup()", "0"},
        {"InstallScheduleStartup2(\"\")", "1"},
    };
    std::set<std::string> called;
    std::set<std::string> seen;
    for (const auto& [call, result] : parsed.calls) {
        SCOPED_TRACE(call);
        called.insert(call.substr(0, call.find('(')));
        EXPECT_TRUE(seen.insert(call).second) << "called twice";
        const auto want = expected.find(call);
        if (want == expected.end()) {
            ADD_FAILURE() << "a call the test does not know, result " << result;
            continue;
        }
        EXPECT_EQ(result, want->second);
    }
    for (const auto& [call, result] : expected) EXPECT_TRUE(seen.count(call)) << "not called: " << call;

    // Every name the DLL exports is called, and the C host links nothing else.
    const kt::PeImage image = kt::ReadPeImage(host_ + "\\Kestrune.dll");
    ASSERT_TRUE(image.ok);
    std::set<std::string> exported;
    for (const auto& entry : image.exports) exported.insert(entry.first);
    EXPECT_EQ(called, exported) << output;

    // What the callbacks and buffers got: records by value with the layout
    // of the header, texts of the library.
    const std::vector<std::string> details = {
        "item name=\"http://typed.example/\" path=\"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet "
        "Explorer\\TypedURLs\" size=0x0000000000000000",
        "item name=\"big.bin\" path=\"SCRATCH\\scan\\big.bin\" size=0x0000000100000007",
        "item name=\"note.txt\" path=\"SCRATCH\\scan\\note.txt\" size=0x0000000000000008",
        // MakeTree writes each file's relative path into it.
        "item name=\"doc.lnk\" path=\"" + Profile("Roaming\\Recent\\doc.lnk") + "\" size=" +
            SizeText(std::string("doc.lnk").size()),
        "item name=\"\" path=\"SCRATCH\\temp\\left-over.tmp\" size=0x0000000000000000",
        "item name=\"\" path=\"" + Profile("Local\\INetCookies\\cookie.txt") + "\" size=0x0000000000000000",
        "app name=\"Brightquill Notes\" version=4 description=\"Note editor: recent files, autosaved drafts and "
        "backup copies\"",
        "app name=\"Ferncastle Sketch\" version=2 description=\"Drawing program: recent images, thumbnails and the "
        "last session\"",
        "app name=\"Tallowbeam Player\" version=12 description=\"Media player: play history, recent playlists and "
        "the artwork cache\"",
        // One byte written on success, nothing on a failure.
        "letter='P'",
        "letter='?'",
        "path=\"" + Profile("Documents\\PVF_MyDocument") + "\"",
        "user=\"c-host user\" password=\"c-host password\"",
        "address=\"host@example.invalid\"",
    };
    for (const std::string& line : details) {
        EXPECT_NE(std::find(parsed.details.begin(), parsed.details.end(), line), parsed.details.end())
            << "missing: " << line << "\n" << output;
    }

    // WipeProgress by pointer, the path at offset 0 and the percent at 260:
    // the reports of each wipe name its file and end at 100%.
    const std::vector<std::string> wiped = {"SCRATCH\\wipe-in-process.bin", "SCRATCH\\wipe-external.bin"};
    std::vector<std::string> batch;
    std::size_t wipes = 0;
    for (const std::string& line : parsed.details) {
        if (line.rfind("progress ", 0) == 0) {
            batch.push_back(line);
            continue;
        }
        if (line.find(" progress reports, the file is ") == std::string::npos) continue;
        ASSERT_LT(wipes, wiped.size()) << line;
        SCOPED_TRACE(wiped[wipes]);
        EXPECT_EQ(line, std::to_string(batch.size()) + " progress reports, the file is gone");
        ASSERT_FALSE(batch.empty());
        for (const std::string& report : batch) {
            const std::size_t percentEnd = report.find("% ");
            ASSERT_NE(percentEnd, std::string::npos) << report;
            const int percent = std::atoi(report.c_str() + 9);
            EXPECT_TRUE(percent >= 0 && percent <= 100) << report;
            EXPECT_EQ(report.substr(percentEnd + 2), wiped[wipes]) << report;
        }
        EXPECT_EQ(batch.back(), "progress 100% " + wiped[wipes]);
        batch.clear();
        ++wipes;
    }
    EXPECT_EQ(wipes, wiped.size()) << output;
    // The two drive lists (27-byte buffers) split A to Z between them.
    std::vector<std::string> driveLists;
    for (const std::string& line : parsed.details) {
        if (line.rfind("drives=\"", 0) == 0) driveLists.push_back(line.substr(8, line.size() - 9));
    }
    ASSERT_EQ(driveLists.size(), 2u) << output;
    EXPECT_NE(driveLists[0].find('C'), std::string::npos) << driveLists[0];
    std::string letters = driveLists[0] + driveLists[1];
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ") << driveLists[0] << " + " << driveLists[1];

    char wipe[16] = {};
    char clean[16] = {};
    ::GetPrivateProfileStringA("SecureDelete", "Wipe", "", wipe, sizeof wipe, (host_ + "\\options.ini").c_str());
    ::GetPrivateProfileStringA("SecureDelete", "Clean", "", clean, sizeof clean, (host_ + "\\options.ini").c_str());
    EXPECT_STREQ(wipe, "3");
    EXPECT_STREQ(clean, "2");

    // The scratch items went, the real places kept their canaries.
    EXPECT_FALSE(kt::KeyExists(kUser, kTypedUrls));
    EXPECT_FALSE(kt::GetString(kUser, kRunMru, "a").has_value());
    EXPECT_TRUE(kt::ListFolder(Profile("Roaming\\Recent")).empty());
    EXPECT_TRUE(kt::ListFolder(Profile("Local\\INetCookies")).empty());
    EXPECT_TRUE(kt::ListFolder(Profile("Local\\INetCache")).empty());
    EXPECT_FALSE(kt::FileExists(Profile("Roaming\\Kestrune Samples\\Brightquill Notes\\recent.lst")));
    // The temporary folder was emptied; the drive helper answered there later.
    EXPECT_EQ(kt::ListFolder(scratch + "\\temp"), std::vector<std::string>{"EnumDrives.ini"});
    EXPECT_TRUE(kt::ListFolder(trashHome + "\\Trash\\files").empty());
    for (const char* folder : {"PVF_MyDocument", "PVF_MyPhote", "PVF_MyAudio", "PVF_MyVideo", "PVF_MyGame"}) {
        EXPECT_TRUE(kt::FolderExists(Profile("Documents\\") + folder)) << folder;
    }
    EXPECT_TRUE(kt::FileExists(host_ + "\\mount.ini"));
    EXPECT_EQ(kt::GetString(kUser, kRunKey, "Ombrel Helper"),
              std::optional<std::string>("\"" + host_ + "\\OmbrelHelp.exe\" UnmountDisk"));
    EXPECT_EQ(kt::GetString(kUser, kRunKey, "QF Schedule"),
              std::optional<std::string>("\"" + host_ + "\\QDM.exe" + "\" StartUp"));
    std::vector<std::string> canaries = {recentCanary, cacheCanary, tempCanary};
    if (!ownTrash.empty()) {
        canaries.push_back(ownTrash + "\\Trash\\files\\" + trashCanary);
        canaries.push_back(ownTrash + "\\Trash\\info\\" + trashCanary + ".trashinfo");
    }
    for (const std::string& canary : canaries) {
        EXPECT_TRUE(kt::FileExists(canary)) << canary;
        ::DeleteFileA(canary.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(ImportLibraries, CHost,
                         ::testing::Values(HostProgram{"find_package", "..\\c_host\\c_host.exe"},
                                           HostProgram{"KestruneLib", "kt_c_host_msvc_lib.exe"}),
                         [](const ::testing::TestParamInfo<HostProgram>& info) { return std::string(info.param.label); });

}  // namespace
