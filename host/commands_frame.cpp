// Subcommands of the library frame: version, system check, trace switch,
// result codes.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "tools/result_catalog.h"
#include "host/host_commands.h"
#include "host/host_text.h"

namespace {

constexpr char kTraceKey[] = "SOFTWARE\\MORVANTE\\Debug";

void ShowVersion() {
    char path[MAX_PATH] = {};
    HMODULE library = ::GetModuleHandleA("Kestrune.dll");
    if (library == nullptr || ::GetModuleFileNameA(library, path, sizeof path) == 0) {
        std::printf("Kestrune.dll is not loaded\n");
        kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
        return;
    }
    std::printf("Library: %s\n", path);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> data(size);
    if (size == 0 || !::GetFileVersionInfoA(path, 0, size, data.data())) {
        std::printf("no version information\n");
        kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (::VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
        std::printf("Version: %u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
    }
    for (const char* name :
         {"FileDescription", "FileVersion", "InternalName", "OriginalFilename", "ProductName", "ProductVersion"}) {
        const std::string query = std::string("\\StringFileInfo\\080404b0\\") + name;
        char* text = nullptr;
        if (::VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) && text) {
            std::printf("%-17s %s\n", name, text);
        }
    }
}

void SetTraceSwitch(const std::string& state) {
    if (state == "status") {
        DWORD value = 0;
        DWORD size = sizeof value;
        const LONG status = ::RegGetValueA(HKEY_LOCAL_MACHINE, kTraceKey, "wind", RRF_RT_ANY, nullptr, &value, &size);
        std::printf("trace log to the desktop's qdm.log: %s\n", status == ERROR_SUCCESS && value != 0 ? "on" : "off");
        return;
    }
    kestrune::UniqueKey key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kTraceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS) {
        std::printf("cannot open HKLM\\%s\n", kTraceKey);
        kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
        return;
    }
    const DWORD value = state == "on" ? 1 : 0;
    const LONG status =
        ::RegSetValueExA(key.get(), "wind", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (status != ERROR_SUCCESS) kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
    std::printf("trace log switched %s (a running host keeps logging once it started)\n", value ? "on" : "off");
}

// A code of the table is explained; a number outside it is unknown; any
// other text is no code at all.
void ExplainCode(const std::string& text) {
    const auto value = kestrune::host::ParseResultCodeText(text);
    if (!value) {
        std::printf("\"%s\" is not a result code: give a number such as 0x0E7DA002 (hexadecimal after 0x, or "
                    "decimal)\n",
                    text.c_str());
        kestrune::host::SetExitStatus(kestrune::host::Exit::kUsage);
        return;
    }
    const auto code = static_cast<kestrune::ResultCode>(*value);
    if (code != kestrune::kSuccess && kestrune::FindResult(code) == nullptr) {
        std::printf("0x%08X: unknown code, not one of Kestrune.dll's (\"kestrune-host codes\" lists them)\n",
                    static_cast<unsigned>(code));
        kestrune::host::SetExitStatus(kestrune::host::Exit::kFailed);
        return;
    }
    std::printf("%s\n", kestrune::DescribeResult(code).c_str());
}

}  // namespace

KESTRUNE_HOST_COMMANDS(AddFrameCommands) {
    app.add_subcommand("version", "Show the version information of Kestrune.dll")->callback(ShowVersion);

    app.add_subcommand("vista", "Ask IsVistaOrLater (0 on Vista and later)")->callback([] {
        const int answer = IsVistaOrLater();
        std::printf("IsVistaOrLater: %d (%s)\n", answer, answer == 0 ? "Windows Vista or later" : "an older Windows");
    });

    auto state = std::make_shared<std::string>();
    auto* trace = app.add_subcommand("trace", "Switch the trace log (qdm.log on the desktop) on or off");
    trace->add_option("state", *state, "on, off or status")->required()->check(CLI::IsMember({"on", "off", "status"}));
    trace->callback([state] { SetTraceSwitch(*state); });

    auto code = std::make_shared<std::string>();
    auto* codes = app.add_subcommand("codes", "List the library's result codes, or explain one");
    codes->add_option("code", *code, "a result code such as 0x0E7DA002 (or decimal)");
    codes->callback([codes, code] {
        if (codes->count("code") > 0) {
            ExplainCode(*code);
            return;
        }
        std::size_t count = 0;
        const kestrune::ResultInfo* catalog = kestrune::ResultCatalog(&count);
        for (std::size_t i = 0; i < count; ++i) {
            std::printf("0x%08X  %-30s %s\n", static_cast<unsigned>(catalog[i].code), catalog[i].exportName,
                        catalog[i].meaning);
        }
    });
}
