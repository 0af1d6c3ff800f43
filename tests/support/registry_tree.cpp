#include "tests/support/registry_tree.h"

#include "frame/win_handle.h"
#include "tests/support/registry.h"

namespace kt {
namespace {

bool ReadNode(HKEY key, RegistryTreeGuard::Node* node) {
    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0, maxData = 0;
    if (::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxName,
                           &maxData, nullptr, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    for (DWORD i = 0; i < values; ++i) {
        std::string name(maxName + 1, '\0');
        std::string data(maxData + 1, '\0');
        DWORD nameLength = maxName + 1;
        DWORD dataLength = maxData + 1;
        DWORD type = 0;
        if (::RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                            &dataLength) != ERROR_SUCCESS) {
            continue;
        }
        name.resize(nameLength);
        data.resize(dataLength);
        node->values.push_back({name, type, data});
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        std::string name(maxSubkey + 1, '\0');
        DWORD nameLength = maxSubkey + 1;
        if (::RegEnumKeyExA(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            continue;
        }
        name.resize(nameLength);
        kestrune::UniqueKey sub;
        if (::RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, sub.put()) != ERROR_SUCCESS) continue;
        RegistryTreeGuard::Node child;
        ReadNode(sub.get(), &child);
        node->subkeys.emplace_back(name, std::move(child));
    }
    return true;
}

void WriteNode(HKEY root, const std::string& path, const RegistryTreeGuard::Node& node) {
    CreateKey(root, path);
    for (const auto& value : node.values) {
        ::RegSetKeyValueA(root, path.c_str(), value.name.c_str(), value.type, value.bytes.data(),
                          static_cast<DWORD>(value.bytes.size()));
    }
    for (const auto& [name, child] : node.subkeys) WriteNode(root, path + "\\" + name, child);
}

}  // namespace

RegistryTreeGuard::RegistryTreeGuard(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
    kestrune::UniqueKey key;
    if (::RegOpenKeyExA(root_, path_.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS) {
        existed_ = ReadNode(key.get(), &tree_);
    }
}

RegistryTreeGuard::~RegistryTreeGuard() {
    DeleteKeyTree(root_, path_);
    if (existed_) WriteNode(root_, path_, tree_);
}

std::vector<std::string> ValueNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    kestrune::UniqueKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD length = sizeof name;
        if (::RegEnumValueA(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

}  // namespace kt
