#include "tests/support/system_kind.h"

#include <windows.h>

namespace kt {

bool SystemIs64Bit() {
    // Independent of the library's own check (IsWow64Process): a 32-bit
    // Windows has no Wow64 system folder and answers 0.
    char folder[MAX_PATH];
    return ::GetSystemWow64DirectoryA(folder, sizeof folder) != 0;
}

const char* SystemLauncher() { return SystemIs64Bit() ? "Plainrun64.exe" : "Plainrun.exe"; }

}  // namespace kt
