// A host of the test's own for the private disk: kt_host.exe (the library
// through its import library) with the sibling programs beside it, the
// user's documents and application data redirected into the sandbox, a
// temporary folder of its own (EnumDrives.ini), the stand-in subst's record
// of calls, and everything outside restored at the end: Explorer's drive
// labels under HKLM and the drive mappings made into the sandbox.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"

namespace kt::disk {

inline constexpr const char* kKeys[5] = {"PVF_MyDocument", "PVF_MyPhote", "PVF_MyAudio", "PVF_MyVideo",
                                         "PVF_MyGame"};
inline constexpr char kDriveIconsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DriveIcons";

// Remembers which drive-label keys exist under HKLM and removes, at the end,
// every one that did not (and puts back labels that were there).
class DriveLabelsGuard {
public:
    DriveLabelsGuard();
    ~DriveLabelsGuard();
    DriveLabelsGuard(const DriveLabelsGuard&) = delete;
    DriveLabelsGuard& operator=(const DriveLabelsGuard&) = delete;

private:
    bool iconsExisted_;
    bool existed_[26];
    std::vector<std::unique_ptr<RegistryValueGuard>> labels_;
};

// The drive label of a letter, when its key exists.
std::optional<std::string> DriveLabel(char letter);

// Removes every drive mapping whose target lies below folder.
void RemoveMappingsInto(const std::string& folder);
// "\??\C:\..." for a mapped letter, "" otherwise.
std::string MappingOf(char letter);

struct Call {
    std::string output;
    unsigned code = 0xFFFFFFFF;  // the first 8 hex digits of the output
    std::vector<std::string> parts;  // what follows, split at '|'
    std::string part(std::size_t i) const { return i < parts.size() ? parts[i] : "<missing>"; }
};

struct DiskOptions {
    std::string hostName = "kt_host.exe";
    const char* version = nullptr;  // "winxp" for the older-system branches
    bool launchers = true;          // Plainrun.exe and Plainrun64.exe beside the host
    bool helper = true;             // OmbrelHelp.exe beside the host
    const char* answer = nullptr;   // a stand-in helper that answers this (see kt_drive_helper.cpp)
    bool silentHelper = false;      // a stand-in helper that answers nothing
    bool standInCloakra = false;    // a hiding library that always succeeds and records its calls
};

// Sets an environment variable of this process (inherited by what it
// starts) and puts the old value back at the end.
class EnvironmentGuard {
public:
    EnvironmentGuard(std::string name, const std::string& value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The same for a value of any name, in wide form.
class WideEnvironmentGuard {
public:
    WideEnvironmentGuard(std::wstring name, const std::wstring& value);
    ~WideEnvironmentGuard();
    WideEnvironmentGuard(const WideEnvironmentGuard&) = delete;
    WideEnvironmentGuard& operator=(const WideEnvironmentGuard&) = delete;

private:
    std::wstring name_;
    std::optional<std::wstring> old_;
};

// A special folder (a CSIDL) as the shell gives it, "" when it has none.
std::string KnownFolder(int csidl);

// Puts a folder's attributes back as they were, whatever a test did to them.
class AttributesGuard {
public:
    explicit AttributesGuard(std::string path);
    ~AttributesGuard();
    AttributesGuard(const AttributesGuard&) = delete;
    AttributesGuard& operator=(const AttributesGuard&) = delete;

private:
    std::string path_;
    DWORD attributes_;
};

class DiskSandbox {
public:
    explicit DiskSandbox(const DiskOptions& options = {});
    ~DiskSandbox();

    const std::string& folder() const { return sandbox_.folder(); }
    std::string operator/(const std::string& relative) const { return sandbox_ / relative; }
    std::string Documents() const { return sandbox_ / "docs"; }
    std::string PrivatePath(int index) const { return Documents() + "\\" + kKeys[index]; }
    std::string MountFile() const { return sandbox_ / "mount.ini"; }

    // A value of the host's mount.ini, or "<absent>".
    std::string Record(int index, const char* key) const;
    void WriteRecord(int index, const char* key, const char* value) const;
    // A stored folder: created, recorded with "driver" = driver.
    void SetUpFolder(int index, const char* driver = "none") const;

    // The arguments the stand-in subst was started with, one per call.
    std::vector<std::string> SubstCalls() const;
    // The calls the stand-in hiding library recorded.
    std::vector<std::string> CloakraCalls() const;

    // DiskCall scenario: export name and arguments; cwd default: the sandbox.
    Call Run(const std::vector<std::string>& call, const std::string& cwd = "") const;
    ChildResult RunScenario(const std::string& scenario, const std::vector<std::string>& arguments,
                            const std::string& cwd = "") const;
    // DiskCall of a copy of the host and everything beside it in a folder
    // of any name (below the sandbox), with that folder as current
    // directory.
    Call RunIn(const std::wstring& hostFolder, const std::vector<std::string>& call) const;
    const std::string& hostName() const { return hostName_; }

private:
    std::string hostName_;
    HostSandbox sandbox_;
    ShellFolderRedirect documents_;
    ShellFolderRedirect appData_;
    DriveLabelsGuard labels_;
    EnvironmentGuard tmp_;
    EnvironmentGuard temp_;
    EnvironmentGuard substLog_;
    std::unique_ptr<WindowsVersionOverride> version_;
};

// A file type whose "open" runs the sandbox's host with the RecordOpen
// scenario, so that a test sees what the shell was asked to open
// ("opened.txt" in the sandbox). Removed at the end.
class RecordingFileType {
public:
    explicit RecordingFileType(const DiskSandbox& sandbox);
    ~RecordingFileType();
    RecordingFileType(const RecordingFileType&) = delete;
    RecordingFileType& operator=(const RecordingFileType&) = delete;
    static constexpr char kExtension[] = ".ktshow";
};

// Lines of a text file, without line ends and without empty lines.
std::vector<std::string> FileLines(const std::string& path);

bool IsHidden(const std::string& path);

}  // namespace kt::disk
