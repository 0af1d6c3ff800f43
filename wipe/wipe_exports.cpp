// Exports of secure deletion: the in-process wipe, the wiper program's file
// and free-space wipes, and the wipe options; the argument checks and the
// call into the subsystem, each inside the one export boundary.
#include "kestrune.h"

#include <string>
#include <string_view>

#include "frame/export_boundary.h"
#include "frame/fixed_text.h"
#include "frame/host_text.h"
#include "frame/trace_log.h"
#include "wipe/wipe_codes.h"
#include "wipe/wipe_options.h"
#include "wipe/wipe_tree.h"
#include "wipe/wiper_driver.h"

using kestrune::frame::GuardedAction;
namespace wipe = kestrune::wipe;

extern "C" ResultCode KESTRUNE_CALL Kestrune2(const char* path, int passes, WipeProgressCallback callback) {
    // 0 when every file found was wiped, or nothing was found; the host's
    // own stop leaves files too, and is no failure.
    ResultCode result = kestrune::kSuccess;
    GuardedAction([&] {
        const std::size_t length = kestrune::BoundedLength(path, kestrune::kMaxPathLength);
        if (length == 0 || length > kestrune::kMaxPathLength) return;
        // A text the code page cannot read names nothing.
        std::wstring pathText;
        if (!kestrune::frame::WideFromHost(std::string_view(path, length), &pathText)) return;
        // Taken as a round count, -1 would be 4,294,967,295 rounds: a wipe
        // that never ends. 0 still renames and deletes without overwriting.
        if (passes < 0) {
            kestrune::frame::TraceLog("Kestrune2 passes below 0 refused: " + std::to_string(passes));
            result = kestrune::kKestrune2BadPasses;
            return;
        }
        const wipe::WipeSummary summary = wipe::WipeNamedPath(pathText, static_cast<std::uint32_t>(passes), callback);
        if (summary.left != 0) result = kestrune::kKestrune2FilesLeft;
    });
    return result;
}

extern "C" ResultCode KESTRUNE_CALL Kestrune(const char* path, int passes, WipeProgressCallback callback) {
    return wipe::DriveWiper(wipe::WiperJob::kFiles, path, passes, callback);
}

extern "C" ResultCode KESTRUNE_CALL SafeFree(const char* path, int passes, WipeProgressCallback callback) {
    return wipe::DriveWiper(wipe::WiperJob::kFreeSpace, path, passes, callback);
}

extern "C" ResultCode KESTRUNE_CALL SetOptionWipeNum(int count) {
    return wipe::WritePassCount(wipe::kWipeCountKey, count) ? kestrune::kSuccess
                                                            : kestrune::kSetOptionWipeNumNotWritten;
}

extern "C" int KESTRUNE_CALL GetOptionWipeNum(void) { return wipe::ReadPassCount(wipe::kWipeCountKey); }

extern "C" ResultCode KESTRUNE_CALL SetOptionFreeNum(int count) {
    return wipe::WritePassCount(wipe::kFreeSpaceCountKey, count) ? kestrune::kSuccess
                                                                 : kestrune::kSetOptionFreeNumNotWritten;
}

extern "C" int KESTRUNE_CALL GetOptionFreeNum(void) { return wipe::ReadPassCount(wipe::kFreeSpaceCountKey); }
