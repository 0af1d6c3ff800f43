// Subcommands of the private disk: installation, mapping and unmapping the
// private folders, their state, opening one, the drive letters and the
// start flag.
#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/privatedisk_codes.h"

namespace {

using kestrune::privatedisk::FindPrivateFolder;
using kestrune::privatedisk::kPrivateFolderCount;

// The label a folder's drive gets: what the user knows it by.
const char* FolderName(int index) {
    const kestrune::privatedisk::PrivateFolder* folder = FindPrivateFolder(index);
    return folder != nullptr ? folder->displayName : "?";
}

void ShowStatus() {
    std::printf("%-5s %-13s %-9s %-6s %-7s %s\n", "index", "folder", "state", "wanted", "default", "path");
    for (int index = 0; index < kPrivateFolderCount; ++index) {
        char path[KESTRUNE_PATH_SIZE] = {};
        const bool recorded = GetMountDiskPath(index, path) == 0;
        char letter = 0;
        const ResultCode mapped = GetMountDiskLetter(index, &letter);
        std::string state = "not set up";
        if (mapped == 0) {
            state = std::string("on ") + letter + ":";
        } else if (mapped == kestrune::kGetMountDiskLetterNotMapped) {
            state = "hidden";
        }
        char wanted = ' ';
        char chosen = ' ';
        (void)GetOptionPrivateDrive(index, &wanted);
        (void)GetOptionPrivateDriveDefault(index, &chosen);
        std::printf("%-5d %-13s %-9s %-6c %-7c %s\n", index, FolderName(index), state.c_str(), wanted, chosen,
                    recorded ? path : "-");
    }
}

void Mount(int index, const std::string& letter) {
    const ResultCode code =
        letter.empty() ? MountDisk(index) : MountDisk2(index, static_cast<unsigned char>(letter[0]));
    kestrune::host::ReportResult(letter.empty() ? "MountDisk" : "MountDisk2", code);
    char drive = 0;
    if (code == 0 && GetMountDiskLetter(index, &drive) == 0) {
        std::printf("%s is on %c:\n", FolderName(index), drive);
    }
}

// A mapped folder is opened as its drive, a stored one as its folder.
void Open(int index) {
    char drive = 0;
    std::string target;
    if (GetMountDiskLetter(index, &drive) == 0) {
        target = std::string(1, drive) + ":\\";
    } else {
        char path[KESTRUNE_PATH_SIZE] = {};
        const ResultCode code = GetMountDiskPath(index, path);
        if (code != 0) {
            kestrune::host::ReportResult("GetMountDiskPath", code);
            return;
        }
        target = path;
    }
    std::printf("opening %s\n", target.c_str());
    kestrune::host::ReportResult("ShellExecuteNonElevated", ShellExecuteNonElevated(target.c_str()));
}

void ShowLetters() {
    char used[KESTRUNE_DRIVES_SIZE] = {};
    const ResultCode code = GetUsingDrive(used);
    if (code == 0) {
        std::printf("in use: %s\n", used);
    } else {
        kestrune::host::ReportResult("GetUsingDrive", code);
    }
    char free[KESTRUNE_DRIVES_SIZE] = {};
    (void)GetUnUseDrive(free);
    std::printf("free:   %s\n", free);
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddPrivateDiskCommands) {
    auto* disk = app.add_subcommand("disk", "The private disk: five hidden folders mapped to drive letters");
    disk->require_subcommand(1);

    disk->add_subcommand("install", "Set the private disk up from the current directory (InstallMountDisk)")
        ->callback([] { kestrune::host::ReportResult("InstallMountDisk", InstallMountDisk()); });

    disk->add_subcommand("status", "Each folder's state, drive letter, wanted letters and path")->callback(ShowStatus);

    auto index = std::make_shared<int>(0);
    auto letter = std::make_shared<std::string>();
    auto* mount = disk->add_subcommand("mount", "Map folder N to the first free letter, or to LETTER");
    mount->add_option("N", *index, "folder index, 0 to 4")->required();
    mount->add_option("LETTER", *letter, "a drive letter (a space: the first free one)");
    mount->callback([index, letter] { Mount(*index, *letter); });

    auto* unmount = disk->add_subcommand("unmount", "Remove folder N's mapping and hide it again");
    unmount->add_option("N", *index, "folder index, 0 to 4")->required();
    unmount->callback([index] { kestrune::host::ReportResult("UnMountDisk", UnMountDisk(*index)); });

    auto* open = disk->add_subcommand("open", "Open folder N (its drive when mapped) without elevation");
    open->add_option("N", *index, "folder index, 0 to 4")->required();
    open->callback([index] { Open(*index); });

    disk->add_subcommand("free-letters", "The drive letters in use and the free ones")->callback(ShowLetters);

    auto* option = disk->add_subcommand("option", "Set the drive letter wanted for folder N");
    option->add_option("N", *index, "folder index, 0 to 4")->required();
    option->add_option("LETTER", *letter, "the letter")->required();
    option->callback([index, letter] {
        kestrune::host::ReportResult("SetOptionPrivateDrive", SetOptionPrivateDrive(*index, letter->c_str()));
    });

    auto state = std::make_shared<std::string>();
    auto* flag = disk->add_subcommand("reset-at-start", "Have the next start-up check reset mapped records");
    flag->add_option("state", *state, "on or off")->required()->check(CLI::IsMember({"on", "off"}));
    flag->callback([state] {
        kestrune::host::ReportResult("SetUnmountDiskFlag", SetUnmountDiskFlag(*state == "on" ? 1 : 0));
    });
    disk->add_subcommand("check-start", "The start-up check: reset mapped records when asked to (CheckUnmountDisk)")
        ->callback([] { kestrune::host::ReportResult("CheckUnmountDisk", CheckUnmountDisk()); });
}
