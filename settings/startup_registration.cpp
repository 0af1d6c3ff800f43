#include "settings/startup_registration.h"

#include "frame/registry_ops.h"
#include "settings/startup_entry.h"

namespace kestrune::settings {

bool WriteStartupEntry(std::string_view programPath) {
    const std::optional<std::string> text = RunValueText(programPath);
    if (!text) return false;
    (void)frame::WriteRegString(kRunKey, kStartupValue, text->c_str(), HKEY_CURRENT_USER);
    return true;
}

}  // namespace kestrune::settings
