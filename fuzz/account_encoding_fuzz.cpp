// The stored forms of the account values, on whatever bytes a registry value
// may hold: what any program of the user may have written there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "settings/account_encoding.h"

namespace {

using namespace kestrune::settings;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The encoding is its own inverse on every text a host gets back.
    const std::string_view stored = StoredText(bytes);
    KT_FUZZ_CHECK(stored.size() <= kAccountTextMax);
    KT_FUZZ_CHECK(stored.find('\0') == std::string_view::npos && stored.find('\xFF') == std::string_view::npos);
    const std::string inverted = InvertText(bytes);
    KT_FUZZ_CHECK(inverted.size() == stored.size());
    KT_FUZZ_CHECK(InvertText(inverted) == stored);

    // What is stored in the complemented form reads back as that text, and is
    // never taken for the protected form.
    const std::string value = ComplementedValue(bytes);
    KT_FUZZ_CHECK(value.size() <= kComplementedReadLimit && value.back() == '\0');
    KT_FUZZ_CHECK(FormOfStoredValue(value) == StoredForm::kComplemented);
    const std::optional<std::string> decoded = DecodeComplementedValue(value);
    KT_FUZZ_CHECK(decoded && *decoded == stored);

    // A protected value gives back its blob unchanged.
    const std::string wrapped = ProtectedValue(bytes);
    KT_FUZZ_CHECK(FormOfStoredValue(wrapped) == StoredForm::kProtected);
    KT_FUZZ_CHECK(ProtectedBlob(wrapped) == bytes);

    // Any value read from the registry: a text that fits a host buffer, or
    // nothing at all.
    const std::optional<std::string> read = DecodeComplementedValue(bytes);
    KT_FUZZ_CHECK(read.has_value() == (bytes.size() <= kComplementedReadLimit));
    if (read) KT_FUZZ_CHECK(read->size() <= kAccountTextMax && read->find('\0') == std::string::npos);
    if (FormOfStoredValue(bytes) == StoredForm::kComplemented) KT_FUZZ_CHECK(ProtectedBlob(bytes).empty());

    const std::optional<std::string> plain = AcceptProtectedText(bytes);
    const std::string_view upToNul = bytes.substr(0, bytes.find('\0'));
    KT_FUZZ_CHECK(plain.has_value() == (upToNul.size() <= kAccountTextMax));
    if (plain) KT_FUZZ_CHECK(*plain == upToNul);

    const std::string text(upToNul);
    KT_FUZZ_CHECK(FitsAccountText(text.c_str()) == (text.size() <= kAccountTextMax));
    return 0;
}
