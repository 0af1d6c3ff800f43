/*
 * Walks folder trees and registry keys into one sorted map from entry name to a short description,
 * and compares two such maps. AddTree() and AddRegistry() check their starting point and hand over
 * to a recursive walker; several calls can fill the same map, kept apart by their labels.
 * Compare() matches entries by name alone, so both snapshots need the same labels. Times are not
 * recorded: a file rewritten with the same bytes and attributes counts as unchanged.
 */
#include "tests/reliability/snapshot.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "frame/win_handle.h"
#include "tests/support/files.h"

namespace kt::reliability {
namespace {

// A hash value as sixteen hex digits.
std::string HexDigits(std::uint64_t value) {
    // Sixteen digits and the terminator need 17 characters. Leading zeros are kept, so hashes have
    // one length.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Adds the entries of one folder and calls itself for each subfolder. A folder that cannot be
// listed keeps the entry its parent gave it but shows no content.
void AddFolder(Snapshot* snapshot, const std::string& label, const std::string& folder) {
    WIN32_FIND_DATAA entry;
    const kestrune::UniqueFind search(::FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (!search) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "\\" + name;
        const std::string item = label + "\\" + name;
        char attributes[16];
        // Keeps the low 16 bits, so a read-only, hidden file gives "a=0003". Differences in higher
        // attribute bits are not reported.
        std::snprintf(attributes, sizeof attributes, "a=%04lx", entry.dwFileAttributes & 0xFFFFu);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            (*snapshot)[item + "\\"] = std::string(link ? "link " : "folder ") + attributes;
            // Following a link could leave the tree, or never end if it points to a folder above
            // itself.
            if (!link) AddFolder(snapshot, item, path);
            continue;
        }
        std::string bytes;
        // A file that cannot be read still gets an entry with attributes and size. The size joins
        // two 32-bit halves, the high one widened before the shift: 1 and 1073741824 give
        // 5368709120.
        const bool read = ReadFileBytes(path, &bytes);
        (*snapshot)[item] = std::string("file ") + attributes + " size=" +
                            std::to_string((static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) |
                                           entry.nFileSizeLow) +
                            (read ? " hash=" + HashText(bytes) : " unreadable");
    } while (::FindNextFileA(search.get(), &entry));
}

// Registry names are compared without regard to case, as the registry does.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The key's own entry is made before the query, so a key whose details cannot be read is still
// listed.
void AddKey(Snapshot* snapshot, HKEY key, const std::string& name) {
    (*snapshot)[Lower(name + "\\")] = "key";
    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxValueName = 0, maxData = 0;
    if (::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxValueName,
                           &maxData, nullptr, nullptr) != ERROR_SUCCESS) {
        return;
    }
    for (DWORD i = 0; i < values; ++i) {
        // The reported maximum leaves out the terminator, hence the extra character. Both lengths
        // are set anew on each pass because the call replaces them with the actual ones.
        std::string valueName(maxValueName + 1, '\0');
        std::string data(maxData + 1, '\0');
        DWORD nameLength = maxValueName + 1;
        DWORD dataLength = maxData + 1;
        DWORD type = 0;
        if (::RegEnumValueA(key, i, valueName.data(), &nameLength, nullptr, &type,
                            reinterpret_cast<BYTE*>(data.data()), &dataLength) != ERROR_SUCCESS) {
            continue;
        }
        // Cuts off the unused rest of the buffers. Otherwise the name would carry trailing zeros,
        // and the hash would depend on the longest value in the key.
        valueName.resize(nameLength);
        data.resize(dataLength);
        (*snapshot)[Lower(name + "\\|" + valueName)] =
            "type=" + std::to_string(type) + " size=" + std::to_string(dataLength) + " hash=" + HashText(data);
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        std::string subkey(maxSubkey + 1, '\0');
        DWORD length = maxSubkey + 1;
        if (::RegEnumKeyExA(key, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            continue;
        }
        subkey.resize(length);
        kestrune::UniqueKey child;
        // A subkey that cannot be opened gets no entry at all, unlike an unreadable file. The
        // handle stays open during the recursion, one for each level.
        if (::RegOpenKeyExA(key, subkey.c_str(), 0, KEY_READ, child.put()) != ERROR_SUCCESS) continue;
        AddKey(snapshot, child.get(), name + "\\" + subkey);
    }
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n    " + item;
    return text;
}

}  // namespace

std::string HashText(const std::string& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    // The unsigned type keeps bytes from 0x80 up from being sign-extended before the XOR. The
    // product wraps modulo 2^64, and empty input returns the start value.
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return HexDigits(hash);
}

void AddTree(Snapshot* snapshot, const std::string& label, const std::string& root) {
    // A missing root adds nothing, so a tree deleted between two snapshots shows up as all of its
    // entries removed. The root itself has no entry.
    if (FolderExists(root)) AddFolder(snapshot, label, root);
}

Snapshot TreeSnapshot(const std::string& label, const std::string& root) {
    Snapshot snapshot;
    AddTree(&snapshot, label, root);
    return snapshot;
}

void AddRegistry(Snapshot* snapshot, HKEY root, const std::string& rootName, const std::string& path) {
    kestrune::UniqueKey key;
    if (::RegOpenKeyExA(root, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
    AddKey(snapshot, key.get(), path.empty() ? rootName : rootName + "\\" + path);
}

// Two passes: the first finds removed and changed names, the second added ones. From {a: 1, b: 2}
// to {b: 3, c: 4}, a is removed, b changed and c added, with the details "b (2 -> 3)" and "c (4)".
SnapshotDiff Compare(const Snapshot& before, const Snapshot& after) {
    SnapshotDiff diff;
    for (const auto& [name, what] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            diff.removed.push_back(name);
        } else if (found->second != what) {
            diff.changed.push_back(name);
            diff.details.push_back(name + " (" + what + " -> " + found->second + ")");
        }
    }
    for (const auto& [name, what] : after) {
        if (before.count(name) != 0) continue;
        diff.added.push_back(name);
        diff.details.push_back(name + " (" + what + ")");
    }
    return diff;
}

std::string Describe(const SnapshotDiff& diff) {
    if (diff.empty()) return "nothing changed";
    std::string text;
    if (!diff.removed.empty()) text += "\n  removed:" + Join(diff.removed);
    // Added and changed entries share one list, told apart by the arrow that only a changed one
    // has.
    if (!diff.details.empty()) text += "\n  added or changed:" + Join(diff.details);
    return text;
}

}  // namespace kt::reliability
