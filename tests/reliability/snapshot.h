// A listing of folder trees and registry keys with a hash of every file and
// value: taken before and after a call, it shows exactly what the call
// removed, added or changed.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace kt::reliability {

// Entry name -> what it is and holds. Files: "file" + attributes, size and a
// hash of the content; folders and links: "folder"/"link" + attributes;
// registry keys: "key"; values: type, size and a hash of the data.
using Snapshot = std::map<std::string, std::string>;

// Every entry below root, named label + "\" + its relative path (folders
// with a trailing backslash). Links are listed, never entered.
void AddTree(Snapshot* snapshot, const std::string& label, const std::string& root);

// A snapshot of that tree alone.
Snapshot TreeSnapshot(const std::string& label, const std::string& root);

// The key and everything below it, named rootName + "\" + path, values as
// key + "|" + value name.
void AddRegistry(Snapshot* snapshot, HKEY root, const std::string& rootName, const std::string& path);

struct SnapshotDiff {
    std::vector<std::string> removed;  // names
    std::vector<std::string> added;
    std::vector<std::string> changed;
    std::vector<std::string> details;  // what each added or changed entry is now
    bool empty() const { return removed.empty() && added.empty() && changed.empty(); }
};

SnapshotDiff Compare(const Snapshot& before, const Snapshot& after);

// "removed: ...; added: ...; changed: ..." (or "nothing changed").
std::string Describe(const SnapshotDiff& diff);

// FNV-1a of the bytes, in hex.
std::string HashText(const std::string& bytes);

}  // namespace kt::reliability
