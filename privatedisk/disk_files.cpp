#include "privatedisk/disk_files.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/profile_file.h"
#include "frame/system_folders.h"
#include "privatedisk/private_folders.h"

namespace kestrune::privatedisk {
namespace {

// The private disk hands its folders on as ANSI text (command lines, its
// records): a folder the code page cannot spell exactly is not found.
std::string Spelled(const std::wstring& folder) {
    std::string text;
    return frame::ExactHostText(folder, &text) ? text : std::string();
}

std::optional<std::string> SpecialFolder(int csidl, bool create) {
    std::wstring folder;
    if (!frame::SpecialFolder(csidl, &folder, create)) return std::nullopt;
    std::string text = Spelled(folder);
    if (text.empty() || text.size() > kMaxPathLength) return std::nullopt;
    return text;
}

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
    if (auto folder = SpecialFolder(CSIDL_PERSONAL, false)) return folder;
    return SpecialFolder(CSIDL_PERSONAL, true);
}

std::optional<std::string> RoamingAppDataFolder() { return SpecialFolder(CSIDL_APPDATA, true); }

// Each in the buffer size the private disk's texts have.
std::string Fitting(std::string text, std::size_t capacity) { return text.size() < capacity ? text : std::string(); }

std::string CurrentDirectory() { return Fitting(Spelled(frame::CurrentFolder()), kPathBufferSize); }

std::string SystemFolder() { return Fitting(Spelled(frame::SystemFolder()), 256); }

std::string TemporaryFolder() { return Fitting(Spelled(frame::SystemTempPath()), kPathBufferSize); }

bool IsExistingFolder(const std::string& path) noexcept {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace kestrune::privatedisk
