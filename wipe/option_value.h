// Pure conversions of the wipe pass counts kept in "options.ini".
#pragma once

#include <string>
#include <string_view>

namespace kestrune::wipe {

inline constexpr int kDefaultPasses = 7;

// A stored value as a count: an empty value is the default 7; otherwise
// leading blanks are skipped, a sign is taken, and the digits up to the first
// other character are read (none gives 0; beyond the range of int the
// nearest limit).
int OptionCount(std::string_view stored) noexcept;

// The count as it is stored ("%d").
std::string OptionText(int count);

}  // namespace kestrune::wipe
