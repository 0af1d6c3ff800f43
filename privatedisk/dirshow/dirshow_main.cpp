// Dirshow.exe: opens the one path it is given (a folder, drive or file) for
// the user, as the desktop shell opens it, and exits. Its whole command line
// after its own name is that path, with or without double quotes around it.
// Exit status: 0 opened; 1 the shell could not open it; 2 no path.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "frame/export_boundary.h"
#include "privatedisk/launcher_text.h"
#include "privatedisk/sibling_message.h"

namespace kestrune::privatedisk {
namespace {

constexpr int kExitNotOpened = 1;
constexpr int kExitNoPath = 2;

int Run() {
    const std::string path = SinglePathArgument(CommandLineTail(::GetCommandLineA()));
    if (path.empty()) {
        ReportProblem("usage: Dirshow PATH (a folder, drive or file to open)");
        return kExitNoPath;
    }
    // Shell extensions may use COM; the shell's own work must be finished
    // before this short-lived process ends.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool opened = ::ShellExecuteExA(&info) != 0;
    const DWORD error = ::GetLastError();
    if (SUCCEEDED(com)) ::CoUninitialize();
    if (!opened) {
        ReportProblem("Dirshow: cannot open \"" + path + "\" (error " + std::to_string(error) + ")");
        return kExitNotOpened;
    }
    return 0;
}

}  // namespace
}  // namespace kestrune::privatedisk

int main() { return kestrune::frame::Guarded(1, [] { return kestrune::privatedisk::Run(); }); }
