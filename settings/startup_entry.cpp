#include "settings/startup_entry.h"

#include "frame/fixed_text.h"
#include "frame/path_text.h"

namespace kestrune::settings {

std::string StartupProgramPath(std::string_view hostFolder) {
    std::string path(hostFolder);
    path += kStartupProgramName;
    return path;
}

std::optional<std::string> RunValueText(std::string_view programPath) {
    if (programPath.empty() || programPath.size() > kMaxPathLength) return std::nullopt;
    if (programPath.find('"') != std::string_view::npos) return std::nullopt;
    for (const char c : programPath) {
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    }
    // A relative name would be looked for at log-on, wherever that starts.
    if (!IsFullPath(programPath)) return std::nullopt;
    std::string text = "\"";
    text.append(programPath);
    text += "\" StartUp";
    return text;
}

}  // namespace kestrune::settings
