// kestrune.exe: the wiper program beside the host. Started by the library's
// driver (hidden, output in a pipe) or by hand from a console.
//   kestrune.exe  -p 7 -s  -q  "C:\x"     a file or folder
//   kestrune.exe  -p 7 -z  "D:\"          the free space of a volume
#include <windows.h>

#include <string>

#include "wipe/wiper/file_wipe.h"
#include "wipe/wiper/free_space_wipe.h"
#include "wipe/wiper/progress_writer.h"
#include "wipe/wiper_command.h"

namespace {

using kestrune::wipe::WiperArguments;
using kestrune::wipe::WiperJob;

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

std::string ProgramFileName() {
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string full(path, n < sizeof path ? n : 0);
    const std::size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace

int main() {
    kestrune::wiper::ProgressWriter out;
    // The whole line as given: the driver does not quote the program's own
    // path, and "C:\" at the end of a quoted argument is a root, not an escape.
    const WiperArguments arguments = kestrune::wipe::ParseWiperArguments(::GetCommandLineA(), ProgramFileName());
    if (arguments.outcome == WiperArguments::Outcome::kUsage) {
        out.Line(kestrune::wipe::WiperUsage());
        return kExitDone;
    }
    if (arguments.outcome == WiperArguments::Outcome::kBad) {
        out.Error("kestrune: " + arguments.error);
        out.Error(kestrune::wipe::WiperUsage());
        return kExitBadArguments;
    }

    const bool files = arguments.job == WiperJob::kFiles;
    if (!arguments.quiet) {
        out.Line("Kestrune wiper 1.0.0.1");
        out.Line(std::string(files ? "Wiping files" : "Wiping free space") + ": " + std::to_string(arguments.rounds) +
                 (arguments.rounds == 1 ? " round" : " rounds") + " of zeros, ones and random data");
    }
    const bool ok = files ? kestrune::wiper::WipeFilesAt(arguments.path, arguments.rounds, out)
                          : kestrune::wiper::WipeFreeSpaceAt(arguments.path, arguments.rounds, out);
    if (!arguments.quiet || !ok) out.Line(ok ? "Done." : "The wipe did not finish.");
    return ok ? kExitDone : kExitFailed;
}
