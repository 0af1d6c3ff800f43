// Exports of the private disk: the argument checks and the call into the
// subsystem, each inside the one export boundary.
#include "kestrune.h"

#include <windows.h>

#include <cstring>

#include "frame/export_boundary.h"
#include "frame/fixed_text.h"
#include "privatedisk/drive_query.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/install_disk.h"
#include "privatedisk/mount_config.h"
#include "privatedisk/mount_disk.h"
#include "privatedisk/mount_queries.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/privatedisk_codes.h"

using kestrune::frame::Guarded;
namespace disk = kestrune::privatedisk;

extern "C" ResultCode KESTRUNE_CALL GetOptionPrivateDrive(int index, char* letter) {
    return Guarded(kestrune::kGetOptionPrivateDriveBadIndex, [&] {
        return disk::ReadOption(index, letter, disk::kOptionSection, kestrune::kGetOptionPrivateDriveBadIndex);
    });
}

extern "C" ResultCode KESTRUNE_CALL GetOptionPrivateDriveDefault(int index, char* letter) {
    return Guarded(kestrune::kGetOptionPrivateDriveDefaultBadIndex, [&] {
        return disk::ReadOption(index, letter, disk::kDefaultOptionSection,
                                kestrune::kGetOptionPrivateDriveDefaultBadIndex);
    });
}

extern "C" ResultCode KESTRUNE_CALL SetOptionPrivateDrive(int index, const char* text) {
    return Guarded(kestrune::kSetOptionPrivateDriveNotWritten, [&] { return disk::WriteOption(index, text); });
}

extern "C" ResultCode KESTRUNE_CALL GetUsingDrive(char* out) {
    if (out == nullptr) return kestrune::kGetUsingDriveNoBuffer;
    return Guarded(kestrune::kGetUsingDriveNotStarted, [&] { return disk::HostUsedLetters(out); });
}

extern "C" ResultCode KESTRUNE_CALL GetUnUseDrive(char* out) {
    // Its result is always 0: without a buffer there is nothing to fill.
    if (out == nullptr) return kestrune::kSuccess;
    const bool filled = Guarded(false, [&] {
        disk::HostFreeLetters(out);
        return true;
    });
    if (!filled) {
        // Never a drive the system lists: the letters outside its mask.
        const DWORD used = ::GetLogicalDrives();
        std::size_t n = 0;
        for (int bit = 0; bit < 26; ++bit) {
            if ((used & (DWORD{1} << bit)) == 0) out[n++] = static_cast<char>('A' + bit);
        }
        out[n] = '\0';
    }
    return kestrune::kSuccess;
}

extern "C" ResultCode KESTRUNE_CALL MountDisk(int index) {
    return Guarded(kestrune::kMountDiskNoRecord, [&] { return disk::MountDiskAt(index); });
}

extern "C" ResultCode KESTRUNE_CALL MountDisk2(int index, int letter) {
    // Only the low byte of the argument is the letter.
    const char drive = static_cast<char>(letter & 0xFF);
    if (drive == ' ') return MountDisk(index);
    return Guarded(kestrune::kMountDisk2NoRecord, [&] { return disk::MountDiskOn(index, drive); });
}

extern "C" ResultCode KESTRUNE_CALL UnMountDisk(int index) {
    return Guarded(kestrune::kUnMountDiskNoRecord, [&] { return disk::UnMountDiskAt(index); });
}

extern "C" ResultCode KESTRUNE_CALL GetMountDiskLetter(int index, char* letter) {
    return Guarded(kestrune::kGetMountDiskLetterNoRecord, [&] { return disk::MountedLetter(index, letter); });
}

extern "C" ResultCode KESTRUNE_CALL GetMountDiskPath(int index, char* out) {
    if (out == nullptr) return kestrune::kGetMountDiskPathNoBuffer;
    std::memset(out, 0, kestrune::kPathBufferSize);
    ResultCode result = kestrune::kGetMountDiskPathNoPath;
    const bool ran = Guarded(false, [&] {
        result = disk::MountedPath(index, out);
        return true;
    });
    if (!ran) std::memset(out, 0, kestrune::kPathBufferSize);  // nothing half-written
    return result;
}

extern "C" ResultCode KESTRUNE_CALL ShellExecuteNonElevated(const char* target) {
    return Guarded(kestrune::kShellExecuteNonElevatedNotStarted, [&] { return disk::OpenNonElevated(target); });
}

extern "C" ResultCode KESTRUNE_CALL SetUnmountDiskFlag(int flag) {
    return Guarded(kestrune::kSetUnmountDiskFlagNotWritten, [&] { return disk::SetStartFlag(flag); });
}

extern "C" ResultCode KESTRUNE_CALL CheckUnmountDisk(void) {
    return Guarded(kestrune::kCheckUnmountDiskNoFlag, [&] { return disk::CheckStartFlag(); });
}

extern "C" ResultCode KESTRUNE_CALL InstallMountDisk(void) {
    return Guarded(kestrune::kCreateMountPathDriverNotWritten, [&] { return disk::Install(); });
}
