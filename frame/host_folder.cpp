#include "frame/host_folder.h"

#include <windows.h>

#include "frame/fixed_text.h"
#include "frame/path_text.h"
#include "frame/process_state.h"

namespace kestrune::frame {
namespace {

std::string CurrentDirectory() {
    char buffer[kPathBufferSize] = {};
    const DWORD n = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    if (n == 0 || n >= sizeof buffer) return std::string();
    return std::string(buffer, n);
}

}  // namespace

std::string HostProgramFolder() {
    char moduleName[kPathBufferSize] = {};
    const DWORD n = ::GetModuleFileNameA(::GetModuleHandleA(nullptr), moduleName, sizeof moduleName);
    // A name that filled the whole buffer was cut: its last backslash would
    // name some other folder.
    if (n == 0 || n >= sizeof moduleName) return FolderOfModulePath("", CurrentDirectory());
    return FolderOfModulePath(std::string_view(moduleName, n), CurrentDirectory());
}

std::string HostFile(const char* name) { return HostProgramFolder() + (name != nullptr ? name : ""); }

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
