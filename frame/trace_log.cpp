#include "frame/trace_log.h"

#include <windows.h>
#include <shlobj.h>

#include "frame/fixed_text.h"
#include "frame/host_text.h"
#include "frame/system_folders.h"
#include "frame/trace_format.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"

namespace kestrune::frame {
namespace {

constexpr char kSwitchKey[] = "SOFTWARE\\MORVANTE\\Debug";
constexpr char kSwitchValue[] = "wind";
constexpr wchar_t kLogFileName[] = L"qdm.log";

// Once non-zero it stays so until the process ends.
DWORD g_traceSwitch = 0;

void RefreshTraceSwitch() noexcept {
    UniqueKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSwitchKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return;
    // The type is not examined: up to 4 raw bytes are the switch. A longer
    // value fails the query, and then the switch stays off rather than taking
    // whatever the platform left in the destination.
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegQueryValueExA(key.get(), kSwitchValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
        ERROR_SUCCESS) {
        g_traceSwitch = value;
    }
}

// While the switch is off, the registry is watched for a change instead of
// being read for every message: the machine's software key, with all below
// it (the switch's own key may not exist yet, or be deleted and made again).
// A change sets the event; the next message sees it, arms the watch again
// and reads the switch. Where no watch can be set, every message reads it.
class SwitchWatch {
public:
    // True when the switch must be read for this message.
    bool SwitchMayHaveChanged() noexcept {
        if (armed_) {
            if (::WaitForSingleObject(changed_.get(), 0) != WAIT_OBJECT_0) return false;
            armed_ = false;
        }
        if (!failed_) failed_ = !Arm();
        return true;
    }

    // Logging is on for good: nothing more to watch.
    void Stop() noexcept {
        Release();
        failed_ = true;
    }

    // The key and the event go; a later message sets the watch again.
    void Release() noexcept {
        armed_ = false;
        failed_ = false;
        key_.reset();
        changed_.reset();
    }

private:
    // Armed before the switch is read, so that no change in between is lost.
    bool Arm() noexcept {
        if (!key_ &&
            ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWatchedKey, 0, KEY_NOTIFY, key_.put()) != ERROR_SUCCESS) {
            return false;
        }
        if (!changed_) changed_.reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
        if (!changed_) return false;
        armed_ = ::RegNotifyChangeKeyValue(key_.get(), TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                           changed_.get(), TRUE) == ERROR_SUCCESS;
        return armed_;
    }

    static constexpr char kWatchedKey[] = "SOFTWARE";
    UniqueKey key_;
    UniqueKernelHandle changed_;
    bool armed_ = false;
    bool failed_ = false;  // no watch: every message reads the switch
};

SwitchWatch g_switchWatch;

void AppendToLogFile(const char* message) noexcept {
    // Without a desktop folder there is no log file to write; one whose
    // path does not fit a path buffer has none either.
    std::wstring desktop;
    try {
        if (!SpecialFolder(CSIDL_DESKTOP, &desktop)) return;
    } catch (...) {
        return;
    }
    const std::wstring path = JoinName(desktop, kLogFileName);
    if (path.size() > kMaxPathLength) return;

    // Not shared: of two writers at once, one loses its message from the file.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    if (::SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR) {
        return;
    }
    try {
        const std::string record = TraceRecord(message);
        DWORD written = 0;
        ::WriteFile(file.get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    } catch (...) {
        // Out of memory: the message is lost from the file only.
    }
}

}  // namespace

void TraceLog(const char* message) noexcept {
    if (message == nullptr) message = "";
    const DWORD lastError = ::GetLastError();  // callers report it after tracing
    if (g_traceSwitch == 0 && g_switchWatch.SwitchMayHaveChanged()) {
        RefreshTraceSwitch();
        if (g_traceSwitch != 0) g_switchWatch.Stop();
    }
    if (g_traceSwitch != 0) AppendToLogFile(message);
    ::OutputDebugStringA(message);
    ::SetLastError(lastError);
}

void ReleaseTraceSwitchWatch() noexcept {
    g_switchWatch.Release();
}

void TraceLog(const char* prefix, std::wstring_view text) noexcept {
    const DWORD lastError = ::GetLastError();
    try {
        std::string message(prefix != nullptr ? prefix : "");
        message += HostPathText(text);
        TraceLog(message.c_str());
    } catch (...) {
        TraceLog(prefix);  // out of memory: the text is lost from the message
    }
    ::SetLastError(lastError);
}

}  // namespace kestrune::frame
