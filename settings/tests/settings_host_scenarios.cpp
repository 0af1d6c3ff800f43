// Scenarios of kt_host.exe for the account and start-up settings: the
// exports as a product host calls them, through the import library.
#include <cstdio>
#include <cstring>
#include <string>

#include "kestrune.h"
#include "tests/support/scenario.h"

KT_SCENARIO(InstallScheduleStartup) {
    std::printf("%d", InstallScheduleStartup());
    return 0;
}

// args: user, password, e-mail. Prints what comes back; 0 when all of it is
// what was stored.
KT_SCENARIO(AccountRoundTrip) {
    if (args.size() != 3) return 2;
    if (SetUserPw(args[0].c_str(), args[1].c_str()) != 0 || SetUserEmail(args[2].c_str()) != 0) return 3;
    char user[KESTRUNE_PATH_SIZE] = {};
    char password[KESTRUNE_PATH_SIZE] = {};
    char email[KESTRUNE_PATH_SIZE] = {};
    if (GetUserPw(user, password) != 0 || GetUserEmail(email) != 0) return 4;
    std::printf("%s|%s|%s|%s|%s", user, password, email, GetUser(), GetPw());
    const bool same = args[0] == user && args[1] == password && args[2] == email && args[0] == GetUser() &&
                      args[1] == GetPw();
    if (DeleteUserPw() != 0 || GetUserEmail(email) != 0x0E38A002u || GetPw()[0] != '\0') return 5;
    return same ? 0 : 1;
}
