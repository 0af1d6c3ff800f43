#include "wipe/wipe_options.h"

#include <string>

#include "frame/host_text.h"
#include "frame/profile_file.h"
#include "wipe/option_value.h"

namespace kestrune::wipe {
namespace {

constexpr wchar_t kSection[] = L"SecureDelete";

}  // namespace

int ReadPassCount(const wchar_t* key) noexcept {
    try {
        return OptionCount(frame::HostTextOf(frame::ReadHostOption(kSection, key, L"7")).c_str());
    } catch (...) {
        return kDefaultPasses;
    }
}

bool WritePassCount(const wchar_t* key, int count) noexcept {
    try {
        const std::string text = OptionText(count);
        return frame::WriteHostOption(kSection, key, std::wstring(text.begin(), text.end()));
    } catch (...) {
        return false;
    }
}

}  // namespace kestrune::wipe
