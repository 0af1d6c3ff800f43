// A whole registry key put back as it was: its values, its subkeys, or its
// absence. For tests that must remove or fill a real key of the user's.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace kt {

struct RegistryTreeSnapshot;

class RegistryKeyGuard {
public:
    RegistryKeyGuard(HKEY root, std::string path);
    ~RegistryKeyGuard();
    RegistryKeyGuard(const RegistryKeyGuard&) = delete;
    RegistryKeyGuard& operator=(const RegistryKeyGuard&) = delete;

    bool existed() const { return snapshot_ != nullptr; }

private:
    HKEY root_;
    std::string path_;
    std::unique_ptr<RegistryTreeSnapshot> snapshot_;  // null: the key was absent
};

}  // namespace kt
