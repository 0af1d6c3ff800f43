#include "privatedisk/tests/disk_sandbox.h"

#include <shlobj.h>

#include "tests/support/text_lines.h"
#include "tests/support/wide_files.h"

namespace kt::disk {
namespace {

std::string LetterKey(char letter) { return std::string(kDriveIconsKey) + "\\" + letter; }

// The code and what follows it in a DiskCall's output.
Call CallOf(const ChildResult& run) {
    Call result;
    result.output = run.output;
    if (run.exitCode != 0 || run.output.size() < 8) return result;
    result.code = static_cast<unsigned>(std::stoul(run.output.substr(0, 8), nullptr, 16));
    std::string rest = run.output.substr(8);
    while (!rest.empty() && rest.front() == '|') {
        rest.erase(0, 1);
        const std::size_t bar = rest.find('|');
        result.parts.push_back(rest.substr(0, bar));
        rest = bar == std::string::npos ? std::string() : rest.substr(bar);
    }
    return result;
}

}  // namespace

DriveLabelsGuard::DriveLabelsGuard() : iconsExisted_(KeyExists(HKEY_LOCAL_MACHINE, kDriveIconsKey)) {
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        existed_[i] = KeyExists(HKEY_LOCAL_MACHINE, LetterKey(letter));
        if (existed_[i]) {
            labels_.push_back(
                std::make_unique<RegistryValueGuard>(HKEY_LOCAL_MACHINE, LetterKey(letter) + "\\DefaultLabel", ""));
        }
    }
}

DriveLabelsGuard::~DriveLabelsGuard() {
    labels_.clear();
    for (int i = 0; i < 26; ++i) {
        if (!existed_[i]) DeleteKeyTree(HKEY_LOCAL_MACHINE, LetterKey(static_cast<char>('A' + i)));
    }
    if (!iconsExisted_) DeleteKeyTree(HKEY_LOCAL_MACHINE, kDriveIconsKey);
}

std::optional<std::string> DriveLabel(char letter) {
    return GetString(HKEY_LOCAL_MACHINE, LetterKey(letter) + "\\DefaultLabel", "");
}

std::string MappingOf(char letter) {
    const char drive[3] = {letter, ':', '\0'};
    char target[1024] = {};
    if (::QueryDosDeviceA(drive, target, sizeof target) == 0) return std::string();
    return target;
}

void RemoveMappingsInto(const std::string& folder) {
    const std::string prefix = "\\??\\" + folder;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string target = MappingOf(letter);
        if (target.size() >= prefix.size() && ::_strnicmp(target.c_str(), prefix.c_str(), prefix.size()) == 0) {
            const char drive[3] = {letter, ':', '\0'};
            ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, drive, nullptr);
        }
    }
}

std::vector<std::string> FileLines(const std::string& path) { return Lines(ReadFileOrEmpty(path)); }

bool IsHidden(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

EnvironmentGuard::EnvironmentGuard(std::string name, const std::string& value) : name_(std::move(name)) {
    char buffer[32768];
    const DWORD n = ::GetEnvironmentVariableA(name_.c_str(), buffer, sizeof buffer);
    if (n != 0 && n < sizeof buffer) old_ = std::string(buffer, n);
    ::SetEnvironmentVariableA(name_.c_str(), value.c_str());
}

EnvironmentGuard::~EnvironmentGuard() { ::SetEnvironmentVariableA(name_.c_str(), old_ ? old_->c_str() : nullptr); }

WideEnvironmentGuard::WideEnvironmentGuard(std::wstring name, const std::wstring& value) : name_(std::move(name)) {
    std::vector<wchar_t> buffer(32768);
    const DWORD n = ::GetEnvironmentVariableW(name_.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n != 0 && n < buffer.size()) old_ = std::wstring(buffer.data(), n);
    ::SetEnvironmentVariableW(name_.c_str(), value.c_str());
}

WideEnvironmentGuard::~WideEnvironmentGuard() {
    ::SetEnvironmentVariableW(name_.c_str(), old_ ? old_->c_str() : nullptr);
}

std::string KnownFolder(int csidl) {
    char path[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return std::string();
    return path;
}

AttributesGuard::AttributesGuard(std::string path) : path_(std::move(path)), attributes_(Attributes(path_)) {}

AttributesGuard::~AttributesGuard() {
    if (attributes_ == INVALID_FILE_ATTRIBUTES) return;
    ::SetFileAttributesA(path_.c_str(), attributes_ & ~FILE_ATTRIBUTE_DIRECTORY);
}

// The host and everything it starts inherit the temporary folder and the
// stand-in subst's record file.
DiskSandbox::DiskSandbox(const DiskOptions& options)
    : hostName_(options.hostName),
      sandbox_(CurrentTestName()),
      documents_("Personal", sandbox_ / "docs"),
      appData_("AppData", sandbox_ / "appdata"),
      tmp_("TMP", sandbox_ / "temp"),
      temp_("TEMP", sandbox_ / "temp"),
      substLog_("KT_SUBST_LOG", sandbox_ / "subst.log") {
    // The sandbox is fresh, so nothing may still be mapped into it.
    RemoveMappingsInto(sandbox_.folder());
    MakeFolders(sandbox_ / "temp");

    sandbox_.Add("kt_host.exe", hostName_);
    for (const std::string& file : ShippedFiles()) {
        const bool launcher = file == "Plainrun.exe" || file == "Plainrun64.exe";
        if (launcher && !options.launchers) continue;
        if (file == "OmbrelHelp.exe" && !options.helper) continue;
        sandbox_.Add(file);
    }
    if (options.answer != nullptr || options.silentHelper) {
        sandbox_.Add("kt_drive_helper.exe", "OmbrelHelp.exe");
        if (options.answer != nullptr) WriteFileBytes(sandbox_ / "kt_drives.txt", options.answer);
    }
    if (options.standInCloakra) sandbox_.Add("kt_cloakra_standin.dll", "Cloakra.dll");
    if (options.version != nullptr) version_ = std::make_unique<WindowsVersionOverride>(hostName_, options.version);
}

DiskSandbox::~DiskSandbox() { RemoveMappingsInto(sandbox_.folder()); }

std::string DiskSandbox::Record(int index, const char* key) const { return ReadIni(MountFile(), kKeys[index], key); }

void DiskSandbox::WriteRecord(int index, const char* key, const char* value) const {
    ::WritePrivateProfileStringA(kKeys[index], key, value, MountFile().c_str());
}

void DiskSandbox::SetUpFolder(int index, const char* driver) const {
    MakeFolders(PrivatePath(index));
    WriteRecord(index, "path", PrivatePath(index).c_str());
    WriteRecord(index, "driver", driver);
}

std::vector<std::string> DiskSandbox::SubstCalls() const { return FileLines(sandbox_ / "subst.log"); }
std::vector<std::string> DiskSandbox::CloakraCalls() const { return FileLines(sandbox_ / "cloakra-calls.log"); }

ChildResult DiskSandbox::RunScenario(const std::string& scenario, const std::vector<std::string>& arguments,
                                     const std::string& cwd) const {
    return sandbox_.Run(hostName_, scenario, arguments, cwd);
}

Call DiskSandbox::Run(const std::vector<std::string>& call, const std::string& cwd) const {
    return CallOf(RunScenario("DiskCall", call, cwd));
}

Call DiskSandbox::RunIn(const std::wstring& hostFolder, const std::vector<std::string>& call) const {
    Call result;
    if (!MakeFoldersW(hostFolder)) return result;
    std::vector<std::string> files = ShippedFiles();
    files.push_back(hostName_);
    for (const std::string& file : files) {
        if (!::CopyFileW(LibraryPath(sandbox_ / file).c_str(), (hostFolder + L"\\" + Wide(file)).c_str(), FALSE)) {
            return result;
        }
    }
    const std::wstring shown = ShownPath(hostFolder);
    std::string tail = "--kt-scenario DiskCall";
    for (const std::string& argument : call) tail += " " + QuoteArgument(argument);
    const std::wstring program = shown + L"\\" + Wide(hostName_);
    return CallOf(RunCommandLine(program, L"\"" + program + L"\" " + Wide(tail), shown));
}

RecordingFileType::RecordingFileType(const DiskSandbox& sandbox) {
    SetString(HKEY_LOCAL_MACHINE, "Software\\Classes\\.ktshow", "", "KtShow.File");
    SetString(HKEY_LOCAL_MACHINE, "Software\\Classes\\KtShow.File\\shell\\open\\command", "",
              "\"" + (sandbox / sandbox.hostName()) + "\" --kt-scenario RecordOpen \"%1\"");
}

RecordingFileType::~RecordingFileType() {
    DeleteKeyTree(HKEY_LOCAL_MACHINE, "Software\\Classes\\.ktshow");
    DeleteKeyTree(HKEY_LOCAL_MACHINE, "Software\\Classes\\KtShow.File");
}

}  // namespace kt::disk
