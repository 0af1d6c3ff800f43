// Registry fixtures: a key of the test's own, and values that are put back
// as they were.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kt {

// HKCU\Software\KestruneTests\<test name>, deleted before and after.
class TestRegistryKey {
public:
    explicit TestRegistryKey(const std::string& name = "");
    ~TestRegistryKey();
    TestRegistryKey(const TestRegistryKey&) = delete;
    TestRegistryKey& operator=(const TestRegistryKey&) = delete;

    HKEY root() const { return HKEY_CURRENT_USER; }
    const std::string& path() const { return path_; }  // relative to HKCU
    std::string operator/(const std::string& sub) const { return path_ + "\\" + sub; }

private:
    std::string path_;
};

bool CreateKey(HKEY root, const std::string& path);
bool KeyExists(HKEY root, const std::string& path);
void DeleteKeyTree(HKEY root, const std::string& path);
bool SetString(HKEY root, const std::string& path, const std::string& name, const std::string& value,
               DWORD type = REG_SZ);
bool SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
bool SetBinary(HKEY root, const std::string& path, const std::string& name, const std::string& bytes);
std::optional<std::string> GetString(HKEY root, const std::string& path, const std::string& name);
std::optional<DWORD> GetDword(HKEY root, const std::string& path, const std::string& name);
// Raw bytes and type of a value.
std::optional<std::string> GetRaw(HKEY root, const std::string& path, const std::string& name, DWORD* type = nullptr);
bool DeleteValue(HKEY root, const std::string& path, const std::string& name);

// Remembers a value (or that it was absent) and puts it back on destruction.
class RegistryValueGuard {
public:
    RegistryValueGuard(HKEY root, std::string path, std::string name);
    ~RegistryValueGuard();
    RegistryValueGuard(const RegistryValueGuard&) = delete;
    RegistryValueGuard& operator=(const RegistryValueGuard&) = delete;

private:
    HKEY root_;
    std::string path_;
    std::string name_;
    bool keyExisted_;
    std::optional<std::string> bytes_;
    DWORD type_ = 0;
};

// Points one of the current user's shell folders ("Desktop", "Personal",
// "AppData", "Local AppData", "Cache", "Cookies", "Recent", "History", ...)
// at a folder of the test's own, and back again on destruction.
class ShellFolderRedirect {
public:
    ShellFolderRedirect(const std::string& valueName, const std::string& folder);
    ~ShellFolderRedirect();
    ShellFolderRedirect(const ShellFolderRedirect&) = delete;
    ShellFolderRedirect& operator=(const ShellFolderRedirect&) = delete;

private:
    RegistryValueGuard user_;
    RegistryValueGuard plain_;
};

// Makes Wine report another Windows version ("winxp", "win7", ...) to the
// program of this file name, until destroyed.
class WindowsVersionOverride {
public:
    WindowsVersionOverride(const std::string& exeName, const std::string& version);
    ~WindowsVersionOverride();
    WindowsVersionOverride(const WindowsVersionOverride&) = delete;
    WindowsVersionOverride& operator=(const WindowsVersionOverride&) = delete;

private:
    std::string key_;
};

}  // namespace kt
