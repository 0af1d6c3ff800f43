// Subcommands of secure deletion: the in-process wipe with a live progress
// bar, and the wipe pass counts kept beside the host.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"
#include "tools/result_catalog.h"

namespace {

using kestrune::host::Exit;
using kestrune::host::ProgressBar;

// The host's bound on a pass count: more rounds than this could not finish
// in any reasonable time.
constexpr int kMaxPasses = 100;

// What the progress callback (which gets no context) keeps for the summary.
struct WipeRun {
    explicit WipeRun(bool quiet) : bar(quiet) {}
    ProgressBar bar;
    std::string currentPath;
    unsigned files = 0;
    unsigned reports = 0;
    bool stopped = false;
};
WipeRun* g_run = nullptr;

unsigned char KESTRUNE_CALL ShowProgress(WipeProgress* progress) {
    WipeRun& run = *g_run;
    if (run.currentPath != progress->path) {
        run.bar.Finish();  // the previous file's bar stays on its own line
        run.currentPath = progress->path;
        ++run.files;
    }
    ++run.reports;
    run.bar.Update(progress->percent, run.currentPath);
    if (kestrune::host::StopRequested()) {
        run.stopped = true;
        return 1;  // the library ends the whole run at once
    }
    return 0;
}

bool NamesAPattern(const std::string& path) { return path.find('*') != std::string::npos; }

struct WipeArgs {
    std::string path;
    std::string passes;
    bool quiet = false;
};

void Wipe(const WipeArgs& args) {
    int passes = 0;
    if (!kestrune::host::ChoosePasses(args.passes, GetOptionWipeNum(), "Wipe", "set-wipe", 0, kMaxPasses, &passes)) {
        return;
    }
    const std::string& path = args.path;
    const bool pattern = NamesAPattern(path);
    if (!pattern && !kestrune::host::PathExists(path)) {
        std::printf("%s does not exist\n", path.c_str());
        kestrune::host::SetExitStatus(Exit::kFailed);
        return;
    }
    std::printf("Wiping %s with %d round%s (%d writes of every byte); Ctrl+C stops\n", path.c_str(), passes,
                passes == 1 ? "" : "s", 3 * passes);
    std::fflush(stdout);

    WipeRun run(args.quiet);
    g_run = &run;
    ResultCode result = 0;
    ULONGLONG milliseconds = 0;
    {
        kestrune::host::StopScope stoppable;
        const ULONGLONG start = ::GetTickCount64();
        result = Kestrune2(path.c_str(), passes, &ShowProgress);
        milliseconds = ::GetTickCount64() - start;
    }
    run.bar.Finish();
    g_run = nullptr;

    std::printf("Kestrune2: %s; %u file%s reported progress (%u blocks) in %.1f s\n",
                result == 0 ? "0" : kestrune::DescribeResult(result).c_str(), run.files, run.files == 1 ? "" : "s",
                run.reports, static_cast<double>(milliseconds) / 1000.0);
    if (result != 0) kestrune::host::SetExitStatus(Exit::kFailed);
    if (run.stopped) {
        std::printf("stopped: %s is partly overwritten and keeps its name and size; the files after it are "
                    "untouched\n",
                    run.currentPath.c_str());
        kestrune::host::SetExitStatus(Exit::kStopped);
    } else if (!pattern && kestrune::host::PathExists(path)) {
        std::printf("%s is still there (see the trace log for what could not be wiped)\n", path.c_str());
        kestrune::host::SetExitStatus(Exit::kFailed);
    } else if (!pattern) {
        std::printf("%s is gone\n", path.c_str());
    }
}

void AddCountCommand(CLI::App& options, const char* name, const char* help, ResultCode (*set)(int),
                     const char* exportName) {
    auto count = std::make_shared<int>(0);
    auto* command = options.add_subcommand(name, help);
    command->add_option("count", *count, "the pass count, stored as it is")->required();
    command->callback([count, set, exportName] { kestrune::host::ReportResult(exportName, set(*count)); });
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddWipeCommands) {
    auto args = std::make_shared<WipeArgs>();
    auto* wipe = app.add_subcommand("wipe", "Wipe a file, a folder or files by pattern (folder\\*.tmp) in this process");
    wipe->add_option("path", args->path, "file, folder, folder\\*.*, folder\\*.tmp or *.tmp")->required();
    wipe->add_option("-p,--passes", args->passes,
                     "rounds of zeros, ones and random data, 0 to 100 (0: renamed and deleted without overwriting; "
                     "default: options get-wipe)")
        ->type_name("N");
    wipe->add_flag("-q,--quiet", args->quiet, "no progress, only the summary");
    wipe->callback([args] { Wipe(*args); });

    auto* options = app.add_subcommand("options", "The wipe pass counts in options.ini beside the host");
    options->require_subcommand(1);
    options->add_subcommand("get-wipe", "GetOptionWipeNum: passes for wiping files")->callback([] {
        std::printf("GetOptionWipeNum: %d\n", GetOptionWipeNum());
    });
    options->add_subcommand("get-free", "GetOptionFreeNum: passes for wiping free space")->callback([] {
        std::printf("GetOptionFreeNum: %d\n", GetOptionFreeNum());
    });
    AddCountCommand(*options, "set-wipe", "SetOptionWipeNum: store the passes for wiping files", &SetOptionWipeNum,
                    "SetOptionWipeNum");
    AddCountCommand(*options, "set-free", "SetOptionFreeNum: store the passes for wiping free space",
                    &SetOptionFreeNum, "SetOptionFreeNum");
}
