// The cleaners of the most-recently-used lists in the current user's hive,
// and the listing of the typed Internet Explorer addresses.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "frame/host_text.h"
#include "frame/registry_ops.h"
#include "kestrune.h"
#include "traces/mru_cleaners.h"
#include "traces/trace_paths.h"

namespace kestrune::traces {

void DeleteMruTree(const char* key) noexcept { (void)frame::DeleteRegTree(key, HKEY_CURRENT_USER); }

void DeleteRunList() {
    // Only the one-letter entries and their order go; other values of the
    // key stay.
    for (const std::string& value : RunMruValueNames()) {
        (void)frame::DeleteRegValue(kRunMruKey, value.c_str(), HKEY_CURRENT_USER);
    }
}

namespace {

constexpr std::size_t kNameBufferSize = 260;

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The address a value holds, as the host reads it: a text up to its first
// NUL shown in the code page (a character it lacks shows as "?", never as a
// neighbour's spelling), other data as their bytes. At most 255 bytes.
void AddressOf(const frame::RegValue& value, char (&out)[frame::kRegStringBufferSize]) {
    std::memset(out, 0, sizeof out);
    if (IsText(value.type)) {
        std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
        if (!text.empty()) std::memcpy(&text[0], value.data.data(), text.size() * sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
        (void)frame::CopyToHost(out, text);
        return;
    }
    std::memcpy(out, value.data.data(), std::min<std::size_t>(value.data.size(), sizeof out - 1));
    out[sizeof out - 1] = '\0';
}

}  // namespace

void ScanTypedUrls(ScanCallback callback) {
    // Each value's own data: a name the code page cannot spell would read
    // another value's address.
    std::vector<frame::RegValue> values;
    if (!frame::ListRegValues(kTypedUrlsKey, HKEY_CURRENT_USER, &values)) return;
    for (const frame::RegValue& value : values) {
        if (value.name.empty()) continue;  // the unnamed default value is no address
        // A name longer than the listing's 260-byte buffer is passed over.
        if (frame::HostTextOf(value.name).size() >= kNameBufferSize) continue;
        char text[frame::kRegStringBufferSize];
        AddressOf(value, text);
        ScanItem item;
        std::memset(&item, 0, sizeof item);
        std::memcpy(item.name, text, sizeof text);
        std::memcpy(item.path, kTypedUrlsRecordPath, sizeof kTypedUrlsRecordPath);
        if (callback != nullptr) callback(item);
    }
}

}  // namespace kestrune::traces
