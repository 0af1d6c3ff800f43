// The private folders are hidden and revealed through Cloakra.dll, imported
// at load: the library does not load where Cloakra.dll is absent.
#pragma once

namespace kestrune::privatedisk {

// Cloakra_HideIt(folder, null, null, hide): nonzero on success.
int HideFolder(const char* folder, int hide) noexcept;

// Cloakra_HideIt(folder, "", "", hide) with both texts in buffers of 1024
// bytes of their own, as a mapping with a letter of the host's passes them.
int HideFolderWithTexts(const char* folder, int hide) noexcept;

}  // namespace kestrune::privatedisk
