#include "privatedisk/folder_check.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/host_text.h"
#include "frame/system_folders.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/private_folders.h"
#include "privatedisk/recorded_path.h"

namespace kestrune::privatedisk {
namespace {

// Folders of the system and of the user that a private folder never is.
constexpr int kKeptFolders[] = {
    CSIDL_PROFILE,          CSIDL_DESKTOPDIRECTORY,       CSIDL_PERSONAL,      CSIDL_MYPICTURES,
    CSIDL_MYMUSIC,          CSIDL_MYVIDEO,                CSIDL_FAVORITES,     CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,    CSIDL_STARTMENU,              CSIDL_PROGRAMS,      CSIDL_STARTUP,
    CSIDL_RECENT,           CSIDL_SENDTO,                 CSIDL_TEMPLATES,     CSIDL_COOKIES,
    CSIDL_HISTORY,          CSIDL_INTERNET_CACHE,         CSIDL_NETHOOD,       CSIDL_PRINTHOOD,
    CSIDL_FONTS,            CSIDL_WINDOWS,                CSIDL_SYSTEM,        CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86, CSIDL_COMMON_APPDATA,         CSIDL_COMMON_DOCUMENTS,
    CSIDL_COMMON_DESKTOPDIRECTORY,
};

std::vector<std::wstring> KeptFolders() {
    std::vector<std::wstring> folders;
    for (const int csidl : kKeptFolders) {
        std::wstring folder;
        if (frame::SpecialFolder(csidl, &folder)) folders.push_back(folder);
    }
    for (std::wstring folder : {frame::EnvironmentText(L"USERPROFILE"), frame::WindowsFolder(),
                                frame::SystemFolder(), frame::SystemTempPath()}) {
        while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
        if (!folder.empty()) folders.push_back(folder);
    }
    return folders;
}

// The folder itself and every folder above it, up to (not including) its root.
bool IsOrHolds(const std::wstring& path, const std::wstring& kept) {
    std::wstring level = kept;
    while (level.size() > 3) {
        if (frame::IsSameFolder(path, level)) return true;
        const std::size_t slash = level.find_last_of(L'\\');
        if (slash == std::wstring::npos || slash < 3) break;
        level.resize(slash);
    }
    return false;
}

}  // namespace

std::optional<std::string> UsableFolderPath(const std::wstring& recorded) {
    if (!IsPlainFolderPath(recorded)) return std::nullopt;
    std::string text;
    if (!frame::ExactHostText(recorded, &text) || text.size() > kMaxPathLength) return std::nullopt;
    if (frame::IsVolumeRoot(recorded)) return std::nullopt;
    for (const std::wstring& kept : KeptFolders()) {
        if (IsOrHolds(recorded, kept)) return std::nullopt;
    }
    return text;
}

std::optional<std::string> RecordedFolderPath(const std::wstring& mountFile, const char* section) {
    constexpr unsigned kRoomToSeeMore = 1024;
    return UsableFolderPath(ReadProfileValue(mountFile, section, kPathKey, "", kRoomToSeeMore));
}

}  // namespace kestrune::privatedisk
