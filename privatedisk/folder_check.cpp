#include "privatedisk/folder_check.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/folder_walk.h"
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

// Folders of the system's own: a private folder never lies anywhere in them
// (revealing, hiding or mapping a folder of the system there is never the
// user's private disk).
std::vector<frame::HeldFolder> SystemOwnedFolders() {
    std::vector<frame::HeldFolder> held;
    std::vector<std::wstring> folders = {frame::WindowsFolder(), frame::EnvironmentText(L"ProgramW6432")};
    for (const int csidl : {CSIDL_WINDOWS, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86}) {
        std::wstring folder;
        if (frame::SpecialFolder(csidl, &folder)) folders.push_back(folder);
    }
    for (const std::wstring& folder : folders) {
        frame::HeldFolder opened;
        if (folder.empty()) continue;
        if (frame::HeldFolder::Open(frame::FullPathOf(folder), &opened) == frame::OpenOutcome::kOpened) {
            held.push_back(std::move(opened));
        }
    }
    return held;
}

// True when the path or a folder above it in its text is one of the held
// folders. Levels that cannot be opened (a folder not made yet) are passed.
bool TextLiesIn(const std::wstring& path, const std::vector<frame::HeldFolder>& owned) {
    std::wstring level = path;
    // Up to, not including, the drive itself.
    while (!level.empty() && level.back() != L':') {
        frame::HeldFolder opened;
        if (frame::HeldFolder::Open(level, &opened) == frame::OpenOutcome::kOpened) {
            for (const frame::HeldFolder& folder : owned) {
                if (frame::IsSameFolder(opened, folder)) return true;
            }
        }
        const std::size_t slash = level.find_last_of(L'\\');
        if (slash == std::wstring::npos || slash < 3) break;
        level.resize(slash);
    }
    return false;
}

// By the path as written and, for a folder that exists, by where it really
// is: a link at the path or on the way leads inside the system's folders.
bool LiesInSystemFolders(const std::wstring& recorded) {
    const std::vector<frame::HeldFolder> owned = SystemOwnedFolders();
    const std::wstring full = frame::FullPathOf(recorded);
    if (full.empty() || TextLiesIn(full, owned)) return true;
    frame::HeldFolder folder;
    if (frame::HeldFolder::Open(full, &folder) != frame::OpenOutcome::kOpened) return false;
    const std::wstring rendered = frame::FinalPathOfHandle(folder.handle());
    return !rendered.empty() && TextLiesIn(rendered, owned);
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
    if (LiesInSystemFolders(recorded)) return std::nullopt;
    return text;
}

std::optional<std::string> RecordedFolderPath(const std::wstring& mountFile, const char* section) {
    constexpr unsigned kRoomToSeeMore = 1024;
    return UsableFolderPath(ReadProfileValue(mountFile, section, kPathKey, "", kRoomToSeeMore));
}

}  // namespace kestrune::privatedisk
