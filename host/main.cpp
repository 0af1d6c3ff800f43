// kestrune-host: drives Kestrune.dll, loaded from this program's own folder
// as the product's host loads it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host_commands.h"
#include "host/host_text.h"
#include "host/library_binding.h"

#ifndef KESTRUNE_HOST_VERSION
#define KESTRUNE_HOST_VERSION "unknown"
#endif

namespace {

using kestrune::host::Exit;

CLI::App* FindSubcommand(CLI::App& level, const std::string& word) {
    for (CLI::App* sub : level.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->check_name(word)) return sub;
    }
    return nullptr;
}

// Where the command words of argv lead: the deepest subcommand they name,
// its words ("kestrune-host disk mount"), and the first word that should
// have named a subcommand of it and names none (CLI11 itself would only say
// that a subcommand is required).
struct CommandPath {
    CLI::App* app = nullptr;
    std::string words = "kestrune-host";
    std::string unknown;
};

CommandPath Follow(CLI::App& app, const std::vector<std::string>& words) {
    CommandPath path;
    path.app = &app;
    for (const std::string& word : words) {
        if (word.empty() || word[0] == '-' || word == "/?") break;
        CLI::App* sub = FindSubcommand(*path.app, word);
        if (sub == nullptr) {
            if (path.app->get_require_subcommand_min() > 0) path.unknown = word;
            break;
        }
        path.app = sub;
        path.words += " " + word;
    }
    return path;
}

int UnknownCommand(const CommandPath& path) {
    std::fprintf(stderr, "%s: unknown command \"%s\" (\"%s --help\" lists the commands)\n", path.words.c_str(),
                 path.unknown.c_str(), path.words.c_str());
    return static_cast<int>(Exit::kUsage);
}

int ShowHelp(CLI::App& app, const std::vector<std::string>& words) {
    const CommandPath path = Follow(app, words);
    if (!path.unknown.empty()) return UnknownCommand(path);
    const std::string parent = path.words.substr(0, path.words.rfind(' '));
    std::fputs((path.app == &app ? app.help() : path.app->help(parent)).c_str(), stdout);
    return static_cast<int>(Exit::kDone);
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: the commands take the addresses of exports as they are
    // registered. Only help and the version can do without the library.
    std::string whyNotBound;
    const bool bound = kestrune::host::BindLibrary(&whyNotBound);

    CLI::App app{"kestrune-host: shred files and free space, clear traces, keep a private disk"};
    app.name("kestrune-host");
    app.require_subcommand(1);
    app.footer(kestrune::host::kExitCodesHelp);
    app.set_version_flag("--version", [] {
        return std::string("kestrune-host ") + KESTRUNE_HOST_VERSION + "\nKestrune.dll " +
               kestrune::host::LibraryVersion();
    }, "Show the versions of this program and of Kestrune.dll");
    auto helpWords = std::make_shared<std::vector<std::string>>();
    app.add_subcommand("help", "Show this help, or a command's: help COMMAND [SUBCOMMAND]")
        ->add_option("command", *helpWords, "the command");
    kestrune::host::AddRegisteredCommands(app);

    const std::vector<std::string> words(argv + 1, argv + argc);
    // Windows' own way to ask for help, at any level: "wipe /?".
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "/?") return ShowHelp(app, std::vector<std::string>(words.begin(), words.begin() + i));
    }
    if (!words.empty() && words[0] == "help") return ShowHelp(app, {words.begin() + 1, words.end()});
    if (const CommandPath path = Follow(app, words); !path.unknown.empty()) return UnknownCommand(path);

    bool onlyHelp = words.empty();
    for (const std::string& word : words) {
        onlyHelp = onlyHelp || word == "-h" || word == "--help" || word == "--version";
    }
    if (!bound && !onlyHelp) {
        std::fprintf(stderr, "kestrune-host: %s\n", whyNotBound.c_str());
        return static_cast<int>(Exit::kMissingFile);
    }
    kestrune::host::InstallStopHandler();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : static_cast<int>(Exit::kUsage);
    }
    std::fflush(stdout);
    return kestrune::host::ExitStatus();
}
