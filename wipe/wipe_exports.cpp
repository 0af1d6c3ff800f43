// Exports of secure deletion: the in-process wipe and the wipe options.
#include "kestrune.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "wipe/option_value.h"
#include "wipe/overwrite_engine.h"
#include "wipe/wipe_codes.h"
#include "wipe/wipe_tree.h"

namespace {

using namespace kestrune;

constexpr char kOptionsFile[] = "options.ini";
constexpr char kSection[] = "SecureDelete";
constexpr char kWipeKey[] = "Wipe";
constexpr char kCleanKey[] = "Clean";

int ReadOption(const char* key) noexcept {
    try {
        // No cache: every call reads what the file holds now.
        char value[kPathBufferSize] = {};
        ::GetPrivateProfileStringA(kSection, key, "7", value, sizeof value, frame::HostFile(kOptionsFile).c_str());
        return wipe::OptionCount(value);
    } catch (...) {
        return wipe::kDefaultPasses;
    }
}

bool WriteOption(const char* key, int count) noexcept {
    try {
        return ::WritePrivateProfileStringA(kSection, key, wipe::OptionText(count).c_str(),
                                            frame::HostFile(kOptionsFile).c_str()) != FALSE;
    } catch (...) {
        return false;
    }
}

}  // namespace

extern "C" ResultCode KESTRUNE_CALL Kestrune2(const char* path, int passes, WipeProgressCallback callback) {
    try {
        const std::size_t length = BoundedLength(path, kMaxPathLength);
        if (length == 0 || length > kMaxPathLength) return kSuccess;
        char pathText[kPathBufferSize] = {};
        std::memcpy(pathText, path, length);
        char pattern[kPathBufferSize] = {};

        wipe::WipePasses = static_cast<std::uint32_t>(passes);
        wipe::WipeCancelled = 0;
        wipe::FirstLevel = 1;
        wipe::RemoveFolders = 0;
        wipe::WipeTree(pathText, pattern, callback);
    } catch (...) {
        // Nothing to report: the outcome shows in the file system.
    }
    return kSuccess;
}

extern "C" ResultCode KESTRUNE_CALL SetOptionWipeNum(int count) {
    return WriteOption(kWipeKey, count) ? kSuccess : kSetOptionWipeNumNotWritten;
}

extern "C" int KESTRUNE_CALL GetOptionWipeNum(void) { return ReadOption(kWipeKey); }

extern "C" ResultCode KESTRUNE_CALL SetOptionFreeNum(int count) {
    return WriteOption(kCleanKey, count) ? kSuccess : kSetOptionFreeNumNotWritten;
}

extern "C" int KESTRUNE_CALL GetOptionFreeNum(void) { return ReadOption(kCleanKey); }
