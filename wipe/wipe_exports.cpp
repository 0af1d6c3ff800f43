// Exports of secure deletion: the in-process wipe and the wipe options.
#include "kestrune.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/profile_file.h"
#include "wipe/option_value.h"
#include "wipe/overwrite_engine.h"
#include "wipe/wipe_codes.h"
#include "wipe/wipe_tree.h"

namespace {

using namespace kestrune;

constexpr wchar_t kOptionsFile[] = L"options.ini";
constexpr wchar_t kSection[] = L"SecureDelete";
constexpr wchar_t kWipeKey[] = L"Wipe";
constexpr wchar_t kCleanKey[] = L"Clean";

int ReadOption(const wchar_t* key) noexcept {
    try {
        // No cache: every call reads what the file holds now.
        const std::wstring value = frame::ReadProfileText(frame::HostFile(kOptionsFile), kSection, key, L"7",
                                                          kPathBufferSize);
        return wipe::OptionCount(frame::HostTextOf(value).c_str());
    } catch (...) {
        return wipe::kDefaultPasses;
    }
}

bool WriteOption(const wchar_t* key, int count) noexcept {
    try {
        const std::string text = wipe::OptionText(count);
        return frame::WriteProfileText(frame::HostFile(kOptionsFile), kSection, key,
                                       std::wstring(text.begin(), text.end()));
    } catch (...) {
        return false;
    }
}

}  // namespace

extern "C" ResultCode KESTRUNE_CALL Kestrune2(const char* path, int passes, WipeProgressCallback callback) {
    try {
        const std::size_t length = BoundedLength(path, kMaxPathLength);
        if (length == 0 || length > kMaxPathLength) return kSuccess;
        // A text the code page cannot read names nothing.
        std::wstring pathText;
        if (!frame::WideFromHost(std::string_view(path, length), &pathText)) return kSuccess;
        std::wstring pattern;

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
