#include "settings/account_store.h"

#include <vector>

#include "frame/registry_ops.h"
#include "settings/account_encoding.h"
#include "settings/settings_codes.h"

namespace kestrune::settings {

std::optional<std::string> ReadAccountValue(const char* valueName) {
    std::vector<char> data(kAccountReadCapacity);
    DWORD size = kAccountReadCapacity;
    if (frame::ReadRegValue(kAccountKey, valueName, data.data(), &size, HKEY_CURRENT_USER) != 0) {
        return std::nullopt;
    }
    const std::string_view bytes(data.data(), size);
    if (FormOfStoredValue(bytes) == StoredForm::kComplemented) {
        std::optional<std::string> text = DecodeComplementedValue(bytes);
        // A value of an earlier version is stored again in the protected
        // form as soon as it has been read; where that fails the old form
        // stays and is read as before.
        if (text) (void)WriteAccountValue(valueName, text->c_str(), &ProtectAccountText);
        return text;
    }
    std::string plain;
    if (!UnprotectAccountBlob(ProtectedBlob(bytes), &plain)) return std::nullopt;
    return AcceptProtectedText(plain);
}

WriteResult WriteAccountValue(const char* valueName, const char* text, ProtectFn protect) {
    std::string blob;
    const bool protectedOk = protect(StoredText(text), &blob);
    if (frame::CreateRegKey(kAccountKey, HKEY_CURRENT_USER) != 0) return WriteResult::kNoKey;
    // Never fall back to a form anyone could read back.
    if (!protectedOk) return WriteResult::kNotWritten;
    const std::string value = ProtectedValue(blob);
    return frame::WriteRegValue(kAccountKey, valueName, value.data(), static_cast<DWORD>(value.size()),
                                HKEY_CURRENT_USER, REG_BINARY) == 0
               ? WriteResult::kWritten
               : WriteResult::kNotWritten;
}

ResultCode SetUserPwWith(const char* userName, const char* password, ProtectFn protect) {
    if (password == nullptr || *password == '\0') return kSetUserPwNoPassword;
    // A longer text would not come back whole through a 260-byte buffer:
    // refused before anything is written.
    if (!FitsAccountText(password) || (userName != nullptr && !FitsAccountText(userName))) {
        return kSetUserPwNoPassword;
    }
    // Failures to store are not reported here: the host learns of them only
    // when it reads.
    (void)WriteAccountValue(kPasswordValue, password, protect);
    if (userName != nullptr) (void)WriteAccountValue(kUserValue, userName, protect);
    return kSuccess;
}

ResultCode SetUserEmailWith(const char* address, ProtectFn protect) {
    if (address == nullptr || *address == '\0' || !FitsAccountText(address)) return kSetUserEmailNoAddress;
    switch (WriteAccountValue(kEmailValue, address, protect)) {
        case WriteResult::kWritten:
            return kSuccess;
        case WriteResult::kNoKey:
            return kSetUserEmailNoKey;
        case WriteResult::kNotWritten:
            break;
    }
    return kSetUserEmailNotWritten;
}

}  // namespace kestrune::settings
