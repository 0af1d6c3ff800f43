// The private folders are hidden and revealed through Cloakra.dll, which
// must stand beside the library: it is loaded from the library's own folder
// by its full path for each call, never through the loader's search (which
// looks beside the host, in the system folders, the current directory and
// PATH first, but never beside the library that asks). Where it is absent
// beside the library, the library does not load.
#pragma once

namespace kestrune::privatedisk {

// True when a file "Cloakra.dll" stands in the library's own folder.
[[nodiscard]] bool HidingLibraryStandsBeside() noexcept;

// Cloakra_HideIt(folder, null, null, hide): nonzero on success; 0 also when
// the hiding library cannot be loaded or has no Cloakra_HideIt.
int HideFolder(const char* folder, int hide) noexcept;

// Cloakra_HideIt(folder, "", "", hide) with both texts in buffers of 1024
// bytes of their own, as a mapping with a letter of the host's passes them.
int HideFolderWithTexts(const char* folder, int hide) noexcept;

}  // namespace kestrune::privatedisk
