#include "privatedisk/disk_files.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "privatedisk/private_folders.h"

namespace kestrune::privatedisk {
namespace {

std::optional<std::string> SpecialFolder(int csidl, BOOL create) {
    char buffer[MAX_PATH + 1] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, buffer, csidl, create)) return std::nullopt;
    buffer[MAX_PATH] = '\0';
    if (buffer[0] == '\0') return std::nullopt;
    return std::string(buffer);
}

}  // namespace

std::string ReadProfileText(const std::string& file, const char* section, const char* key, const char* defaultText,
                            unsigned capacity) {
    // Without a folder the platform would look for the bare name in the
    // Windows folder.
    if (file.empty()) return defaultText != nullptr ? defaultText : "";
    std::vector<char> buffer(capacity == 0 ? 1 : capacity, '\0');
    const DWORD n = ::GetPrivateProfileStringA(section, key, defaultText, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), file.c_str());
    return std::string(buffer.data(), n < buffer.size() ? n : buffer.size() - 1);
}

bool WriteProfileText(const std::string& file, const char* section, const char* key, const char* value) noexcept {
    if (file.empty()) return false;
    return ::WritePrivateProfileStringA(section, key, value, file.c_str()) != 0;
}

// Beside the host, as far as its folder can be spelled in the code page the
// private disk's texts use; "" otherwise.
std::string HostSiblingFile(const char* name) {
    const std::string folder = frame::HostProgramFolderText();
    return folder.empty() ? std::string() : folder + name;
}

std::string HostMountFile() { return HostSiblingFile(kMountFileName); }
std::string HostOptionsFile() { return HostSiblingFile(kOptionsFileName); }

std::optional<std::string> DocumentsFolder() {
    if (auto folder = SpecialFolder(CSIDL_PERSONAL, FALSE)) return folder;
    return SpecialFolder(CSIDL_PERSONAL, TRUE);
}

std::optional<std::string> RoamingAppDataFolder() { return SpecialFolder(CSIDL_APPDATA, TRUE); }

std::string CurrentDirectory() {
    char buffer[kPathBufferSize] = {};
    const DWORD n = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    if (n == 0 || n >= sizeof buffer) return std::string();
    return std::string(buffer, n);
}

std::string SystemFolder() {
    char buffer[256] = {};
    const UINT n = ::GetSystemDirectoryA(buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer) return std::string();
    return std::string(buffer, n);
}

std::string TemporaryFolder() {
    char buffer[kPathBufferSize] = {};
    const DWORD n = ::GetTempPathA(sizeof buffer, buffer);
    if (n == 0 || n >= sizeof buffer) return std::string();
    return std::string(buffer, n);
}

bool IsExistingFolder(const std::string& path) noexcept {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace kestrune::privatedisk
