// kestrune.exe: the wiper program beside the host. Started by the library's
// driver (hidden, output in a pipe) or by hand from a console.
//   kestrune.exe  -p 7 -s  -q  "C:\x"     a file or folder
//   kestrune.exe  -p 7 -z  "D:\"          the free space of a volume
#include <windows.h>

#include <string>

#include "frame/host_text.h"
#include "wipe/wiper/file_wipe.h"
#include "wipe/wiper/free_space_wipe.h"
#include "wipe/wiper/progress_writer.h"
#include "wipe/wiper/stop_signal.h"
#include "wipe/wiper_command.h"

namespace {

using kestrune::wipe::WiperArguments;
using kestrune::wipe::WiperJob;
using kestrune::wiper::kWiperExitBadArguments;
using kestrune::wiper::kWiperExitDone;
using kestrune::wiper::kWiperExitFailed;
using kestrune::wiper::kWiperExitStopped;
using kestrune::wiper::StopRequested;

std::wstring ProgramPath() {
    std::wstring path(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    path.resize(n < path.size() ? n : 0);
    return path;
}

}  // namespace

int main() {
    kestrune::wiper::ProgressWriter out;
    // The whole line as given: the driver does not quote the program's own
    // path, and "C:\" at the end of a quoted argument is a root, not an escape.
    // Read in wide form and parsed as UTF-8, which keeps every character.
    using kestrune::frame::Utf8Of;
    const WiperArguments arguments =
        kestrune::wipe::ParseWiperArguments(Utf8Of(::GetCommandLineW()), Utf8Of(ProgramPath()));
    if (arguments.outcome == WiperArguments::Outcome::kUsage) {
        out.Line(kestrune::wipe::WiperUsage());
        return kWiperExitDone;
    }
    if (arguments.outcome == WiperArguments::Outcome::kBad) {
        out.Error("kestrune: " + arguments.error);
        out.Error(kestrune::wipe::WiperUsage());
        return kWiperExitBadArguments;
    }

    const bool files = arguments.job == WiperJob::kFiles;
    if (!arguments.quiet) {
        out.Line("Kestrune wiper 1.0.0.1");
        out.Line(std::string(files ? "Wiping files" : "Wiping free space") + ": " + std::to_string(arguments.rounds) +
                 (arguments.rounds == 1 ? " round" : " rounds") + " of zeros, ones and random data");
    }
    const std::wstring path = kestrune::frame::WideFromUtf8(arguments.path);
    const bool ok = files ? kestrune::wiper::WipeFilesAt(path, arguments.rounds, out)
                          : kestrune::wiper::WipeFreeSpaceAt(path, arguments.rounds, out);
    if (!ok && StopRequested()) {
        out.Line("The wipe was stopped.");
        return kWiperExitStopped;
    }
    if (!arguments.quiet || !ok) out.Line(ok ? "Done." : "The wipe did not finish.");
    return ok ? kWiperExitDone : kWiperExitFailed;
}
