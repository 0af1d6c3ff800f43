#include "privatedisk/disk_files.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/profile_file.h"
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

namespace {

// The private disk's texts are the host's code page; the profile files are
// read and written in wide form by the frame.
std::wstring WideText(const char* text) {
    std::wstring wide;
    if (text == nullptr || !frame::WideFromHost(text, &wide)) return std::wstring();
    return wide;
}

}  // namespace

std::string ReadProfileText(const std::string& file, const char* section, const char* key, const char* defaultText,
                            unsigned capacity) {
    const std::wstring value = frame::ReadProfileText(WideText(file.c_str()), WideText(section).c_str(),
                                                      WideText(key).c_str(), WideText(defaultText).c_str(),
                                                      capacity == 0 ? 1 : capacity);
    std::string text = frame::HostTextOf(value);
    // At most capacity - 1 bytes, as a buffer of that size would hold.
    if (capacity != 0 && text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
}

bool WriteProfileText(const std::string& file, const char* section, const char* key, const char* value) noexcept {
    try {
        const std::wstring path = WideText(file.c_str());
        if (value == nullptr) return frame::RemoveProfileKey(path, WideText(section).c_str(), WideText(key).c_str());
        std::wstring wide;
        if (!frame::WideFromHost(value, &wide)) return false;
        return frame::WriteProfileText(path, WideText(section).c_str(), WideText(key).c_str(), wide);
    } catch (...) {
        return false;
    }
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
