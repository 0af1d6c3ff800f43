#include "privatedisk/mount_config.h"

#include <windows.h>

#include "frame/host_text.h"
#include "frame/path_text.h"
#include "frame/trace_log.h"
#include "kestrune.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/folder_check.h"
#include "privatedisk/hide_folder.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/privatedisk_codes.h"

namespace kestrune::privatedisk {
namespace {

constexpr char kWriteFailed[] = "CreateMountPath WritePrivateProfileString failed!";

bool HoldsControlCharacter(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20) return true;
    }
    return false;
}

// The first character of a text in the host's code page: one byte, or two
// for a character of a double-byte code page.
std::string FirstCharacter(const char* text) {
    if (*text == '\0') return std::string();
    const std::size_t length = ::IsDBCSLeadByte(static_cast<BYTE>(*text)) && text[1] != '\0' ? 2 : 1;
    return std::string(text, length);
}

}  // namespace

ResultCode ReadOption(int index, char* letter, const char* section, ResultCode refused) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr || letter == nullptr) return refused;
    const std::string value = ReadProfileText(HostOptionsFile(), section, folder->key, "");
    // Only the first character counts; nothing there reads as a space, the
    // request to choose a free letter.
    *letter = value.empty() ? ' ' : value.front();
    return kSuccess;
}

ResultCode WriteOption(int index, const char* text) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kSetOptionPrivateDriveBadIndex;
    if (text != nullptr && HoldsControlCharacter(text)) return kSetOptionPrivateDriveBadIndex;
    // An absent text removes the entry (it then reads as a space).
    const std::string stored = text == nullptr ? std::string() : FirstCharacter(text);
    if (!WriteProfileText(HostOptionsFile(), kOptionSection, folder->key, text == nullptr ? nullptr : stored.c_str())) {
        return kSetOptionPrivateDriveNotWritten;
    }
    return kSuccess;
}

ResultCode CreateMountPath(int index) {
    // The documents folder is asked for before the index is looked at.
    const std::optional<std::string> documents = DocumentsFolder();
    if (!documents) return kCreateMountPathNoDocuments;
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kCreateMountPathBadIndex;
    const std::string path = JoinPath(*documents, folder->key);
    if (!FitsPathBuffer(path.size())) return kCreateMountPathNoDocuments;

    (void)::CreateDirectoryA(path.c_str(), nullptr);  // an existing folder is fine
    // A link in the folder's place may lead to a folder the private disk
    // never acts on: that one is neither revealed nor hidden.
    std::wstring widePath;
    const bool usable = frame::WideFromHost(path, &widePath) && UsableFolderPath(widePath).has_value();
    if (usable) (void)HideFolder(path.c_str(), 0);
    if (!usable || HideFolder(path.c_str(), 1) == 0) {
        frame::TraceLog("CreateMountPath Tessark_HideIt failed!");
        frame::TraceLog(path);
    }

    // Without a current directory the record would land in the Windows
    // folder: it counts as a failed write.
    const std::wstring file = CurrentDirectoryFile(kMountFileName);
    if (file.empty() || !WriteProfileText(file, folder->key, kPathKey, path.c_str())) {
        frame::TraceLog(kWriteFailed);
        return kCreateMountPathPathNotWritten;
    }
    if (!WriteProfileText(file, folder->key, kDriverKey, kNotMapped)) {
        frame::TraceLog(kWriteFailed);
        return kCreateMountPathDriverNotWritten;
    }
    return kSuccess;
}

ResultCode InitOptionPrivateDrive(int index, const char* text, const std::wstring& file) {
    const PrivateFolder* folder = FindPrivateFolder(index);
    if (folder == nullptr) return kInitOptionPrivateDriveBadIndex;
    (void)WriteProfileText(file, kOptionSection, folder->key, text);
    if (!WriteProfileText(file, kDefaultOptionSection, folder->key, text)) return kInitOptionPrivateDriveNotWritten;
    return kSuccess;
}

}  // namespace kestrune::privatedisk
