// Fixtures of the application-trace tests: definition files written as
// plain bytes, entries in the format the definitions use, and a log of what
// the host function was given.
#pragma once

#include <string>
#include <vector>

#include "kestrune.h"

namespace apps_test {

// "[Information]" with the three values, then the given lines as they
// stand (section headers and "Key=value" lines).
std::string Definition(const std::string& name, const std::vector<std::string>& lines = {},
                       const std::string& description = "Traces of a test application", const std::string& version = "1");

// A registry entry: root; key path; two unused fields; subkey.
std::string RegEntry(const std::string& root, const std::string& keyPath, const std::string& subkey);

// A file or folder entry: location; type; action; file name.
std::string FileEntry(const std::string& location, const std::string& type, const std::string& action,
                      const std::string& name);

// The bytes of a UTF-16 (little-endian) file with its byte order mark,
// holding the UTF-8 text: the form in which a profile file holds text
// beyond the code page.
std::string Utf16File(const std::string& utf8);

struct SeenApp {
    std::string name;
    int reserved;
    int version;
    std::string description;
};

// Every AppInfo given to LogApp since the last ResetLog.
extern std::vector<SeenApp> g_seen;
void ResetLog();
int KESTRUNE_CALL LogApp(AppInfo info);

}  // namespace apps_test
