// Subcommands of secure deletion: the in-process wipe with a live progress
// bar, and the wipe pass counts kept beside the host.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"

namespace {

using kestrune::host::ProgressBar;

// The host's bound on a pass count: more rounds than this could not finish
// in any reasonable time.
constexpr int kMaxPasses = 100;

// What the progress callback (which gets no context) keeps for the summary.
struct WipeRun {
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

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Wipe(const std::string& path, int passes) {
    if (passes < 0 || passes > kMaxPasses) {
        std::printf("pass count %d is out of range (0 to %d); set it with --passes or 'options set-wipe'\n", passes,
                    kMaxPasses);
        kestrune::host::SetExitStatus(2);
        return;
    }
    const bool pattern = NamesAPattern(path);
    if (!pattern && !Exists(path)) {
        std::printf("%s does not exist\n", path.c_str());
        kestrune::host::SetExitStatus(1);
        return;
    }
    std::printf("Wiping %s with %d round%s (%d writes of every byte); Ctrl+C stops\n", path.c_str(), passes,
                passes == 1 ? "" : "s", 3 * passes);
    std::fflush(stdout);

    WipeRun run;
    g_run = &run;
    kestrune::host::InstallStopHandler();
    const ULONGLONG start = ::GetTickCount64();
    const ResultCode result = Kestrune2(path.c_str(), passes, &ShowProgress);
    const double seconds = static_cast<double>(::GetTickCount64() - start) / 1000.0;
    run.bar.Finish();
    g_run = nullptr;

    std::printf("Kestrune2: %u; %u file%s reported progress (%u blocks) in %.1f s\n", result, run.files,
                run.files == 1 ? "" : "s", run.reports, seconds);
    if (run.stopped) {
        std::printf("stopped: the file in progress and everything after it are still in place\n");
        kestrune::host::SetExitStatus(1);
    } else if (!pattern && Exists(path)) {
        std::printf("%s is still there (see the trace log for what could not be wiped)\n", path.c_str());
        kestrune::host::SetExitStatus(1);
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
    auto path = std::make_shared<std::string>();
    auto passes = std::make_shared<int>(-1);
    auto* wipe = app.add_subcommand("wipe", "Wipe a file, a folder or files by pattern (folder\\*.tmp) in this process");
    wipe->add_option("path", *path, "file, folder, folder\\*.*, folder\\*.tmp or *.tmp")->required();
    wipe->add_option("-p,--passes", *passes, "rounds of zeros, ones and random data (default: options get-wipe)")
        ->check(CLI::Range(0, kMaxPasses));
    wipe->callback([path, passes] { Wipe(*path, *passes >= 0 ? *passes : GetOptionWipeNum()); });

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
