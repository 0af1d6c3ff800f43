// How kestrune-host reaches Kestrune.dll: loaded by its full path from this
// program's own folder (never found by the loader's search), each export
// looked up by its plain name.
#pragma once

#include <string>

namespace kestrune::host {

// Loads the library and binds every export. False, with the reason in
// *why (which file is missing or cannot be loaded: Kestrune.dll, or
// Cloakra.dll beside it), when that fails; nothing of the library may be
// called then.
bool BindLibrary(std::string* why);

// "1.0.0.1 (path)" of the bound library, or "not loaded".
std::string LibraryVersion();

}  // namespace kestrune::host
