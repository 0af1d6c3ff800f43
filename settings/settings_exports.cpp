// Exports of the account and start-up settings.
#include "kestrune.h"

#include <cstring>

#include "frame/export_boundary.h"
#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/registry_ops.h"
#include "settings/account_store.h"
#include "settings/settings_codes.h"
#include "settings/startup_entry.h"
#include "settings/startup_registration.h"

namespace {

using namespace kestrune;
using namespace kestrune::settings;
using kestrune::frame::Guarded;
using kestrune::frame::GuardedAction;

// The texts GetUser and GetPw return: the library's own, each overwritten by
// the next call of the same function and valid until then.
char g_userText[kPathBufferSize];
char g_passwordText[kPathBufferSize];

// A stored value into a host buffer of 260 bytes; a missing or unreadable
// value leaves the buffer as the host gave it.
bool ReadInto(const char* valueName, char* buffer) {
    const std::optional<std::string> text = ReadAccountValue(valueName);
    if (!text) return false;
    CopyText(buffer, kPathBufferSize, *text);
    return true;
}

const char* ReadIntoLibraryText(const char* valueName, char (&text)[kPathBufferSize]) {
    std::memset(text, 0, sizeof text);
    const bool ran = Guarded(false, [&] {
        (void)ReadInto(valueName, text);
        return true;
    });
    if (!ran) std::memset(text, 0, sizeof text);  // nothing half-written
    return text;
}

}  // namespace

extern "C" ResultCode KESTRUNE_CALL SetUserPw(const char* userName, const char* password) {
    // A failure to store gives 0, as any other.
    return Guarded(kSuccess, [&] { return SetUserPwWith(userName, password, &ProtectAccountText); });
}

extern "C" ResultCode KESTRUNE_CALL GetUserPw(char* userName, char* password) {
    if (password == nullptr) return kGetUserPwNoBuffer;
    GuardedAction([&] {
        (void)ReadInto(kPasswordValue, password);
        if (userName != nullptr) (void)ReadInto(kUserValue, userName);
    });
    // A missing value is not reported: the buffer keeps what it held.
    return kSuccess;
}

extern "C" const char* KESTRUNE_CALL GetUser(void) { return ReadIntoLibraryText(kUserValue, g_userText); }

extern "C" const char* KESTRUNE_CALL GetPw(void) { return ReadIntoLibraryText(kPasswordValue, g_passwordText); }

extern "C" ResultCode KESTRUNE_CALL DeleteUserPw(void) {
    // Missing values (or a missing key) are passed over; the key stays.
    for (const char* name : {kUserValue, kPasswordValue, kEmailValue, kStatusValue}) {
        (void)frame::DeleteRegValue(kAccountKey, name, HKEY_CURRENT_USER);
    }
    return kSuccess;
}

extern "C" ResultCode KESTRUNE_CALL SetUserEmail(const char* address) {
    return Guarded(kSetUserEmailNotWritten, [&] { return SetUserEmailWith(address, &ProtectAccountText); });
}

extern "C" ResultCode KESTRUNE_CALL GetUserEmail(char* address) {
    if (address == nullptr) return kGetUserEmailNoBuffer;
    return Guarded(kGetUserEmailNotRead,
                   [&] { return ReadInto(kEmailValue, address) ? kSuccess : kGetUserEmailNotRead; });
}

extern "C" int KESTRUNE_CALL InstallScheduleStartup(void) {
    GuardedAction([] {
        // A host folder too long for a path buffer, or one the code page
        // cannot spell, makes no entry (a bare program name would be looked
        // for elsewhere).
        const std::string folder = frame::HostProgramFolderText();
        if (!folder.empty()) (void)WriteStartupEntry(StartupProgramPath(folder));
    });
    return 0;
}

extern "C" int KESTRUNE_CALL InstallScheduleStartup2(const char* programPath) {
    if (programPath == nullptr || *programPath == '\0') return 1;
    // 0 as for a failed write.
    return Guarded(0, [&] {
        // Bounded: a path longer than 259 characters is refused like an empty one.
        const std::size_t length = BoundedLength(programPath, kMaxPathLength);
        return WriteStartupEntry(std::string_view(programPath, length)) ? 0 : 1;
    });
}
