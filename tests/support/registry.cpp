#include "tests/support/registry.h"

#include <vector>

#include "frame/win_handle.h"
#include "tests/support/files.h"

namespace kt {
namespace {

constexpr char kTestsRoot[] = "Software\\KestruneTests";
constexpr char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

TestRegistryKey::TestRegistryKey(const std::string& name)
    : path_(std::string(kTestsRoot) + "\\" + (name.empty() ? CurrentTestName() : name)) {
    DeleteKeyTree(HKEY_CURRENT_USER, path_);
    CreateKey(HKEY_CURRENT_USER, path_);
}

TestRegistryKey::~TestRegistryKey() { DeleteKeyTree(HKEY_CURRENT_USER, path_); }

bool CreateKey(HKEY root, const std::string& path) {
    kestrune::UniqueKey key;
    return ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr) ==
           ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const std::string& path) {
    kestrune::UniqueKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    return true;
}

void DeleteKeyTree(HKEY root, const std::string& path) {
    if (path.empty()) return;
    ::RegDeleteTreeA(root, path.c_str());
    ::RegDeleteKeyA(root, path.c_str());
}

bool SetString(HKEY root, const std::string& path, const std::string& name, const std::string& value, DWORD type) {
    return ::RegSetKeyValueA(root, path.c_str(), name.c_str(), type, value.c_str(),
                             static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
    return ::RegSetKeyValueA(root, path.c_str(), name.c_str(), REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

bool SetBinary(HKEY root, const std::string& path, const std::string& name, const std::string& bytes) {
    return ::RegSetKeyValueA(root, path.c_str(), name.c_str(), REG_BINARY, bytes.data(),
                             static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

std::optional<std::string> GetRaw(HKEY root, const std::string& path, const std::string& name, DWORD* type) {
    kestrune::UniqueKey owned;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, owned.put()) != ERROR_SUCCESS) return std::nullopt;
    const HKEY key = owned.get();
    DWORD size = 0;
    DWORD valueType = 0;
    std::optional<std::string> result;
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &valueType, nullptr, &size) == ERROR_SUCCESS) {
        std::string bytes(size, '\0');
        if (::RegQueryValueExA(key, name.c_str(), nullptr, &valueType, reinterpret_cast<BYTE*>(bytes.data()),
                               &size) == ERROR_SUCCESS) {
            bytes.resize(size);
            result = bytes;
            if (type != nullptr) *type = valueType;
        }
    }
    return result;
}

std::optional<std::string> GetString(HKEY root, const std::string& path, const std::string& name) {
    auto raw = GetRaw(root, path, name);
    if (!raw) return raw;
    while (!raw->empty() && raw->back() == '\0') raw->pop_back();
    return raw;
}

std::optional<DWORD> GetDword(HKEY root, const std::string& path, const std::string& name) {
    const auto raw = GetRaw(root, path, name);
    if (!raw || raw->size() != sizeof(DWORD)) return std::nullopt;
    DWORD value = 0;
    raw->copy(reinterpret_cast<char*>(&value), sizeof value);
    return value;
}

bool DeleteValue(HKEY root, const std::string& path, const std::string& name) {
    return ::RegDeleteKeyValueA(root, path.c_str(), name.c_str()) == ERROR_SUCCESS;
}

RegistryValueGuard::RegistryValueGuard(HKEY root, std::string path, std::string name)
    : root_(root), path_(std::move(path)), name_(std::move(name)), keyExisted_(KeyExists(root_, path_)) {
    bytes_ = GetRaw(root_, path_, name_, &type_);
}

RegistryValueGuard::~RegistryValueGuard() {
    if (bytes_) {
        CreateKey(root_, path_);
        ::RegSetKeyValueA(root_, path_.c_str(), name_.c_str(), type_, bytes_->data(),
                          static_cast<DWORD>(bytes_->size()));
    } else if (keyExisted_) {
        DeleteValue(root_, path_, name_);
    } else {
        DeleteKeyTree(root_, path_);
    }
}

ShellFolderRedirect::ShellFolderRedirect(const std::string& valueName, const std::string& folder)
    : user_(HKEY_CURRENT_USER, kUserShellFolders, valueName), plain_(HKEY_CURRENT_USER, kShellFolders, valueName) {
    MakeFolders(folder);
    SetString(HKEY_CURRENT_USER, kUserShellFolders, valueName, folder, REG_EXPAND_SZ);
    SetString(HKEY_CURRENT_USER, kShellFolders, valueName, folder);
}

ShellFolderRedirect::~ShellFolderRedirect() = default;

WindowsVersionOverride::WindowsVersionOverride(const std::string& exeName, const std::string& version)
    : key_("Software\\Wine\\AppDefaults\\" + exeName) {
    SetString(HKEY_CURRENT_USER, key_, "Version", version);
}

WindowsVersionOverride::~WindowsVersionOverride() { DeleteKeyTree(HKEY_CURRENT_USER, key_); }

}  // namespace kt
