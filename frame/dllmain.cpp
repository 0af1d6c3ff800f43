// Load and unload of Kestrune.dll. Nothing is read from files or the
// registry here; no export needs a set-up call.
#include <windows.h>

#include "frame/process_state.h"
#include "privatedisk/hide_folder.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // Cloakra.dll is loaded from beside the library when it is needed;
        // without it there the library does not load at all.
        if (!kestrune::privatedisk::HidingLibraryStandsBeside()) return FALSE;
        kestrune::frame::AttachProcess();
        break;
    case DLL_PROCESS_DETACH:
        kestrune::frame::DetachProcess();
        break;
    default:
        break;
    }
    return TRUE;
}
