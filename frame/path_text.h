// Pure path derivations of the frame.
#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// The folder of a module path, ending in a backslash: everything up to and
// including the last backslash. Without a backslash, fallbackFolder with a
// backslash added when it lacks one.
std::string FolderOfModulePath(std::string_view modulePath, std::string_view fallbackFolder);

// folder + name, with exactly one backslash between them.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace kestrune
