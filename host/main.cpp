// kestrune-host: drives Kestrune.dll, loaded from this program's own folder
// as the product's host loads it.
#include <cstdio>

#include "host/host_commands.h"

int main(int argc, char** argv) {
    CLI::App app{"kestrune-host: shred files and free space, clear traces, keep a private disk"};
    app.require_subcommand(1);
    kestrune::host::AddRegisteredCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    std::fflush(stdout);
    return kestrune::host::ExitStatus();
}
