// Subcommands of the external wiper: shred (Kestrune) and wipe-free
// (SafeFree), both with a progress bar; Ctrl+C ends the wiper.
#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"

namespace {

using kestrune::host::Exit;

// The host's bound on a pass count, as for wipe; the wiper takes at least 1.
constexpr int kMinPasses = 1;
constexpr int kMaxPasses = 100;

kestrune::host::ProgressBar* g_bar = nullptr;
bool g_stopped = false;

unsigned char KESTRUNE_CALL ShowProgress(WipeProgress* progress) {
    if (g_bar != nullptr) g_bar->Update(progress->percent, progress->path);
    if (kestrune::host::StopRequested()) {
        g_stopped = true;
        return 1;
    }
    return 0;
}

using WiperCall = ResultCode(KESTRUNE_CALL*)(const char*, int, WipeProgressCallback);

struct WiperJob {
    const char* exportName;
    ResultCode startCode;     // the call's "kestrune.exe cannot be started"
    const char* storedKey;    // the default pass count in options.ini
    const char* setCommand;
    int (*stored)();
    bool wipesThePath;        // shred: the path must be gone afterwards
    const char* stoppedText;  // what a stop leaves
};

struct WiperArgs {
    std::string path;
    std::string passes;
    bool quiet = false;
};

void RunWiper(const WiperJob& job, WiperCall call, const WiperArgs& args) {
    int passes = 0;
    if (!kestrune::host::ChoosePasses(args.passes, job.stored(), job.storedKey, job.setCommand, kMinPasses, kMaxPasses,
                                      &passes)) {
        return;
    }
    if (!kestrune::host::PathExists(args.path)) {
        std::printf("%s does not exist\n", args.path.c_str());
        kestrune::host::SetExitStatus(Exit::kFailed);
        return;
    }
    std::printf("%s \"%s\" with %d %s of zeros, ones and random data in kestrune.exe; Ctrl+C stops\n", job.exportName,
                args.path.c_str(), passes, passes == 1 ? "round" : "rounds");
    std::fflush(stdout);
    kestrune::host::ProgressBar bar(args.quiet);
    g_bar = &bar;
    g_stopped = false;
    ResultCode result = 0;
    {
        kestrune::host::StopScope stoppable;
        result = call(args.path.c_str(), passes, &ShowProgress);
    }
    g_bar = nullptr;
    bar.Finish();
    kestrune::host::ReportResult(job.exportName, result);
    kestrune::host::ExplainWiperStart(result, job.startCode);
    if (g_stopped) {
        std::printf("stopped: kestrune.exe was ended; %s\n", job.stoppedText);
        kestrune::host::SetExitStatus(Exit::kStopped);
    } else if (result == 0 && job.wipesThePath && kestrune::host::PathExists(args.path)) {
        std::printf("%s is still there: the wiper did not wipe it\n", args.path.c_str());
        kestrune::host::SetExitStatus(Exit::kFailed);
    }
}

void AddWiperCommand(CLI::App& app, const char* name, const char* help, const char* pathHelp, const WiperJob& job,
                     WiperCall call) {
    auto args = std::make_shared<WiperArgs>();
    auto* command = app.add_subcommand(name, help);
    command->add_option("path", args->path, pathHelp)->required();
    command->add_option("-p,--passes", args->passes,
                        std::string("rounds of zeros, ones and random data, 1 to 100 (default: \"") + job.storedKey +
                            "\" in options.ini, 7)")
        ->type_name("N");
    command->add_flag("-q,--quiet", args->quiet, "no progress, only the result");
    command->callback([job, call, args] { RunWiper(job, call, *args); });
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddShredCommands) {
    AddWiperCommand(app, "shred", "Wipe a file, or a folder with everything below it, in kestrune.exe (Kestrune)",
                    "the file or folder",
                    {"Kestrune", KESTRUNE_KESTRUNE_START, "Wipe", "set-wipe", &GetOptionWipeNum, true,
                     "the file it was wiping may be partly overwritten, the files after it are untouched"},
                    &Kestrune);
    AddWiperCommand(app, "wipe-free",
                    "Wipe the free space of the volume that holds a drive or folder, in kestrune.exe (SafeFree)",
                    "a drive such as D:\\ or a folder on it",
                    {"SafeFree", KESTRUNE_SAFE_FREE_START, "Clean", "set-free", &GetOptionFreeNum, false,
                     "the free space is only partly overwritten"},
                    &SafeFree);
}
