#include "privatedisk/drive_query.h"

#include <windows.h>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/path_text.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "kestrune.h"
#include "privatedisk/disk_files.h"
#include "privatedisk/drive_text.h"
#include "privatedisk/launch.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/mount_text.h"
#include "privatedisk/privatedisk_codes.h"

namespace kestrune::privatedisk {
namespace {

constexpr DWORD kAnswerPauseMs = 500;
constexpr int kAnswerReads = 10;

std::string SiblingFolder(const char* folder) {
    if (folder == nullptr || *folder == '\0') return frame::HostProgramFolderText();
    std::string named(folder);
    if (named.back() != '\\') named += '\\';
    return named;
}

struct QueryCodes {
    ResultCode notStarted;
    ResultCode noAnswer;
};

// The free letters: those the query answered, or after a failed query
// those the system does not list.
void FreeLettersAfter(ResultCode query, const char* used, char* out) {
    std::string taken = used;
    if (query != kSuccess) {
        taken = LettersOfRoots(ListSystemDrives());
        for (char& c : taken) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    CopyText(out, kLettersBufferSize, FreeLetters(taken));
}

ResultCode UsedLetters(char* out, const std::string& folder, const QueryCodes& codes) {
    std::string letters;
    if (frame::IsNt6OrLater()) {
        switch (QueryUsedDrives(folder, &letters)) {
            case DriveQuery::kNotStarted: return codes.notStarted;
            case DriveQuery::kNoAnswer: return codes.noAnswer;
            case DriveQuery::kAnswered: break;
        }
    } else {
        letters = LettersOfRoots(ListSystemDrives());
    }
    CopyText(out, kLettersBufferSize, letters);
    return kSuccess;
}

}  // namespace

std::wstring EnumDrivesFile() {
    const std::wstring temp = frame::SystemTempPath();
    return IsFullFile(temp) ? JoinName(temp, WideName(kEnumDrivesFileName)) : std::wstring();
}

DriveQuery QueryUsedDrives(const std::string& folder, std::string* letters) {
    const std::wstring file = EnumDrivesFile();
    // Without the temporary folder no answer can come: nothing is started.
    // Nor through a link planted in the answer file's place: the reset and
    // the helper's answer would be written into the file it leads to.
    if (file.empty() || !OwnFileOrNothingAt(frame::SystemTempPath(), WideName(kEnumDrivesFileName))) {
        return DriveQuery::kNoAnswer;
    }
    // An answer left from an earlier query must not count for this one.
    (void)WriteProfileText(file, kEnumDrivesSection, kEnumDrivesKey, "none");
    const std::string parameter = LauncherParameter(folder + kDriveHelperName, kEnumDrivesArgument);
    if (!LaunchNonElevated(folder, parameter)) return DriveQuery::kNotStarted;
    ::Sleep(kAnswerPauseMs);
    for (int attempt = 0; attempt < kAnswerReads; ++attempt) {
        const std::string value = ReadProfileText(file, kEnumDrivesSection, kEnumDrivesKey, "", kLettersBufferSize);
        if (IsDriveAnswer(value)) {
            *letters = value;
            return DriveQuery::kAnswered;
        }
    }
    return DriveQuery::kNoAnswer;
}

std::vector<std::string> ListSystemDrives() {
    // Room for all 26 roots ("X:\" and a NUL each) and the closing NUL.
    char buffer[26 * 4 + 1 + 23] = {};
    const DWORD n = ::GetLogicalDriveStringsA(sizeof buffer, buffer);
    if (n == 0 || n >= sizeof buffer) return {};
    return SplitDriveStrings(std::string_view(buffer, n));
}

ResultCode GetUsingDriveIn(char* out, const char* folder) {
    return UsedLetters(out, SiblingFolder(folder), {kGetUsingDriveInNotStarted, kGetUsingDriveInNoAnswer});
}

ResultCode GetUnUseDriveIn(char* out, const char* folder) {
    char used[kLettersBufferSize] = {};
    FreeLettersAfter(GetUsingDriveIn(used, folder), used, out);
    return kSuccess;
}

void FreeLettersBeside(char* out, const std::string& folder) {
    const std::string named = folder.empty() || folder.back() == '\\' ? folder : folder + '\\';
    char used[kLettersBufferSize] = {};
    FreeLettersAfter(UsedLetters(used, named, {kGetUsingDriveInNotStarted, kGetUsingDriveInNoAnswer}), used, out);
}

ResultCode HostUsedLetters(char* out) {
    return UsedLetters(out, frame::HostProgramFolderText(), {kGetUsingDriveNotStarted, kGetUsingDriveNoAnswer});
}

void HostFreeLetters(char* out) {
    char used[kLettersBufferSize] = {};
    FreeLettersAfter(HostUsedLetters(used), used, out);
}

}  // namespace kestrune::privatedisk
