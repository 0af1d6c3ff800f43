#include "privatedisk/disk_files.h"

#include <windows.h>
#include <shlobj.h>

#include "frame/file_actions.h"
#include "frame/fixed_text.h"
#include "frame/host_folder.h"
#include "frame/host_text.h"
#include "frame/profile_file.h"
#include "frame/system_folders.h"
#include "frame/wide_path.h"
#include "privatedisk/private_folders.h"

namespace kestrune::privatedisk {
namespace {

// What the private disk hands on as ANSI text: the folder spelled exactly in
// the code page, never a best-fit spelling of another one.
std::string Spelled(const std::wstring& folder) {
    std::string text;
    return frame::ExactHostText(folder, &text) ? text : std::string();
}

std::wstring Beside(const std::wstring& folder, const wchar_t* name) {
    return folder.empty() ? std::wstring() : JoinName(folder, name);
}

}  // namespace

std::wstring WideName(const char* name) {
    std::wstring wide;
    for (const char* c = name; c != nullptr && *c != '\0'; ++c) wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

bool IsFullFile(const std::wstring& file) {
    if (file.size() >= 3 && file[1] == L':' && file[2] == L'\\') return true;
    return file.size() >= 3 && file[0] == L'\\' && file[1] == L'\\';  // a share, or the extended form
}

std::wstring ReadProfileValue(const std::wstring& file, const char* section, const char* key,
                              const char* defaultText, unsigned capacity) {
    if (!IsFullFile(file)) return WideName(defaultText);
    return frame::ReadProfileText(file, WideName(section).c_str(), WideName(key).c_str(), WideName(defaultText).c_str(),
                                  capacity == 0 ? 1 : capacity);
}

std::string ReadProfileText(const std::wstring& file, const char* section, const char* key, const char* defaultText,
                            unsigned capacity) {
    std::string text = frame::HostTextOf(ReadProfileValue(file, section, key, defaultText, capacity));
    // At most capacity - 1 bytes, as a buffer of that size would hold.
    if (capacity != 0 && text.size() > capacity - 1) text.resize(capacity - 1);
    return text;
}

bool WriteProfileText(const std::wstring& file, const char* section, const char* key, const char* value) noexcept {
    try {
        if (!IsFullFile(file)) return false;
        if (value == nullptr) return frame::RemoveProfileKey(file, WideName(section).c_str(), WideName(key).c_str());
        std::wstring wide;
        if (!frame::WideFromHost(value, &wide)) return false;
        return frame::WriteProfileText(file, WideName(section).c_str(), WideName(key).c_str(), wide);
    } catch (...) {
        return false;
    }
}

std::wstring HostMountFile() { return frame::HostFile(WideName(kMountFileName).c_str()); }
std::wstring HostOptionsFile() { return frame::HostFile(WideName(kOptionsFileName).c_str()); }

std::wstring CurrentDirectoryFile(const char* name) { return Beside(frame::CurrentFolder(), WideName(name).c_str()); }

std::optional<std::string> DocumentsFolder() {
    for (const bool create : {false, true}) {
        std::wstring folder;
        if (!frame::SpecialFolder(CSIDL_PERSONAL, &folder, create)) continue;
        std::string text = Spelled(folder);
        if (text.empty() || text.size() > kMaxPathLength) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

std::optional<std::wstring> RoamingAppDataFolder() {
    std::wstring folder;
    if (!frame::SpecialFolder(CSIDL_APPDATA, &folder, true)) return std::nullopt;
    return folder;
}

// Each in the buffer size the private disk's texts have.
std::string Fitting(std::string text, std::size_t capacity) { return text.size() < capacity ? text : std::string(); }

std::string CurrentDirectory() { return Fitting(Spelled(frame::CurrentFolder()), kPathBufferSize); }

std::string SystemFolder() { return Fitting(Spelled(frame::SystemFolder()), 256); }

bool IsExistingFolder(const std::string& path) noexcept {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool OwnFileOrNothingAt(const std::wstring& folder, const std::wstring& name) noexcept {
    try {
        const std::wstring held = frame::FullPathOf(folder);
        if (held.empty()) return false;
        if (frame::IsOwnFileAt(held, name)) return true;
        (void)frame::DeleteNamedFile(held, name);
        return !frame::PathExists(JoinName(held, name));
    } catch (...) {
        return false;
    }
}

}  // namespace kestrune::privatedisk
