// The decimal reading of values kept in texts (ini values, definition
// entries), as the C runtime's atoi reads them but held to the range of int.
#pragma once

#include <string_view>

namespace kestrune {

// Leading blanks skipped, an optional sign, then the digits up to the first
// other character; no digits give 0; beyond the range of int the nearest
// limit.
int LeadingDecimal(std::string_view text) noexcept;

}  // namespace kestrune
