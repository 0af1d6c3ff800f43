// The rows of the hostile-input scenario: one export, one label, what kind
// of call it is and the call itself; and what the rows share (checking
// callbacks, raw registry values and files, files beside the host put back
// after a row). The rows of each subsystem are in hostile_rows_<subsystem>.cpp.
// Header-only helpers: used by the scenarios of kt_host.exe.
#pragma once

#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "settings/account_encoding.h"
#include "tests/reliability/hostile_texts.h"
#include "tests/support/text_lines.h"

namespace kt::reliability {

enum class Kind { kRefused, kInert, kAccepted };

struct Row {
    std::string exportName;
    std::string label;
    Kind kind;
    std::function<std::string()> run;  // "" when the outcome is the documented one
};

inline std::string Expect(unsigned int got, unsigned int want) {
    return got == want ? std::string() : "expected " + Hex(want) + ", got " + Hex(got);
}

inline std::string Label(const char* what, std::size_t length) {
    return std::string(what) + " of " + std::to_string(length);
}

// ---- callbacks that check what the library hands over --------------------

struct Seen {
    int items = 0;
    int unterminated = 0;  // a text field without its terminator
    std::size_t longestName = 0;
    void Reset() { *this = Seen(); }
};
inline Seen g_seen;

inline unsigned int KESTRUNE_CALL CheckItem(ScanItem item) {
    ++g_seen.items;
    if (!TerminatedWithin(item.name, sizeof item.name) || !TerminatedWithin(item.path, sizeof item.path)) {
        ++g_seen.unterminated;
    } else if (std::strlen(item.name) > g_seen.longestName) {
        g_seen.longestName = std::strlen(item.name);
    }
    return 0;
}

inline int KESTRUNE_CALL CheckApp(AppInfo info) {
    ++g_seen.items;
    if (info.name == nullptr || info.description == nullptr || info.reserved != 0 ||
        !TerminatedWithin(info.name, 260) || !TerminatedWithin(info.description, 260)) {
        ++g_seen.unterminated;
    } else if (std::strlen(info.name) > g_seen.longestName) {
        g_seen.longestName = std::strlen(info.name);
    }
    return 0;
}

inline unsigned char KESTRUNE_CALL CheckProgress(WipeProgress* progress) {
    ++g_seen.items;
    if (progress == nullptr || !TerminatedWithin(progress->path, sizeof progress->path) || progress->percent < 0 ||
        progress->percent > 100 || progress->reserved != 0) {
        ++g_seen.unterminated;
    }
    return 0;
}

inline std::string ItemsWellFormed(std::size_t longestAllowed) {
    if (g_seen.unterminated != 0) return std::to_string(g_seen.unterminated) + " records with an unterminated text";
    if (g_seen.longestName > longestAllowed) return "a record name of " + std::to_string(g_seen.longestName);
    return std::string();
}

// ---- state a row sets up for itself ----------------------------------------

inline constexpr char kAccountKey[] = "software\\Quenfold\\configure";
inline constexpr char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

inline void SetRaw(const char* key, const std::string& name, DWORD type, const std::string& bytes) {
    ::RegSetKeyValueA(HKEY_CURRENT_USER, key, name.c_str(), type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// A value in the protected form of the account store, made with the system's
// protection as the library makes it.
inline std::string ProtectedValue(const std::string& text) {
    using Protect = BOOL(WINAPI*)(DATA_BLOB*, LPCWSTR, DATA_BLOB*, PVOID, PVOID, DWORD, DATA_BLOB*);
    HMODULE crypt = ::LoadLibraryA("crypt32.dll");
    const auto protect = reinterpret_cast<Protect>(
        reinterpret_cast<void*>(crypt != nullptr ? ::GetProcAddress(crypt, "CryptProtectData") : nullptr));
    if (protect == nullptr) return std::string();
    DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
    DATA_BLOB out{};
    if (!protect(&in, L"test", nullptr, nullptr, nullptr, 1 /* no UI */, &out)) return std::string();
    std::string value(kestrune::settings::kProtectedTag);
    value.append(reinterpret_cast<const char*>(out.pbData), out.cbData);
    ::LocalFree(out.pbData);
    return value;
}

inline std::string Complemented(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes.push_back(static_cast<char>(0xFF - static_cast<unsigned char>(c)));
    bytes.push_back('\0');
    return bytes;
}

inline std::string HostFile(const char* name) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

// Writes the file with plain writes, as a damaged or hand-edited one may be.
inline void WriteRawFile(const std::string& path, const std::string& bytes) {
    const kestrune::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return;
    DWORD written = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

inline bool ReadRawFile(const std::string& path, std::string* bytes) {
    const kestrune::UniqueFile file(
        ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    char buffer[65536];
    DWORD got = 0;
    bytes->clear();
    while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got != 0) bytes->append(buffer, got);
    return true;
}

// A file beside the host as it was before a row changed it, put back after.
class FileRestorer {
public:
    explicit FileRestorer(std::string path) : path_(std::move(path)), existed_(ReadRawFile(path_, &bytes_)) {}
    ~FileRestorer() {
        if (existed_) {
            WriteRawFile(path_, bytes_);
        } else {
            ::DeleteFileA(path_.c_str());
        }
    }
    FileRestorer(const FileRestorer&) = delete;
    FileRestorer& operator=(const FileRestorer&) = delete;

private:
    std::string path_;
    std::string bytes_;
    bool existed_;
};

inline bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string MakeFile(const TextPlaces& places, const char* name, std::size_t size) {
    const std::string path = places.scratch + "\\" + name;
    WriteRawFile(path, std::string(size, 'w'));
    return path;
}

inline std::string EnvironmentText(const char* name) {
    std::vector<char> value(32768, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    return length < value.size() ? std::string(value.data(), length) : std::string();
}

using Rows = std::vector<Row>;

// Appends a row; each subsystem's function names it add.
struct RowAdder {
    Rows& rows;
    void operator()(const std::string& exportName, const std::string& label, Kind kind,
                    std::function<std::string()> run) const {
        rows.push_back({exportName, label, kind, std::move(run)});
    }
};

void AddFrameRows(const TextPlaces& places, Rows& rows);
void AddWipeRows(const TextPlaces& places, Rows& rows);
void AddTracesRows(const TextPlaces& places, Rows& rows);
void AddBrowsersRows(const TextPlaces& places, Rows& rows);
void AddAppsRows(const TextPlaces& places, Rows& rows);
void AddPrivateDiskRows(const TextPlaces& places, Rows& rows);
void AddSettingsRows(const TextPlaces& places, Rows& rows);

}  // namespace kt::reliability
