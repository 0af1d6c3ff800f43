#include "wipe/option_value.h"

#include <climits>
#include <cstdint>

namespace kestrune::wipe {

int OptionCount(std::string_view stored) noexcept {
    if (stored.empty()) return kDefaultPasses;
    std::size_t i = 0;
    while (i < stored.size() && (stored[i] == ' ' || (stored[i] >= '\t' && stored[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < stored.size() && (stored[i] == '-' || stored[i] == '+')) negative = stored[i++] == '-';
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -std::int64_t{INT_MIN} : INT_MAX;
    for (; i < stored.size() && stored[i] >= '0' && stored[i] <= '9'; ++i) {
        value = value * 10 + (stored[i] - '0');
        if (value > limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::string OptionText(int count) { return std::to_string(count); }

}  // namespace kestrune::wipe
