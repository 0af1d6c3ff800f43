// Subcommands of the application traces: the applications that the
// definition files in "Plug-Ins" describe, and the erasing of one of them.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/host_commands.h"

namespace {

int g_listed = 0;

int KESTRUNE_CALL PrintApplication(AppInfo info) {
    std::printf("  %-24s version %-5d %s\n", info.name, info.version, info.description);
    ++g_listed;
    return 0;
}

std::string DefinitionFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1) + "Plug-Ins";
}

std::string SystemMessage(unsigned code) {
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                     nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

// The library keeps what it scanned only for this process: erasing needs a
// scan first.
bool Scan(AppInfoCallback callback) {
    const unsigned status = ScanAppInfo(callback);
    if (status == 0) return true;
    std::printf("ScanAppInfo: Win32 error %u (%s) reading %s\n", status, SystemMessage(status).c_str(),
                DefinitionFolder().c_str());
    kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
    return false;
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddAppsCommands) {
    auto* apps = app.add_subcommand("apps", "Application traces named by the definition files in \"Plug-Ins\"");
    apps->require_subcommand(1);

    apps->add_subcommand("list", "List the applications described in \"Plug-Ins\" beside this program")
        ->callback([] {
            std::printf("Definitions in %s:\n", DefinitionFolder().c_str());
            g_listed = 0;
            if (!Scan(&PrintApplication)) return;
            std::printf("ScanAppInfo: 0, %d application%s\n", g_listed, g_listed == 1 ? "" : "s");
        });

    auto name = std::make_shared<std::string>();
    auto* erase = apps->add_subcommand(
        "erase", "Erase the registry keys, files and folder contents that one listed application's definition names");
    erase->add_option("name", *name, "the application's name as \"apps list\" shows it (any letter case)")
        ->required();
    erase->callback([name] {
        Scan(nullptr);
        kestrune::host::ReportResult("EraseAppInfo", EraseAppInfo(name->c_str()));
    });
}
