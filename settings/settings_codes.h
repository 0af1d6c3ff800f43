// Named result codes of this subsystem, defined from settings_codes.inc.
#pragma once

#include "frame/result_code.h"

namespace kestrune {

#define KESTRUNE_RESULT(name, value, exportName, meaning) inline constexpr ResultCode name = value;
#include "settings/settings_codes.inc"
#undef KESTRUNE_RESULT

}  // namespace kestrune
