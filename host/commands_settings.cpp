// Subcommands of the account and start-up settings: the stored user name,
// password and e-mail address, and the log-on start entry.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "host/host_commands.h"

namespace {

constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kStartupValue[] = "QF Schedule";

struct AccountArgs {
    std::string user;
    std::string password;
    std::string email;
    bool passwordFromInput = false;
    bool showPassword = false;
    bool libraryTexts = false;
};

void SetAccount(CLI::App* command, AccountArgs& args) {
    const bool hasUser = command->count("--user") > 0;
    const bool hasPassword = command->count("--password") > 0 || args.passwordFromInput;
    if (args.passwordFromInput) {
        std::getline(std::cin, args.password);
        if (!args.password.empty() && args.password.back() == '\r') args.password.pop_back();
    }
    if (hasUser || hasPassword) {
        // Without a password the library refuses, and says so.
        kestrune::host::ReportResult(
            "SetUserPw", SetUserPw(hasUser ? args.user.c_str() : nullptr, hasPassword ? args.password.c_str() : nullptr));
    }
    if (command->count("--email") > 0) kestrune::host::ReportResult("SetUserEmail", SetUserEmail(args.email.c_str()));
    ::SecureZeroMemory(args.password.data(), args.password.size());
}

void ShowAccount(const AccountArgs& args) {
    char user[KESTRUNE_PATH_SIZE] = {};
    char password[KESTRUNE_PATH_SIZE] = {};
    if (args.libraryTexts) {
        std::snprintf(user, sizeof user, "%s", GetUser());
        std::snprintf(password, sizeof password, "%s", GetPw());
    } else {
        const ResultCode code = GetUserPw(user, password);
        if (code != 0) kestrune::host::ReportResult("GetUserPw", code);
    }
    std::printf("user name:      %s\n", user[0] != '\0' ? user : "(none)");
    if (password[0] == '\0') {
        std::printf("password:       (none)\n");
    } else if (args.showPassword) {
        std::printf("password:       %s\n", password);
    } else {
        std::printf("password:       stored, not shown (--show-password prints it)\n");
    }
    ::SecureZeroMemory(password, sizeof password);

    char email[KESTRUNE_PATH_SIZE] = {};
    const ResultCode code = GetUserEmail(email);
    if (code == 0) {
        std::printf("e-mail address: %s\n", email);
    } else {
        // Nothing stored is an answer, not a failure of the command.
        std::printf("e-mail address: (none; GetUserEmail 0x%08X)\n", code);
    }
}

void ShowStartupEntry() {
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    const LONG status =
        ::RegGetValueA(HKEY_CURRENT_USER, kRunKey, kStartupValue, RRF_RT_REG_SZ, nullptr, data, &size);
    if (status == ERROR_SUCCESS) {
        std::printf("HKCU\\%s\\%s = %s\n", kRunKey, kStartupValue, data);
    } else {
        std::printf("HKCU\\%s\\%s: no entry (%ld)\n", kRunKey, kStartupValue, status);
    }
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddSettingsCommands) {
    auto args = std::make_shared<AccountArgs>();
    auto* account = app.add_subcommand("account", "The stored account: user name, password, e-mail address");
    account->require_subcommand(1);

    auto* set = account->add_subcommand("set", "Store the user name and password (SetUserPw), the e-mail address "
                                               "(SetUserEmail), or both");
    set->add_option("--user", args->user, "user name, stored with the password");
    auto* password = set->add_option("--password", args->password, "password (visible to other programs: "
                                                                    "--password-stdin keeps it off the command line)");
    set->add_flag("--password-stdin", args->passwordFromInput, "read the password from the first line of input")
        ->excludes(password);
    set->add_option("--email", args->email, "e-mail address");
    set->callback([set, args] {
        if (set->count("--user") + set->count("--password") + set->count("--email") == 0 && !args->passwordFromInput) {
            throw CLI::ValidationError("account set", "give --user with a password, a password, or --email");
        }
        SetAccount(set, *args);
    });

    auto* show = account->add_subcommand("show", "Show the stored user name and e-mail address; the password only "
                                                 "with --show-password");
    show->add_flag("--show-password", args->showPassword, "print the stored password too");
    show->add_flag("--library-texts", args->libraryTexts,
                   "read the name and password through GetUser and GetPw instead of GetUserPw");
    show->callback([args] { ShowAccount(*args); });

    account->add_subcommand("delete", "Delete the stored name, password, e-mail address and status (DeleteUserPw)")
        ->callback([] { kestrune::host::ReportResult("DeleteUserPw", DeleteUserPw()); });

    auto path = std::make_shared<std::string>();
    auto* startup = app.add_subcommand("startup", "The product's start at log-on");
    startup->require_subcommand(1);
    auto* install = startup->add_subcommand(
        "install", "Register QDM.exe beside this program (InstallScheduleStartup) or PATH (InstallScheduleStartup2) "
                   "to start at log-on");
    install->add_option("path", *path, "the program to start");
    install->callback([install, path] {
        if (install->count("path") == 0) {
            std::printf("InstallScheduleStartup: %d\n", InstallScheduleStartup());
        } else {
            const int result = InstallScheduleStartup2(path->c_str());
            if (result == 0) {
                std::printf("InstallScheduleStartup2: 0\n");
            } else {
                std::printf("InstallScheduleStartup2: %d (the path is empty, longer than 259 characters or holds a "
                            "double quote; nothing written)\n",
                            result);
                kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
            }
        }
        ShowStartupEntry();
    });
}
