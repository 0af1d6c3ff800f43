// A registry key tree put back exactly as it was: for tests that must work
// on a real key of the current user (a cleaner's fixed key).
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace kt {

// Remembers the whole tree below root\path (or that it was absent) and, on
// destruction, deletes whatever is there then and rebuilds what was.
class RegistryTreeGuard {
public:
    RegistryTreeGuard(HKEY root, std::string path);
    ~RegistryTreeGuard();
    RegistryTreeGuard(const RegistryTreeGuard&) = delete;
    RegistryTreeGuard& operator=(const RegistryTreeGuard&) = delete;

    struct Value {
        std::string name;
        DWORD type = 0;
        std::string bytes;
    };
    struct Node {
        std::vector<Value> values;
        std::vector<std::pair<std::string, Node>> subkeys;
    };

private:
    HKEY root_;
    std::string path_;
    bool existed_ = false;
    Node tree_;
};

// Value names of a key in the order the registry enumerates them.
std::vector<std::string> ValueNames(HKEY root, const std::string& path);

}  // namespace kt
