#include "apps/tests/apps_fixture.h"

#include <windows.h>

namespace apps_test {

std::vector<SeenApp> g_seen;

std::string Definition(const std::string& name, const std::vector<std::string>& lines,
                       const std::string& description, const std::string& version) {
    std::string text = "[Information]\r\nName=" + name + "\r\nDescription=" + description + "\r\nVersion=" + version +
                       "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string RegEntry(const std::string& root, const std::string& keyPath, const std::string& subkey) {
    return "Root: " + root + ";Key: \\" + keyPath + ";Type: Key;Flags: Tree;Name: " + subkey;
}

std::string FileEntry(const std::string& location, const std::string& type, const std::string& action,
                      const std::string& name) {
    return "Location: " + location + ";Type: " + type + ";Action: " + action + ";Name: " + name;
}

std::string Utf16File(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    for (const wchar_t unit : wide) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

void ResetLog() { g_seen.clear(); }

int KESTRUNE_CALL LogApp(AppInfo info) {
    g_seen.push_back(SeenApp{info.name != nullptr ? info.name : "(null)", info.reserved, info.version,
                             info.description != nullptr ? info.description : "(null)"});
    return 0x5A5A;  // the result is not used
}

}  // namespace apps_test
