#include "wipe/option_value.h"

#include "frame/decimal_text.h"

namespace kestrune::wipe {

int OptionCount(std::string_view stored) noexcept {
    return stored.empty() ? kDefaultPasses : LeadingDecimal(stored);
}

std::string OptionText(int count) { return std::to_string(count); }

}  // namespace kestrune::wipe
