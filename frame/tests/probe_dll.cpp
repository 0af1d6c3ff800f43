// kt_probe.dll: the library's code in a DLL of its own, so that a test can
// load it from a folder other than the host's.
#include <windows.h>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"

// The host folder in the host's code page ("" when it cannot spell it).
extern "C" __declspec(dllexport) void __cdecl KtProbeHostProgramFolder(char* out, unsigned size) {
    kestrune::CopyText(out, size, kestrune::frame::HostProgramFolderText());
}
