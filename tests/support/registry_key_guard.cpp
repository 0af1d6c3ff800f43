#include "tests/support/registry_key_guard.h"

#include <vector>

#include "tests/support/registry.h"

namespace kt {

struct RegistryTreeSnapshot {
    struct Value {
        std::string name;
        DWORD type;
        std::string data;
    };
    std::vector<Value> values;
    std::vector<std::pair<std::string, RegistryTreeSnapshot>> subkeys;
};

namespace {

bool Take(HKEY root, const std::string& path, RegistryTreeSnapshot* snapshot) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    std::vector<char> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (::RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength) !=
            ERROR_SUCCESS)
            break;
        snapshot->values.push_back({std::string(name.data(), nameLength), type,
                                    std::string(reinterpret_cast<char*>(data.data()), dataLength)});
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExA(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        snapshot->subkeys.emplace_back(std::string(name.data(), nameLength), RegistryTreeSnapshot{});
    }
    ::RegCloseKey(key);
    for (auto& [sub, tree] : snapshot->subkeys) Take(root, path + "\\" + sub, &tree);
    return true;
}

void Restore(HKEY root, const std::string& path, const RegistryTreeSnapshot& snapshot) {
    CreateKey(root, path);
    for (const auto& value : snapshot.values) {
        ::RegSetKeyValueA(root, path.c_str(), value.name.c_str(), value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size()));
    }
    for (const auto& [sub, tree] : snapshot.subkeys) Restore(root, path + "\\" + sub, tree);
}

}  // namespace

RegistryKeyGuard::RegistryKeyGuard(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
    auto snapshot = std::make_unique<RegistryTreeSnapshot>();
    if (Take(root_, path_, snapshot.get())) snapshot_ = std::move(snapshot);
}

RegistryKeyGuard::~RegistryKeyGuard() {
    DeleteKeyTree(root_, path_);
    if (snapshot_) Restore(root_, path_, *snapshot_);
}

}  // namespace kt
