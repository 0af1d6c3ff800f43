#include "settings/account_protection.h"

#include <windows.h>

#include <wincrypt.h>

#include "frame/trace_log.h"
#include "frame/win_handle.h"

namespace kestrune::settings {
namespace {

// Shown by the system's tools beside a blob; not a secret.
constexpr wchar_t kDescription[] = L"Kestrune account";

}  // namespace

bool ProtectAccountText(std::string_view text, std::string* blob) {
    // An empty text is protected too: the pointer must not be null then.
    BYTE none = 0;
    DATA_BLOB in{static_cast<DWORD>(text.size()),
                 text.empty() ? &none : reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
    DATA_BLOB out{};
    if (!::CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        frame::TraceLog("AccountStore CryptProtectData failed!");
        return false;
    }
    UniqueLocalMemory owner(out.pbData);
    blob->assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
    return true;
}

bool UnprotectAccountBlob(std::string_view blob, std::string* plain) {
    if (blob.empty()) return false;
    DATA_BLOB in{static_cast<DWORD>(blob.size()), reinterpret_cast<BYTE*>(const_cast<char*>(blob.data()))};
    DATA_BLOB out{};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        frame::TraceLog("AccountStore CryptUnprotectData failed!");
        return false;
    }
    UniqueLocalMemory owner(out.pbData);
    // The system's copy of the text goes back cleared, before it is freed.
    struct Clear {
        DATA_BLOB& data;
        ~Clear() { ::SecureZeroMemory(data.pbData, data.cbData); }
    } clear{out};
    plain->assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
    return true;
}

}  // namespace kestrune::settings
