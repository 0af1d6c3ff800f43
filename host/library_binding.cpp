// The host calls the exports as declared in kestrune.h (dllimport: through
// the pointers __imp__Name). Those pointers are defined here and filled
// from Kestrune.dll loaded by its full path, instead of by an import of the
// program: a missing Kestrune.dll or Cloakra.dll would otherwise stop the
// program before it could name the file, and the loader's search would take
// a Kestrune.dll from the current directory or PATH.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "host/host_commands.h"
#include "host/library_binding.h"

// The import address table of the host, one pointer per export of
// Kestrune.def (the list is made from it).
extern "C" {
#define KESTRUNE_EXPORT_NAME(name) void* _imp__##name = nullptr;
#include "kestrune_export_names.inc"
#undef KESTRUNE_EXPORT_NAME
}

namespace kestrune::host {
namespace {

struct Binding {
    const char* name;
    void** slot;
};

#define KESTRUNE_EXPORT_NAME(name) {#name, &_imp__##name},
const Binding kBindings[] = {
#include "kestrune_export_names.inc"
};
#undef KESTRUNE_EXPORT_NAME

HMODULE g_library = nullptr;

std::wstring OwnFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"";
        if (length < path.size()) break;
        path.resize(path.size() * 2);
    }
    std::wstring folder = path.data();
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string SystemMessage(DWORD error) {
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                     nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

bool BindLibrary(std::string* why) {
    if (g_library != nullptr) return true;
    const auto Missing = [why](const std::string& what) { *why = what; };
    const std::wstring folder = OwnFolder();
    if (folder.empty()) {
        Missing("the folder of this program cannot be found, so Kestrune.dll cannot be loaded from it");
        return false;
    }
    const std::wstring library = folder + L"Kestrune.dll";
    const std::wstring hider = folder + L"Cloakra.dll";
    // Nothing of the current directory: neither for the library nor for
    // what it imports (a Cloakra.dll there would stand in for the missing
    // one beside it).
    ::SetDllDirectoryW(L"");
    if (!Exists(library)) {
        Missing("Kestrune.dll is missing beside this program (" + AnsiOf(library) + ")");
        return false;
    }
    if (!Exists(hider)) {
        Missing("Kestrune.dll cannot be loaded: Cloakra.dll is missing beside it (" + AnsiOf(hider) + ")");
        return false;
    }
    // Its own imports are looked for in its folder first.
    kestrune::UniqueModule loaded(::LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!loaded) {
        const DWORD error = ::GetLastError();
        Missing(AnsiOf(library) + " cannot be loaded: Win32 error " + std::to_string(error) + " " +
                SystemMessage(error));
        return false;
    }
    for (const Binding& binding : kBindings) {
        *binding.slot = reinterpret_cast<void*>(::GetProcAddress(loaded.get(), binding.name));
        if (*binding.slot == nullptr) {
            Missing(AnsiOf(library) + " is not the library this program was built for: it lacks the export " +
                    binding.name);
            return false;
        }
    }
    // Loaded for the rest of the process.
    g_library = loaded.release();
    return true;
}

std::string LibraryVersion() {
    if (g_library == nullptr) return "not loaded";
    wchar_t path[MAX_PATH] = {};
    if (::GetModuleFileNameW(g_library, path, MAX_PATH) == 0) return "not loaded";
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (size == 0 || !::GetFileVersionInfoW(path, 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr) {
        return "without version information (" + AnsiOf(path) + ")";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{HIWORD(fixed->dwFileVersionMS)},
                  unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                  unsigned{LOWORD(fixed->dwFileVersionLS)});
    return std::string(text) + " (" + AnsiOf(path) + ")";
}

}  // namespace kestrune::host
