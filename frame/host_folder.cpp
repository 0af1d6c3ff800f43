#include "frame/host_folder.h"

#include <windows.h>

#include <vector>

#include "frame/host_text.h"
#include "frame/process_state.h"

namespace kestrune::frame {

namespace {

// The folder of a loaded module's file, ending in a backslash. Module names
// may be longer than 260 characters: the buffer grows until the whole name
// fits.
std::wstring FolderOfModule(HMODULE module) {
    std::vector<wchar_t> name(MAX_PATH + 1);
    for (std::size_t size = name.size(); size <= 32768 + 1; size *= 2) {
        name.resize(size);
        const DWORD n = ::GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return std::wstring();
        if (n < name.size()) {
            const std::wstring path(name.data(), n);
            const auto slash = path.find_last_of(L'\\');
            if (slash == std::wstring::npos) return std::wstring();
            return path.substr(0, slash + 1);
        }
    }
    return std::wstring();
}

}  // namespace

std::wstring HostProgramFolder() { return FolderOfModule(::GetModuleHandleW(nullptr)); }

std::wstring LibraryFolder() {
    HMODULE self = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&LibraryFolder), &self)) {
        return std::wstring();
    }
    return FolderOfModule(self);
}

std::wstring HostFile(const wchar_t* name) {
    const std::wstring folder = HostProgramFolder();
    if (folder.empty()) return std::wstring();
    return folder + (name != nullptr ? name : L"");
}

std::string HostProgramFolderText() {
    const std::wstring folder = HostProgramFolder();
    if (folder.empty()) return std::string();
    std::string text;
    return ExactHostText(folder, &text) ? text : std::string();
}

int IsNt6OrLater() noexcept {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;  // 148
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6 ? 1 : 0;
}

int RunsUnderWow64() noexcept {
    const IsWow64ProcessFn query = Wow64Query();
    if (query == nullptr) return 0;
    BOOL wow64 = FALSE;
    if (!query(::GetCurrentProcess(), &wow64)) return 0;
    return wow64 ? 1 : 0;
}

}  // namespace kestrune::frame
