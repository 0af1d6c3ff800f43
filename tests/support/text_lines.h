// Small readings the tests and the test host's scenarios share: the lines
// of a program's output or a file, a value of an ini file, a code in hex.
// Header-only, no test framework: kt_host.exe uses it too.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kt {

// The lines of a text without their line ends ("\r\n" or "\n"); empty lines
// are dropped unless kept.
inline std::vector<std::string> Lines(const std::string& text, bool keepEmpty = false) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (keepEmpty || !line.empty()) lines.push_back(line);
    }
    return lines;
}

// A value of an ini file as the profile functions read it, or absent.
inline std::string ReadIni(const std::string& file, const char* section, const char* key,
                           const char* absent = "<absent>") {
    std::vector<char> value(40000, '\0');
    ::GetPrivateProfileStringA(section, key, absent, value.data(), static_cast<DWORD>(value.size()), file.c_str());
    return value.data();
}

// "0x0000ABCD": eight digits at least.
inline std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace kt
