// Subcommands of the external wiper: shred (Kestrune) and wipe-free
// (SafeFree), both with a progress bar; Ctrl+C ends the wiper.
#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"

namespace {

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

void RunWiper(const char* exportName, WiperCall call, const std::string& path, int passes) {
    std::printf("%s \"%s\" with %d %s of zeros, ones and random data in kestrune.exe\n", exportName, path.c_str(),
                passes, passes == 1 ? "round" : "rounds");
    std::fflush(stdout);
    kestrune::host::InstallStopHandler();
    kestrune::host::ProgressBar bar;
    g_bar = &bar;
    const ResultCode result = call(path.c_str(), passes, &ShowProgress);
    g_bar = nullptr;
    bar.Finish();
    if (g_stopped) std::printf("stopped: the wiper was ended\n");
    kestrune::host::ReportResult(exportName, result);
}

struct WiperOptions {
    std::string path;
    int passes = 0;
};

}  // namespace

KESTRUNE_HOST_COMMANDS(AddShredCommands) {
    auto shredOptions = std::make_shared<WiperOptions>();
    auto* shred = app.add_subcommand("shred", "Wipe a file, or a folder with everything below it, in kestrune.exe (Kestrune)");
    shred->add_option("path", shredOptions->path, "the file or folder")->required();
    shred->add_option("--passes", shredOptions->passes,
                      "rounds of zeros, ones and random data (default: \"Wipe\" in options.ini, 7)");
    shred->callback([shredOptions] {
        const int passes = shredOptions->passes != 0 ? shredOptions->passes : GetOptionWipeNum();
        RunWiper("Kestrune", &Kestrune, shredOptions->path, passes);
    });

    auto freeOptions = std::make_shared<WiperOptions>();
    auto* wipeFree = app.add_subcommand(
        "wipe-free", "Wipe the free space of the volume that holds a drive or folder, in kestrune.exe (SafeFree)");
    wipeFree->add_option("path", freeOptions->path, "a drive such as D:\\ or a folder on it")->required();
    wipeFree->add_option("--passes", freeOptions->passes,
                         "rounds of zeros, ones and random data (default: \"Clean\" in options.ini, 7)");
    wipeFree->callback([freeOptions] {
        const int passes = freeOptions->passes != 0 ? freeOptions->passes : GetOptionFreeNum();
        RunWiper("SafeFree", &SafeFree, freeOptions->path, passes);
    });
}
