#include "wipe/wiper_driver.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/trace_log.h"
#include "frame/win_handle.h"
#include "wipe/free_space_folder.h"
#include "wipe/wipe_codes.h"
#include "wipe/wiper/stop_signal.h"
#include "wipe/wiper_output.h"

namespace kestrune::wipe {
namespace {

struct WiperCodes {
    ResultCode noPath;
    ResultCode badPasses;
    ResultCode outputPipe;
    ResultCode inputPipe;
    ResultCode start;
    ResultCode peek;
    ResultCode read;
    ResultCode failed;
};

constexpr WiperCodes kFilesCodes{kKestruneNoPath, kKestruneBadPasses, kKestruneOutputPipe, kKestruneInputPipe,
                                 kKestruneStart,  kKestrunePeek,      kKestruneRead,       kKestruneWiperFailed};
constexpr WiperCodes kFreeSpaceCodes{kSafeFreeNoPath, kSafeFreeBadPasses, kSafeFreeOutputPipe, kSafeFreeInputPipe,
                                     kSafeFreeStart,  kSafeFreePeek,      kSafeFreeRead,       kSafeFreeWiperFailed};

constexpr wchar_t kWiperName[] = L"kestrune.exe";
constexpr DWORD kChunkLimit = 8191;  // one read, with room for the terminator
constexpr DWORD kPollMilliseconds = 100;
// How long a stopped wiper is given to end by itself: it looks between
// files and blocks, and a free-space wipe removes its fill files first.
constexpr DWORD kStopBoundMilliseconds = 5000;
constexpr DWORD kStopPollMilliseconds = 20;

// An anonymous pipe whose parent end is not inherited: only the wiper gets
// its end.
bool CreateChildPipe(UniqueKernelHandle* read, UniqueKernelHandle* write, bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!::CreatePipe(read->put(), write->put(), &inherit, 0)) return false;
    const HANDLE parentEnd = childReads ? write->get() : read->get();
    return ::SetHandleInformation(parentEnd, HANDLE_FLAG_INHERIT, 0) != 0;
}

// Asks the wiper to stop through its standard input and waits for it to
// end, reading (and dropping) what it still writes so that it is never held
// in a full pipe; ends it by force only when it has not ended in time.
void StopWiper(const UniqueProcessInformation& process, const UniqueKernelHandle& input,
               const UniqueKernelHandle& output) {
    DWORD written = 0;
    (void)::WriteFile(input.get(), wiper::kStopLine, sizeof wiper::kStopLine - 1, &written, nullptr);
    const DWORD start = ::GetTickCount();
    char drained[4096];
    for (;;) {
        DWORD available = 0;
        while (::PeekNamedPipe(output.get(), nullptr, 0, nullptr, &available, nullptr) && available != 0) {
            DWORD got = 0;
            if (!::ReadFile(output.get(), drained, sizeof drained, &got, nullptr) || got == 0) break;
        }
        if (::WaitForSingleObject(process.process(), kStopPollMilliseconds) != WAIT_TIMEOUT) return;
        if (::GetTickCount() - start >= kStopBoundMilliseconds) break;
    }
    ::TerminateProcess(process.process(), 0);
    ::WaitForSingleObject(process.process(), INFINITE);
}

ResultCode Drive(const WiperCodes& codes, WiperJob job, const char* path, int passes,
                 WipeProgressCallback callback) {
    if (path == nullptr) return codes.noPath;
    // A double quote would end the quoted argument and let the rest of the
    // path become options of the wiper; no Windows path holds one.
    const std::size_t length = BoundedLength(path, kMaxPathLength);
    if (length > kMaxPathLength) return codes.noPath;
    const std::string_view pathText(path, length);
    if (pathText.find('"') != std::string_view::npos) return codes.noPath;
    // A text the code page cannot read names nothing.
    std::wstring widePath;
    if (!frame::WideFromHost(pathText, &widePath)) return codes.noPath;
    // A device path ("\\.\S:\...") names no file of the host's: it goes no
    // further than an absent one.
    if (!widePath.empty() && frame::FullPathOf(widePath).empty()) return codes.noPath;
    if (passes <= 0) return codes.badPasses;

    std::unique_ptr<WipeProgress> record;
    if (callback != nullptr) record = std::make_unique<WipeProgress>();  // zeroed

    // The line goes to the wiper whole, in wide form: built in UTF-8, which
    // keeps every character of the host's folder and of the path.
    const std::wstring wiper = frame::HostFile(kWiperName);
    const std::wstring commandLine =
        frame::WideFromUtf8(WiperCommandLine(job, frame::Utf8Of(wiper), passes, frame::Utf8Of(widePath)));
    if (job == WiperJob::kFreeSpace) frame::TraceLog("", commandLine);
    // Without a host folder nothing is started, least of all a program of
    // that name in the current directory.
    if (wiper.empty()) return codes.start;

    UniqueKernelHandle outputRead;
    UniqueKernelHandle outputWrite;
    if (!CreateChildPipe(&outputRead, &outputWrite, false)) return codes.outputPipe;
    UniqueKernelHandle inputRead;
    UniqueKernelHandle inputWrite;
    if (!CreateChildPipe(&inputRead, &inputWrite, true)) return codes.inputPipe;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = inputRead.get();
    startup.hStdOutput = outputWrite.get();
    startup.hStdError = outputWrite.get();
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    UniqueProcessInformation process;
    if (!::CreateProcessW(wiper.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, process.put())) {
        return codes.start;
    }

    // The parent keeps the wiper's end of the output pipe open until the end:
    // the peek then never fails merely because the wiper has just ended.
    char chunk[kChunkLimit + 1];
    bool stopped = false;  // at the host's request
    for (;;) {
        char first = 0;
        DWORD peeked = 0;
        DWORD available = 0;
        if (!::PeekNamedPipe(outputRead.get(), &first, 1, &peeked, &available, nullptr)) return codes.peek;
        if (peeked >= 1) {
            DWORD got = 0;
            if (!::ReadFile(outputRead.get(), chunk, kChunkLimit, &got, nullptr)) return codes.read;
            chunk[got] = '\0';
            BlankBackspaces(chunk, got);
            const WiperChunk parsed = ParseWiperChunk(std::string_view(chunk));
            if (record && parsed.progress) {
                record->percent = parsed.percent;
                std::memset(record->path, 0, sizeof record->path);
                CopyText(record->path, job == WiperJob::kFiles ? parsed.path : pathText);
                if (callback(record.get()) != 0) {
                    StopWiper(process, inputWrite, outputRead);
                    stopped = true;
                    break;
                }
            }
        }
        if (::WaitForSingleObject(process.process(), kPollMilliseconds) != WAIT_TIMEOUT) break;
    }
    // Only a wiper that says it finished did its work; one the host stopped
    // did what was asked of it.
    DWORD exitCode = 0;
    const bool finished = ::GetExitCodeProcess(process.process(), &exitCode) && exitCode == wiper::kWiperExitDone;
    // A free-space wiper ended from outside (or by force after a stop) may
    // leave its work folder, with folders and files in it.
    if (job == WiperJob::kFreeSpace) RemoveWorkFolderOf(FreeSpaceTarget(widePath), ::GetProcessId(process.process()));
    return stopped || finished ? kSuccess : codes.failed;
}

}  // namespace

ResultCode DriveWiper(WiperJob job, const char* path, int passes, WipeProgressCallback callback) noexcept {
    const WiperCodes& codes = job == WiperJob::kFiles ? kFilesCodes : kFreeSpaceCodes;
    try {
        return Drive(codes, job, path, passes, callback);
    } catch (...) {
        // Only the building of the command line allocates: nothing has been
        // started yet.
        return codes.start;
    }
}

}  // namespace kestrune::wipe
