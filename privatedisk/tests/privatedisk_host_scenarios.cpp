// Scenarios of kt_host.exe for the private disk: the exports called through
// the import library as a product host calls them, and two small programs
// the sibling programs start in the tests.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "tests/support/scenario.h"

namespace {

constexpr char kNull[] = "(null)";
constexpr char kPoison = '#';

int Number(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 0)); }

const char* Text(const std::string& text) { return text == kNull ? nullptr : text.c_str(); }

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

void AppendToFile(const std::string& path, const std::string& text) {
    const kestrune::UniqueFile file(
        ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    if (!file) return;
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void PrintCode(ResultCode code) { std::printf("%08X", code); }

// A one-byte output: the byte, or the poison when nothing was written.
void PrintLetter(ResultCode code, char letter) {
    PrintCode(code);
    std::printf("|%c", letter);
}

// A text output of size bytes in a poisoned buffer: the text, then "clean"
// when no byte past the size changed.
void PrintBuffer(ResultCode code, const char* buffer, std::size_t size, std::size_t total) {
    PrintCode(code);
    bool clean = true;
    for (std::size_t i = size; i < total; ++i) clean = clean && buffer[i] == kPoison;
    std::printf("|%s|%s", buffer[0] == kPoison ? "(untouched)" : buffer, clean ? "clean" : "dirty");
}

using Call = std::function<void(const kt::ScenarioArgs&)>;

const std::map<std::string, Call>& Calls() {
    static const std::map<std::string, Call> calls = {
        {"MountDisk", [](const kt::ScenarioArgs& a) { PrintCode(MountDisk(Number(a.at(0)))); }},
        {"MountDisk2", [](const kt::ScenarioArgs& a) { PrintCode(MountDisk2(Number(a.at(0)), Number(a.at(1)))); }},
        {"UnMountDisk", [](const kt::ScenarioArgs& a) { PrintCode(UnMountDisk(Number(a.at(0)))); }},
        {"InstallMountDisk", [](const kt::ScenarioArgs&) { PrintCode(InstallMountDisk()); }},
        {"CheckUnmountDisk", [](const kt::ScenarioArgs&) { PrintCode(CheckUnmountDisk()); }},
        {"SetUnmountDiskFlag", [](const kt::ScenarioArgs& a) { PrintCode(SetUnmountDiskFlag(Number(a.at(0)))); }},
        {"ShellExecuteNonElevated",
         [](const kt::ScenarioArgs& a) { PrintCode(ShellExecuteNonElevated(Text(a.at(0)))); }},
        {"SetOptionPrivateDrive",
         [](const kt::ScenarioArgs& a) { PrintCode(SetOptionPrivateDrive(Number(a.at(0)), Text(a.at(1)))); }},
        {"GetOptionPrivateDrive",
         [](const kt::ScenarioArgs& a) {
             char letter = kPoison;
             const bool null = a.size() > 1 && a[1] == kNull;
             const ResultCode code = GetOptionPrivateDrive(Number(a.at(0)), null ? nullptr : &letter);
             PrintLetter(code, letter);
         }},
        {"GetOptionPrivateDriveDefault",
         [](const kt::ScenarioArgs& a) {
             char letter = kPoison;
             const bool null = a.size() > 1 && a[1] == kNull;
             const ResultCode code = GetOptionPrivateDriveDefault(Number(a.at(0)), null ? nullptr : &letter);
             PrintLetter(code, letter);
         }},
        {"GetMountDiskLetter",
         [](const kt::ScenarioArgs& a) {
             char letter = kPoison;
             const bool null = a.size() > 1 && a[1] == kNull;
             const ResultCode code = GetMountDiskLetter(Number(a.at(0)), null ? nullptr : &letter);
             PrintLetter(code, letter);
         }},
        {"GetMountDiskPath",
         [](const kt::ScenarioArgs& a) {
             if (a.size() > 1 && a[1] == kNull) return PrintCode(GetMountDiskPath(Number(a.at(0)), nullptr));
             char buffer[300];
             std::memset(buffer, kPoison, sizeof buffer);
             const ResultCode code = GetMountDiskPath(Number(a.at(0)), buffer);
             // Everything after the text, up to the documented 260 bytes, is cleared.
             bool cleared = true;
             for (std::size_t i = std::strlen(buffer); i < 260; ++i) cleared = cleared && buffer[i] == '\0';
             PrintBuffer(code, buffer, 260, sizeof buffer);
             std::printf("|%s", cleared ? "cleared" : "not cleared");
         }},
        {"GetUsingDrive",
         [](const kt::ScenarioArgs& a) {
             if (!a.empty() && a[0] == kNull) return PrintCode(GetUsingDrive(nullptr));
             char buffer[64];
             std::memset(buffer, kPoison, sizeof buffer);
             PrintBuffer(GetUsingDrive(buffer), buffer, KESTRUNE_DRIVES_SIZE, sizeof buffer);
         }},
        {"GetUnUseDrive",
         [](const kt::ScenarioArgs& a) {
             if (!a.empty() && a[0] == kNull) return PrintCode(GetUnUseDrive(nullptr));
             char buffer[64];
             std::memset(buffer, kPoison, sizeof buffer);
             PrintBuffer(GetUnUseDrive(buffer), buffer, KESTRUNE_DRIVES_SIZE, sizeof buffer);
         }},
    };
    return calls;
}

}  // namespace

// args: an export's name and its arguments ("(null)" for an absent pointer).
// Prints the result as 8 hex digits, then "|" and what came back.
KT_SCENARIO(DiskCall) {
    const auto found = Calls().find(args.at(0));
    if (found == Calls().end()) {
        std::printf("no such export: %s", args.at(0).c_str());
        return 2;
    }
    found->second(kt::ScenarioArgs(args.begin() + 1, args.end()));
    return 0;
}

// Started by the desktop shell for a file type of the tests: appends the path
// it was given, one line, to "opened.txt" beside the program.
KT_SCENARIO(RecordOpen) {
    AppendToFile(OwnFolder() + "opened.txt", (args.empty() ? std::string() : args[0]) + "\n");
    return 0;
}

// Started by a launcher: writes "elevated" or "not elevated" to
// "elevation.txt" beside the program.
KT_SCENARIO(WriteElevation) {
    HANDLE token = nullptr;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return 1;
    const kestrune::UniqueKernelHandle owned(token);
    if (!::GetTokenInformation(owned.get(), TokenElevation, &elevation, sizeof elevation, &size)) return 1;
    AppendToFile(OwnFolder() + "elevation.txt", elevation.TokenIsElevated != 0 ? "elevated\n" : "not elevated\n");
    return 0;
}

// Started by a launcher: writes its command line to "cmdline.txt" beside the
// program and ends with the status given as args[0].
KT_SCENARIO(WriteCommandLine) {
    AppendToFile(OwnFolder() + "cmdline.txt", std::string(::GetCommandLineA()) + "\n");
    return args.empty() ? 0 : Number(args[0]);
}
