#include "settings/account_encoding.h"

#include "frame/fixed_text.h"

namespace kestrune::settings {
namespace {

std::string_view UpToNul(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

std::string InvertText(std::string_view text) {
    // The text is taken as if copied into a cleared 260-byte buffer.
    text = UpToNul(text.substr(0, kAccountTextMax));
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto inverted = static_cast<char>(0xFF - static_cast<unsigned char>(c));
        if (inverted == '\0') break;  // a 0xFF becomes the terminator
        out.push_back(inverted);
    }
    return out;
}

std::string ComplementedValue(std::string_view text) {
    std::string value = InvertText(text);
    value.push_back('\0');
    return value;
}

std::string_view StoredText(std::string_view text) {
    text = UpToNul(text.substr(0, kAccountTextMax));
    return text.substr(0, text.find('\xFF'));
}

bool FitsAccountText(const char* text) { return BoundedLength(text, kAccountTextMax) <= kAccountTextMax; }

StoredForm FormOfStoredValue(std::string_view bytes) {
    return bytes.substr(0, kProtectedTag.size()) == kProtectedTag ? StoredForm::kProtected
                                                                  : StoredForm::kComplemented;
}

std::string ProtectedValue(std::string_view blob) {
    std::string value(kProtectedTag);
    value.append(blob);
    return value;
}

std::string_view ProtectedBlob(std::string_view bytes) {
    return FormOfStoredValue(bytes) == StoredForm::kProtected ? bytes.substr(kProtectedTag.size())
                                                              : std::string_view{};
}

std::optional<std::string> DecodeComplementedValue(std::string_view bytes) {
    if (bytes.size() > kComplementedReadLimit) return std::nullopt;
    return InvertText(bytes);
}

std::optional<std::string> AcceptProtectedText(std::string_view plain) {
    plain = UpToNul(plain);
    if (plain.size() > kAccountTextMax) return std::nullopt;
    return std::string(plain);
}

}  // namespace kestrune::settings
