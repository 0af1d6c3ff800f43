// kt_host.exe scenario "Hostile": every export called with what a careless
// or hostile host may pass. One table of rows; the test runs the rows of one
// export and one kind in a child of its own, so that a crash is a failed
// child, and compares the scratch profile and the registry around it.
//   Hostile KIND EXPORT SCRATCH TRAPFILE TRAPPATTERN
// KIND: "unchanged" runs the refusals and the accepted calls that must change
// nothing; "accepted" the calls that may clean their (redirected) targets.
// Prints "row EXPORT | LABEL | ok" or "... | FAILED: why" per row and returns
// the number of failed rows.
#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kestrune.h"
#include "settings/account_encoding.h"
#include "tests/reliability/hostile_texts.h"
#include "tests/support/scenario.h"

namespace {

using namespace kt::reliability;

enum class Kind { kRefused, kInert, kAccepted };

struct Row {
    std::string exportName;
    std::string label;
    Kind kind;
    std::function<std::string()> run;  // "" when the outcome is the documented one
};

std::string Hex(unsigned int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string Expect(unsigned int got, unsigned int want) {
    return got == want ? std::string() : "expected " + Hex(want) + ", got " + Hex(got);
}

std::string Label(const char* what, std::size_t length) { return std::string(what) + " of " + std::to_string(length); }

// ---- callbacks that check what the library hands over --------------------

struct Seen {
    int items = 0;
    int unterminated = 0;  // a text field without its terminator
    std::size_t longestName = 0;
    void Reset() { *this = Seen(); }
} g_seen;

unsigned int KESTRUNE_CALL CheckItem(ScanItem item) {
    ++g_seen.items;
    if (!TerminatedWithin(item.name, sizeof item.name) || !TerminatedWithin(item.path, sizeof item.path)) {
        ++g_seen.unterminated;
    } else if (std::strlen(item.name) > g_seen.longestName) {
        g_seen.longestName = std::strlen(item.name);
    }
    return 0;
}

int KESTRUNE_CALL CheckApp(AppInfo info) {
    ++g_seen.items;
    if (info.name == nullptr || info.description == nullptr || info.reserved != 0 ||
        !TerminatedWithin(info.name, 260) || !TerminatedWithin(info.description, 260)) {
        ++g_seen.unterminated;
    } else if (std::strlen(info.name) > g_seen.longestName) {
        g_seen.longestName = std::strlen(info.name);
    }
    return 0;
}

unsigned char KESTRUNE_CALL CheckProgress(WipeProgress* progress) {
    ++g_seen.items;
    if (progress == nullptr || !TerminatedWithin(progress->path, sizeof progress->path) || progress->percent < 0 ||
        progress->percent > 100 || progress->reserved != 0) {
        ++g_seen.unterminated;
    }
    return 0;
}

std::string ItemsWellFormed(std::size_t longestAllowed) {
    if (g_seen.unterminated != 0) return std::to_string(g_seen.unterminated) + " records with an unterminated text";
    if (g_seen.longestName > longestAllowed) return "a record name of " + std::to_string(g_seen.longestName);
    return std::string();
}

// ---- state a row sets up for itself ----------------------------------------

constexpr char kAccountKey[] = "software\\Quenfold\\configure";
constexpr char kTypedUrlsKey[] = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

void SetRaw(const char* key, const std::string& name, DWORD type, const std::string& bytes) {
    ::RegSetKeyValueA(HKEY_CURRENT_USER, key, name.c_str(), type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// A value in the protected form of the account store, made with the system's
// protection as the library makes it.
std::string ProtectedValue(const std::string& text) {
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

std::string Complemented(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes.push_back(static_cast<char>(0xFF - static_cast<unsigned char>(c)));
    bytes.push_back('\0');
    return bytes;
}

std::string HostFile(const char* name) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

std::string ReadIni(const std::string& file, const char* section, const char* key) {
    std::vector<char> value(40000, '\0');
    ::GetPrivateProfileStringA(section, key, "", value.data(), static_cast<DWORD>(value.size()), file.c_str());
    return value.data();
}

// Writes the file with plain writes, as a damaged or hand-edited one may be.
void WriteRawFile(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

bool ReadRawFile(const std::string& path, std::string* bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD got = 0;
    bytes->clear();
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got != 0) bytes->append(buffer, got);
    ::CloseHandle(file);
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

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string MakeFile(const TextPlaces& places, const char* name, std::size_t size) {
    const std::string path = places.scratch + "\\" + name;
    WriteRawFile(path, std::string(size, 'w'));
    return path;
}

std::string EnvironmentText(const char* name) {
    std::vector<char> value(32768, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    return length < value.size() ? std::string(value.data(), length) : std::string();
}

// ---- the rows ----------------------------------------------------------------

std::vector<Row> AllRows(const TextPlaces& places) {
    std::vector<Row> rows;
    auto add = [&rows](const std::string& exportName, const std::string& label, Kind kind,
                       std::function<std::string()> run) { rows.push_back({exportName, label, kind, std::move(run)}); };

    // Library frame
    add("IsVistaOrLater", "no arguments", Kind::kInert, [] { return Expect(IsVistaOrLater(), 0); });

    // ---- Secure deletion
    add("Kestrune2", "absent path", Kind::kInert, [] {
        g_seen.Reset();
        const std::string code = Expect(Kestrune2(nullptr, 7, &CheckProgress), 0);
        return code.empty() && g_seen.items != 0 ? std::string("progress of nothing") : code;
    });
    add("Kestrune2", "empty path", Kind::kInert, [] { return Expect(Kestrune2("", 7, &CheckProgress), 0); });
    add("Kestrune2", "missing path of 259", Kind::kInert,
        [places] { return Expect(Kestrune2(MissingPath(places, 259).c_str(), 1, &CheckProgress), 0); });
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        for (const bool pattern : {false, true}) {
            add("Kestrune2", Label(pattern ? "pattern trap" : "file trap", length), Kind::kInert,
                [places, length, pattern] {
                    const std::string path = pattern ? PatternTrap(places, length) : FileTrap(places, length);
                    return Expect(Kestrune2(path.c_str(), 1, &CheckProgress), 0);
                });
        }
    }
    for (const int passes : {0, -1, INT_MIN, INT_MAX}) {
        add("Kestrune2", "missing path, passes " + std::to_string(passes), Kind::kInert,
            [places, passes] { return Expect(Kestrune2(MissingPath(places, 259).c_str(), passes, nullptr), 0); });
    }
    // Rounds as an unsigned count: an empty file needs no write however many.
    add("Kestrune2", "empty file, passes -1", Kind::kAccepted, [places] {
        const std::string path = MakeFile(places, "empty.bin", 0);
        g_seen.Reset();
        std::string code = Expect(Kestrune2(path.c_str(), -1, &CheckProgress), 0);
        if (code.empty() && Exists(path)) code = "the file is still there";
        if (code.empty() && g_seen.items != 0) code = "progress of an empty file";
        return code;
    });
    add("Kestrune2", "file of 1000, passes 0", Kind::kAccepted, [places] {
        const std::string path = MakeFile(places, "small.bin", 1000);
        std::string code = Expect(Kestrune2(path.c_str(), 0, nullptr), 0);
        return code.empty() && Exists(path) ? std::string("the file is still there") : code;
    });
    add("Kestrune2", "file of 200000, checking callback", Kind::kAccepted, [places] {
        const std::string path = MakeFile(places, "large.bin", 200000);
        g_seen.Reset();
        std::string code = Expect(Kestrune2(path.c_str(), 1, &CheckProgress), 0);
        if (code.empty() && Exists(path)) code = "the file is still there";
        if (code.empty() && g_seen.items != 4) code = std::to_string(g_seen.items) + " progress calls, not 4";
        return code.empty() ? ItemsWellFormed(SIZE_MAX) : code;
    });

    struct Wiper {
        const char* name;
        ResultCode (*call)(const char*, int, WipeProgressCallback);
        unsigned int noPath;
        unsigned int badPasses;
    };
    for (const Wiper& wiper : {Wiper{"Kestrune", &Kestrune, 0x02A0A002u, 0x02A1A002u},
                               Wiper{"SafeFree", &SafeFree, 0x0387A002u, 0x0388A002u}}) {
        const bool files = std::string(wiper.name) == "Kestrune";
        add(wiper.name, "absent path", Kind::kRefused,
            [wiper] { return Expect(wiper.call(nullptr, 1, &CheckProgress), wiper.noPath); });
        add(wiper.name, "path with a double quote", Kind::kRefused, [wiper, places] {
            return Expect(wiper.call((places.scratch + "\\a\" -z \"C:\\").c_str(), 1, &CheckProgress), wiper.noPath);
        });
        for (const std::size_t length : kTextLengths) {
            if (length == 259) continue;
            add(wiper.name, Label(files ? "file trap" : "pattern trap", length), Kind::kRefused,
                [wiper, places, length, files] {
                    const std::string path = files ? FileTrap(places, length) : PatternTrap(places, length);
                    return Expect(wiper.call(path.c_str(), 1, &CheckProgress), wiper.noPath);
                });
        }
        // Refused before anything starts: the wiper never sees the canary
        // file (nor the free space of its drive).
        for (const int passes : {0, -1, INT_MIN}) {
            add(wiper.name, "passes " + std::to_string(passes), Kind::kRefused, [wiper, places, passes, files] {
                const std::string path = files ? places.trapFile : MissingPath(places, 259);
                return Expect(wiper.call(path.c_str(), passes, &CheckProgress), wiper.badPasses);
            });
        }
        // Accepted and handed to the wiper, which finds nothing to do.
        add(wiper.name, "empty path", Kind::kInert, [wiper] { return Expect(wiper.call("", 1, &CheckProgress), 0); });
        add(wiper.name, "missing path of 259, passes 2147483647", Kind::kInert, [wiper, places] {
            return Expect(wiper.call(MissingPath(places, 259).c_str(), INT_MAX, &CheckProgress), 0);
        });
    }
    add("Kestrune", "file of 100000, checking callback", Kind::kAccepted, [places] {
        const std::string path = MakeFile(places, "wiped by kestrune.bin", 100000);
        g_seen.Reset();
        std::string code = Expect(Kestrune(path.c_str(), 1, &CheckProgress), 0);
        if (code.empty() && Exists(path)) code = "the file is still there";
        if (code.empty() && g_seen.items == 0) code = "no progress";
        return code.empty() ? ItemsWellFormed(SIZE_MAX) : code;
    });

    struct Option {
        const char* setter;
        const char* getter;
        ResultCode (*set)(int);
        int (*get)();
        int (*other)();
    };
    for (const Option& option :
         {Option{"SetOptionWipeNum", "GetOptionWipeNum", &SetOptionWipeNum, &GetOptionWipeNum, &GetOptionFreeNum},
          Option{"SetOptionFreeNum", "GetOptionFreeNum", &SetOptionFreeNum, &GetOptionFreeNum, &GetOptionWipeNum}}) {
        for (const int value : {0, -1, 5, INT_MIN, INT_MAX}) {
            add(option.setter, "count " + std::to_string(value), Kind::kAccepted, [option, value] {
                const int other = option.other();
                std::string code = Expect(option.set(value), 0);
                if (code.empty() && option.get() != value) code = "reads back as " + std::to_string(option.get());
                if (code.empty() && option.other() != other) code = "changed the other count";
                return code;
            });
        }
        // options.ini as a damaged or hand-edited file may hold it.
        const std::string key = std::string(option.getter) == "GetOptionWipeNum" ? "Wipe" : "Clean";
        std::string digits(32000, '9');
        std::string binary;
        for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 251 + 7) & 0xFF));
        struct Content {
            const char* label;
            std::string bytes;
            int want;
        };
        const std::vector<Content> contents = {
            {"no options.ini", "", 7},
            {"empty value", "[SecureDelete]\r\n" + key + "=\r\n", 7},
            {"letters", "[SecureDelete]\r\n" + key + "=abc\r\n", 0},
            {"a number and letters", "[SecureDelete]\r\n" + key + "=  12abc\r\n", 12},
            {"beyond the range", "[SecureDelete]\r\n" + key + "=99999999999999999999\r\n", INT_MAX},
            {"below the range", "[SecureDelete]\r\n" + key + "=-99999999999\r\n", INT_MIN},
            {"32000 digits without a line end", "[SecureDelete]\n" + key + "=" + digits, INT_MAX},
            {"no line ends at all", "[SecureDelete]" + key + "=3", 7},
            {"the last line without its end", "[SecureDelete]\r\n" + key + "=3", 3},
            {"binary garbage", binary, 7},
            {"garbage around the value", binary + "\r\n[SecureDelete]\r\n" + key + "=4\r\n" + binary, 4},
        };
        for (const Content& content : contents) {
            add(option.getter, content.label, Kind::kInert, [content, option] {
                const std::string ini = HostFile("options.ini");
                const FileRestorer restore(ini);
                if (content.bytes.empty()) {
                    ::DeleteFileA(ini.c_str());
                } else {
                    WriteRawFile(ini, content.bytes);
                }
                const int got = option.get();
                return got == content.want ? std::string()
                                           : "expected " + std::to_string(content.want) + ", got " + std::to_string(got);
            });
        }
    }

    // ---- Windows usage traces
    for (const char* name : {"ScanLocalUserInternetTypedUrls", "ScanInternetTypedUrl"}) {
        const auto scan = std::string(name) == "ScanInternetTypedUrl" ? &ScanInternetTypedUrl
                                                                        : &ScanLocalUserInternetTypedUrls;
        add(name, "no callback", Kind::kInert, [scan] { return Expect(scan(nullptr), 0); });
        add(name, "values of 259 to 32767 characters", Kind::kAccepted, [scan] {
            for (const std::size_t length : kTextLengths) {
                const std::string url = PaddedTo("http://example.invalid/", length);
                SetRaw(kTypedUrlsKey, "url" + std::to_string(length), REG_SZ, url + '\0');
            }
            g_seen.Reset();
            const std::string code = Expect(scan(&CheckItem), 0);
            if (!code.empty()) return code;
            if (g_seen.items < 5) return "only " + std::to_string(g_seen.items) + " addresses reported";
            return ItemsWellFormed(255);
        });
        // A value name longer than a name buffer ends the listing there.
        add(name, "a value name of 300", Kind::kAccepted, [scan] {
            SetRaw(kTypedUrlsKey, std::string(300, 'n'), REG_SZ, std::string("http://long.name.invalid/") + '\0');
            g_seen.Reset();
            const std::string code = Expect(scan(&CheckItem), 0);
            return code.empty() ? ItemsWellFormed(255) : code;
        });
    }
    for (const char* name : {"DeleteLocalUserRun", "DeleteLocalUserFindFiles", "DeleteLocalUserOpenSave"}) {
        const std::string export_ = name;
        const auto clean = export_ == "DeleteLocalUserRun"         ? &DeleteLocalUserRun
                           : export_ == "DeleteLocalUserFindFiles" ? &DeleteLocalUserFindFiles
                                                                   : &DeleteLocalUserOpenSave;
        for (const int value : {0, -1, 5, INT_MIN, INT_MAX}) {
            add(name, "ignored argument " + std::to_string(value), Kind::kAccepted,
                [clean, value] { return Expect(clean(value), 0); });
        }
    }
    add("DeleteLocalUserAppPaintList", "no arguments", Kind::kAccepted,
        [] { return Expect(DeleteLocalUserAppPaintList(), 0); });
    add("DeleteLocalUserAppNotePadList", "no arguments", Kind::kAccepted,
        [] { return Expect(DeleteLocalUserAppNotePadList(), 0); });

    add("ScanInternetTempFiles", "absent start and callback", Kind::kAccepted,
        [] { return Expect(ScanInternetTempFiles(nullptr, nullptr), 0); });
    add("ScanInternetTempFiles", "empty start", Kind::kAccepted, [] {
        g_seen.Reset();
        const std::string code = Expect(ScanInternetTempFiles("", &CheckItem), 0);
        return code.empty() ? ItemsWellFormed(259) : code;
    });
    add("ScanInternetTempFiles", "missing folder of 259", Kind::kInert, [places] {
        g_seen.Reset();
        const unsigned int got = ScanInternetTempFiles((MissingPath(places, 255) + "\\*.*").c_str(), &CheckItem);
        if (got != ERROR_PATH_NOT_FOUND && got != ERROR_FILE_NOT_FOUND) return "expected 2 or 3, got " + Hex(got);
        return g_seen.items == 0 ? std::string() : std::string("a record from a missing folder");
    });
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        for (const bool pattern : {true, false}) {
            add("ScanInternetTempFiles", Label(pattern ? "pattern trap" : "file trap", length), Kind::kRefused,
                [places, length, pattern] {
                    g_seen.Reset();
                    const std::string start = pattern ? PatternTrap(places, length) : FileTrap(places, length);
                    const std::string code = Expect(ScanInternetTempFiles(start.c_str(), &CheckItem),
                                                    ERROR_FILENAME_EXCED_RANGE);
                    if (!code.empty()) return code;
                    return g_seen.items == 0 ? std::string() : std::string("records of a refused start");
                });
        }
    }
    add("DeleteLocalUserDocument", "no callback", Kind::kAccepted,
        [] { return Expect(DeleteLocalUserDocument(nullptr), 0); });
    add("DeleteLocalUserDocument", "checking callback", Kind::kAccepted, [] {
        g_seen.Reset();
        const std::string code = Expect(DeleteLocalUserDocument(&CheckItem), 0);
        return code.empty() ? ItemsWellFormed(259) : code;
    });
    add("DeleteLocalUserTmpFiles", "no callback", Kind::kAccepted,
        [] { return Expect(DeleteLocalUserTmpFiles(nullptr), 0); });
    add("DeleteLocalUserTmpFiles", "checking callback", Kind::kAccepted, [] {
        g_seen.Reset();
        const std::string code = Expect(DeleteLocalUserTmpFiles(&CheckItem), 0);
        return code.empty() ? ItemsWellFormed(0) : code;
    });
    // A recorded folder that does not fit a path buffer is no folder to clean,
    // however its first 259 characters read.
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        add("DeleteLocalUserTmpFiles", Label("recorded pattern trap", length), Kind::kInert, [places, length] {
            const std::string ini = HostFile("UserPath.ini");
            const FileRestorer restore(ini);
            WriteRawFile(ini, "[Path]\r\nTEMP=" + PatternTrap(places, length) + "\r\n");
            return Expect(DeleteLocalUserTmpFiles(&CheckItem), 0);
        });
    }
    add("DeleteLocalUserTmpFiles", "recorded value without a line end, 32767 garbage bytes", Kind::kInert, [] {
        const std::string ini = HostFile("UserPath.ini");
        // Control bytes, letters and bytes above 0x7F, but no line end and
        // nothing that makes a path of it.
        static const std::string kGarbage = "\x01\x02\x07\x08\x0E\x1B\x1F" "AbQzKw" "\x80\x9F\xA0\xC3\xE9\xFE";
        std::string garbage = "[Path]\nTEMP=";
        for (std::size_t i = 0; garbage.size() < 32767; ++i) garbage.push_back(kGarbage[(i * 7) % kGarbage.size()]);
        const FileRestorer restore(ini);
        WriteRawFile(ini, garbage);
        return Expect(DeleteLocalUserTmpFiles(nullptr), 0);
    });
    // TEMP too long for a path buffer: TMP (the scratch temporary folder) is
    // taken, never a cut TEMP.
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        add("DeleteLocalUserTmpFiles", Label("TEMP pattern trap", length), Kind::kAccepted, [places, length] {
            // Nothing recorded: the environment decides.
            const std::string ini = HostFile("UserPath.ini");
            const FileRestorer restore(ini);
            ::DeleteFileA(ini.c_str());
            const std::string temp = EnvironmentText("TEMP");
            ::SetEnvironmentVariableA("TEMP", PatternTrap(places, length < 32767 ? length : 32766).c_str());
            const std::string code = Expect(DeleteLocalUserTmpFiles(nullptr), 0);
            ::SetEnvironmentVariableA("TEMP", temp.c_str());
            return code;
        });
        add("SaveUserPathCfg", Label("TEMP pattern trap", length), Kind::kAccepted, [places, length] {
            const std::string temp = EnvironmentText("TEMP");
            const std::string tmp = EnvironmentText("TMP");
            ::SetEnvironmentVariableA("TEMP", PatternTrap(places, length < 32767 ? length : 32766).c_str());
            const std::string ini = HostFile("UserPath.ini");
            const FileRestorer restore(ini);
            std::string code = Expect(SaveUserPathCfg(), 0);
            const std::string recorded = ReadIni(ini, "Path", "TEMP");
            ::SetEnvironmentVariableA("TEMP", temp.c_str());
            if (code.empty() && recorded != tmp) code = "recorded \"" + recorded.substr(0, 80) + "...\", not TMP";
            return code;
        });
    }
    add("SaveUserPathCfg", "no arguments", Kind::kAccepted, [] {
        const FileRestorer restore(HostFile("UserPath.ini"));
        return Expect(SaveUserPathCfg(), 0);
    });
    add("DeleteLocalUserRecyleBin", "no arguments", Kind::kAccepted,
        [] { return Expect(DeleteLocalUserRecyleBin(), 0); });
    add("DeleteLocalUserClipBoard", "no arguments", Kind::kAccepted,
        [] { return Expect(DeleteLocalUserClipBoard(), 0); });

    // ---- Browser traces
    add("Cancel_Delete_History", "no arguments", Kind::kInert, [] { return Expect(Cancel_Delete_History(), 0); });
    struct Entry {
        const char* name;
        ResultCode (*call)(const char*);
        unsigned int refusal;
    };
    for (const Entry& entry : {Entry{"IE_Delete_History", &IE_Delete_History, 0x0E5AA002u},
                               Entry{"Firefox_Delete_History", &Firefox_Delete_History, 0x0E7DA002u},
                               Entry{"Google_Delete_History", &Google_Delete_History, 0x0E9CA002u}}) {
        add(entry.name, "absent name", Kind::kRefused, [entry] { return Expect(entry.call(nullptr), entry.refusal); });
        add(entry.name, "empty name", Kind::kRefused, [entry] { return Expect(entry.call(""), entry.refusal); });
        // Names that begin like an item are no item: nothing is cleaned.
        for (const char* item : {"TempDir", "BrownHistory", "Cookies", "FormData", "TypedUrl", "DownHistory"}) {
            for (const std::size_t length : kTextLengths) {
                add(entry.name, Label((std::string(item) + "...").c_str(), length), Kind::kInert,
                    [entry, item, length] { return Expect(entry.call(PaddedTo(item, length).c_str()), 0); });
            }
            add(entry.name, std::string(item) + " and a blank", Kind::kInert,
                [entry, item] { return Expect(entry.call((std::string(item) + " ").c_str()), 0); });
        }
    }
    for (const char* name : {"DeleteLocalUserInternetTmpFiles", "DeleteLocalUserInternetBroHistory",
                             "DeleteLocalUserInternetCookies"}) {
        const std::string export_ = name;
        const auto clean = export_ == "DeleteLocalUserInternetTmpFiles"     ? &DeleteLocalUserInternetTmpFiles
                           : export_ == "DeleteLocalUserInternetBroHistory" ? &DeleteLocalUserInternetBroHistory
                                                                            : &DeleteLocalUserInternetCookies;
        add(name, "no arguments", Kind::kAccepted, [clean] { return Expect(clean(), 0); });
    }
    add("DeleteLocalUserInternetTypedUrls", "no arguments", Kind::kAccepted, [] {
        const unsigned int got = DeleteLocalUserInternetTypedUrls();
        return got == 0 || got == ERROR_FILE_NOT_FOUND ? std::string() : "expected 0 or 2, got " + Hex(got);
    });
    add("ScanLocalUserInternetCookies", "no callback", Kind::kInert,
        [] { return Expect(ScanLocalUserInternetCookies(nullptr), 0); });
    add("ScanLocalUserInternetCookies", "checking callback", Kind::kInert, [] {
        g_seen.Reset();
        const std::string code = Expect(ScanLocalUserInternetCookies(&CheckItem), 0);
        return code.empty() ? ItemsWellFormed(0) : code;
    });
    add("DeleteLocalUserInternetIndexFiles", "no arguments", Kind::kInert,
        [] { return Expect(DeleteLocalUserInternetIndexFiles(), 0); });
    add("DeleteLocalUserAppMediaPlayList", "no arguments", Kind::kInert,
        [] { return Expect(DeleteLocalUserAppMediaPlayList(), 0); });

    // ---- Application traces (Plug-Ins beside the host holds an application
    // whose name has 259 characters, "N...N")
    add("ScanAppInfo", "no callback", Kind::kInert, [] { return Expect(ScanAppInfo(nullptr), 0); });
    add("ScanAppInfo", "checking callback, names and descriptions of 300 and more", Kind::kInert, [] {
        g_seen.Reset();
        const std::string code = Expect(ScanAppInfo(&CheckApp), 0);
        if (!code.empty()) return code;
        return g_seen.items == 0 ? std::string("no application reported") : ItemsWellFormed(259);
    });
    add("EraseAppInfo", "absent name", Kind::kRefused, [] { return Expect(EraseAppInfo(nullptr), 0x0D6CA002u); });
    add("EraseAppInfo", "empty name", Kind::kRefused, [] { return Expect(EraseAppInfo(""), 0x0D6CA002u); });
    add("EraseAppInfo", "before any scan", Kind::kRefused,
        [] { return Expect(EraseAppInfo(std::string(259, 'N').c_str()), 0x0D79A002u); });
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        add("EraseAppInfo", Label("recorded name and more", length), Kind::kRefused, [length] {
            (void)ScanAppInfo(nullptr);
            return Expect(EraseAppInfo(PaddedTo(std::string(259, 'N'), length, 'N').c_str()), 0x0D79A002u);
        });
    }
    add("EraseAppInfo", "a name of 258 that the recorded one begins with", Kind::kRefused, [] {
        (void)ScanAppInfo(nullptr);
        return Expect(EraseAppInfo(std::string(258, 'N').c_str()), 0x0D79A002u);
    });

    // ---- Private disk (mount.ini and options.ini beside the host hold
    // records and letters of all five folders)
    struct LetterReader {
        const char* name;
        ResultCode (*call)(int, char*);
        unsigned int refusal;
    };
    for (const LetterReader& reader :
         {LetterReader{"GetOptionPrivateDrive", &GetOptionPrivateDrive, 0x0AB8A002u},
          LetterReader{"GetOptionPrivateDriveDefault", &GetOptionPrivateDriveDefault, 0x0AE6A002u},
          LetterReader{"GetMountDiskLetter", &GetMountDiskLetter, 0x08F1A002u}}) {
        for (const int index : kIndexes) {
            add(reader.name, "index " + std::to_string(index), Kind::kRefused, [reader, index] {
                GuardedBuffer letter(1);
                std::string code = Expect(reader.call(index, letter.data()), reader.refusal);
                if (code.empty() && !letter.Untouched()) code = "the letter was written";
                return code;
            });
        }
        add(reader.name, "absent letter", Kind::kRefused,
            [reader] { return Expect(reader.call(0, nullptr), reader.refusal); });
    }
    for (const char* name : {"GetOptionPrivateDrive", "GetOptionPrivateDriveDefault"}) {
        const bool wanted = std::string(name) == "GetOptionPrivateDrive";
        const auto read = wanted ? &GetOptionPrivateDrive : &GetOptionPrivateDriveDefault;
        const std::string section = wanted ? "PrivateDisk" : "PrivateDisk_Default";
        std::string binary;
        for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 251 + 7) & 0xFF));
        struct Content {
            const char* label;
            std::string bytes;
            char want;
        };
        const std::vector<Content> contents = {
            {"every folder: exactly one byte", "", 0},
            {"a value of 32000 without a line end", "[" + section + "]\r\nPVF_MyDocument=" + std::string(32000, 'Q'), 'Q'},
            {"an empty value", "[" + section + "]\r\nPVF_MyDocument=\r\n", ' '},
            {"binary garbage", binary, ' '},
            {"no line ends at all", "[" + section + "]PVF_MyDocument=Q", ' '},
        };
        for (const Content& content : contents) {
            add(name, content.label, Kind::kInert, [content, read] {
                const FileRestorer restore(HostFile("options.ini"));
                if (!content.bytes.empty()) WriteRawFile(HostFile("options.ini"), content.bytes);
                for (int index = 0; index < (content.bytes.empty() ? 5 : 1); ++index) {
                    GuardedBuffer letter(1);
                    std::string code = Expect(read(index, letter.data()), 0);
                    if (!letter.GuardIntact()) return std::string("written past the letter");
                    if (code.empty() && content.want != 0 && letter.data()[0] != content.want) {
                        code = std::string("read '") + letter.data()[0] + "', not '" + content.want + "'";
                    }
                    if (code.empty() && letter.Untouched()) code = "no letter written";
                    if (!code.empty()) return code;
                }
                return std::string();
            });
        }
    }
    for (const int index : kIndexes) {
        add("SetOptionPrivateDrive", "index " + std::to_string(index), Kind::kRefused,
            [index] { return Expect(SetOptionPrivateDrive(index, "P"), 0x0B14A002u); });
    }
    for (const std::size_t length : kTextLengths) {
        add("SetOptionPrivateDrive", Label("text", length), Kind::kAccepted, [length] {
            std::string code = Expect(SetOptionPrivateDrive(1, PaddedTo("K", length, 'k').c_str()), 0);
            // Wine's profile functions drop a value of 32767 characters or
            // more and still report the write as done (measured).
            if (length >= 32767) return code;
            char letter = 0;
            if (code.empty() && (GetOptionPrivateDrive(1, &letter) != 0 || letter != 'K')) code = "does not read back";
            return code;
        });
    }
    add("SetOptionPrivateDrive", "absent text removes the entry", Kind::kAccepted, [] {
        std::string code = Expect(SetOptionPrivateDrive(2, nullptr), 0);
        char letter = 0;
        if (code.empty() && (GetOptionPrivateDrive(2, &letter) != 0 || letter != ' ')) code = "not read as a space";
        return code;
    });

    add("GetMountDiskPath", "absent buffer", Kind::kRefused,
        [] { return Expect(GetMountDiskPath(0, nullptr), 0x0902A002u); });
    for (const int index : kIndexes) {
        add("GetMountDiskPath", "index " + std::to_string(index), Kind::kRefused, [index] {
            GuardedBuffer out(260);
            std::string code = Expect(GetMountDiskPath(index, out.data()), 0x091CA002u);
            if (!out.GuardIntact()) return std::string("written past the buffer");
            for (int i = 0; code.empty() && i < 260; ++i) {
                if (out.data()[i] != 0) code = "the buffer is not cleared";
            }
            return code;
        });
    }
    add("GetMountDiskPath", "every folder", Kind::kInert, [] {
        for (int index = 0; index < 5; ++index) {
            GuardedBuffer out(260);
            std::string code = Expect(GetMountDiskPath(index, out.data()), 0);
            if (!out.GuardIntact()) return std::string("written past the buffer");
            if (code.empty() && !TerminatedWithin(out.data(), 260)) code = "no terminator";
            if (!code.empty()) return code;
        }
        return std::string();
    });
    add("GetMountDiskPath", "a recorded path of 1000 without a line end", Kind::kInert, [] {
        const FileRestorer restore(HostFile("mount.ini"));
        WriteRawFile(HostFile("mount.ini"), "[PVF_MyPhote]\r\ndriver=none\r\npath=C:\\" + std::string(997, 'p'));
        GuardedBuffer out(260);
        std::string code = Expect(GetMountDiskPath(1, out.data()), 0);
        if (!out.GuardIntact()) return std::string("written past the buffer");
        if (code.empty() && !out.HoldsText("C:\\" + std::string(256, 'p'))) code = "not the first 259 characters";
        return code;
    });
    add("GetMountDiskLetter", "a recorded drive of 1000 characters", Kind::kInert, [] {
        const FileRestorer restore(HostFile("mount.ini"));
        WriteRawFile(HostFile("mount.ini"), "[PVF_MyAudio]\r\ndriver=Q:" + std::string(998, 'q') + "\r\npath=C:\\x\r\n");
        GuardedBuffer letter(1);
        std::string code = Expect(GetMountDiskLetter(2, letter.data()), 0);
        if (!letter.GuardIntact()) return std::string("written past the letter");
        if (code.empty() && letter.data()[0] != 'Q') code = "not the recorded letter";
        return code;
    });
    add("GetMountDiskLetter", "binary garbage in mount.ini", Kind::kInert, [] {
        const FileRestorer restore(HostFile("mount.ini"));
        std::string binary;
        for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + 3) & 0xFF));
        WriteRawFile(HostFile("mount.ini"), binary);
        GuardedBuffer letter(1);
        std::string code = Expect(GetMountDiskLetter(0, letter.data()), 0x08F9A001u);
        if (code.empty() && !letter.Untouched()) code = "the letter was written";
        return code;
    });

    for (const char* name : {"MountDisk", "UnMountDisk"}) {
        const bool mount = std::string(name) == "MountDisk";
        for (const int index : kIndexes) {
            add(name, "index " + std::to_string(index), Kind::kRefused, [mount, index] {
                return Expect(mount ? MountDisk(index) : UnMountDisk(index), mount ? 0x059EA002u : 0x0823A002u);
            });
        }
    }
    for (const int index : kIndexes) {
        add("MountDisk2", "index " + std::to_string(index), Kind::kRefused,
            [index] { return Expect(MountDisk2(index, 'P'), 0x072DA002u); });
    }
    // Only a letter reaches cmd.exe's command line.
    const int kNoLetters[] = {'1', '\\', '"', '%', ':', '&', '|', 0, -1, INT_MIN, INT_MAX, 0x100 + '"', 0x7F, 0xC4};
    for (const int letter : kNoLetters) {
        add("MountDisk2", "letter " + std::to_string(letter), Kind::kRefused,
            [letter] { return Expect(MountDisk2(0, letter), 0x0730A002u); });
    }
    // A recorded drive that is no letter is never put on a command line.
    add("UnMountDisk", "a recorded drive that is no letter", Kind::kInert, [] {
        const FileRestorer restore(HostFile("mount.ini"));
        WriteRawFile(HostFile("mount.ini"), "[PVF_MyVideo]\r\ndriver=\" & del C:\\*\r\npath=C:\\x\r\n");
        return Expect(UnMountDisk(3), 0);  // nothing is mapped, nothing started
    });

    add("GetUsingDrive", "absent buffer", Kind::kRefused, [] { return Expect(GetUsingDrive(nullptr), 0x09DDA002u); });
    add("GetUnUseDrive", "absent buffer", Kind::kInert, [] { return Expect(GetUnUseDrive(nullptr), 0); });
    for (const char* name : {"GetUsingDrive", "GetUnUseDrive"}) {
        const bool used = std::string(name) == "GetUsingDrive";
        add(name, "a buffer of 27", Kind::kAccepted, [used] {
            GuardedBuffer out(27);
            std::string code = Expect(used ? GetUsingDrive(out.data()) : GetUnUseDrive(out.data()), 0);
            if (!out.GuardIntact()) return std::string("written past the buffer");
            if (code.empty() && !TerminatedWithin(out.data(), 27)) code = "no terminator";
            for (const char* c = out.data(); code.empty() && *c != '\0'; ++c) {
                if (*c < 'A' || *c > 'Z' || (c != out.data() && c[-1] >= *c && !used)) code = "not letters in order";
            }
            return code;
        });
    }

    add("ShellExecuteNonElevated", "absent target", Kind::kRefused,
        [] { return Expect(ShellExecuteNonElevated(nullptr), 0x0954A002u); });
    add("ShellExecuteNonElevated", "empty target", Kind::kRefused,
        [] { return Expect(ShellExecuteNonElevated(""), 0x0954A002u); });
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        add("ShellExecuteNonElevated", Label("file trap", length), Kind::kRefused, [places, length] {
            return Expect(ShellExecuteNonElevated(FileTrap(places, length).c_str()), 0x0954A002u);
        });
    }
    for (const int flag : {0, -1, 5, INT_MIN, INT_MAX}) {
        add("SetUnmountDiskFlag", "flag " + std::to_string(flag), Kind::kAccepted,
            [flag] { return Expect(SetUnmountDiskFlag(flag), 0); });
    }
    add("CheckUnmountDisk", "no arguments", Kind::kAccepted, [] {
        const unsigned int got = CheckUnmountDisk();
        return got == 0 || got == 0x0982A001u ? std::string() : "expected 0 or 0x0982A001, got " + Hex(got);
    });
    add("InstallMountDisk", "no arguments", Kind::kAccepted, [] { return Expect(InstallMountDisk(), 0); });

    // ---- Account and start-up settings
    add("SetUserPw", "absent password", Kind::kRefused,
        [] { return Expect(SetUserPw("someone", nullptr), 0x023DA002u); });
    add("SetUserPw", "empty password", Kind::kRefused, [] { return Expect(SetUserPw("someone", ""), 0x023DA002u); });
    for (const std::size_t length : kTextLengths) {
        const std::string text(length, 'p');
        if (length == 259) {
            add("SetUserPw", Label("password and name", length), Kind::kAccepted, [text] {
                std::string code = Expect(SetUserPw(text.c_str(), text.c_str()), 0);
                if (code.empty() && std::string(GetPw()) != text) code = "the password does not read back";
                if (code.empty() && std::string(GetUser()) != text) code = "the name does not read back";
                return code;
            });
            continue;
        }
        add("SetUserPw", Label("password", length), Kind::kRefused,
            [text] { return Expect(SetUserPw(nullptr, text.c_str()), 0x023DA002u); });
        add("SetUserPw", Label("name", length), Kind::kRefused,
            [text] { return Expect(SetUserPw(text.c_str(), "secret"), 0x023DA002u); });
    }
    add("GetUserPw", "absent password buffer", Kind::kRefused, [] {
        GuardedBuffer name(260);
        std::string code = Expect(GetUserPw(name.data(), nullptr), 0x0261A002u);
        if (code.empty() && !name.Untouched()) code = "the name buffer was written";
        return code;
    });
    add("GetUserPw", "absent name buffer", Kind::kAccepted, [] {
        (void)SetUserPw(nullptr, "secret");
        GuardedBuffer password(260);
        std::string code = Expect(GetUserPw(nullptr, password.data()), 0);
        if (code.empty() && !password.HoldsText("secret")) code = "the password was not read";
        if (code.empty() && !password.GuardIntact()) code = "written past the password buffer";
        return code;
    });
    // Stored texts of the longest size a buffer takes, and stored values too
    // long for it, in both stored forms.
    struct Stored {
        const char* label;
        std::function<void()> store;
        std::string want;  // "" : the buffers stay as they were
    };
    const std::string longest(259, 's');
    const std::vector<Stored> stored = {
        {"stored texts of 259", [longest] { (void)SetUserPw(longest.c_str(), longest.c_str()); }, longest},
        {"stored old form of 259",
         [longest] {
             SetRaw(kAccountKey, "datU", REG_BINARY, Complemented(longest));
             SetRaw(kAccountKey, "datP", REG_BINARY, Complemented(longest));
         },
         longest},
        {"stored old form of 1000",
         [] {
             SetRaw(kAccountKey, "datU", REG_BINARY, Complemented(std::string(1000, 'u')));
             SetRaw(kAccountKey, "datP", REG_BINARY, Complemented(std::string(1000, 'p')));
         },
         ""},
        {"stored old form of 260 bytes without a terminator",
         [] {
             const std::string bytes = Complemented(std::string(260, 'u')).substr(0, 260);
             SetRaw(kAccountKey, "datU", REG_BINARY, bytes);
             SetRaw(kAccountKey, "datP", REG_BINARY, bytes);
         },
         std::string(259, 'u')},
        {"stored protected form of 1000",
         [] {
             SetRaw(kAccountKey, "datU", REG_BINARY, ProtectedValue(std::string(1000, 'u')));
             SetRaw(kAccountKey, "datP", REG_BINARY, ProtectedValue(std::string(1000, 'p')));
         },
         ""},
        {"stored protected form with a broken blob",
         [] {
             SetRaw(kAccountKey, "datU", REG_BINARY, std::string(kestrune::settings::kProtectedTag) + "broken");
             SetRaw(kAccountKey, "datP", REG_BINARY, std::string(kestrune::settings::kProtectedTag) + "broken");
         },
         ""},
    };
    for (const Stored& state : stored) {
        add("GetUserPw", state.label, Kind::kAccepted, [state] {
            state.store();
            GuardedBuffer name(260);
            GuardedBuffer password(260);
            std::string code = Expect(GetUserPw(name.data(), password.data()), 0);
            if (!name.GuardIntact() || !password.GuardIntact()) return std::string("written past a buffer");
            if (code.empty() && state.want.empty() && (!name.Untouched() || !password.Untouched())) {
                code = "an unreadable value changed a buffer";
            }
            if (code.empty() && !state.want.empty() && (!name.HoldsText(state.want) || !password.HoldsText(state.want))) {
                code = "the stored texts were not read whole";
            }
            return code;
        });
        for (const char* which : {"GetUser", "GetPw"}) {
            add(which, state.label, Kind::kAccepted, [state, which] {
                state.store();
                const char* text = std::string(which) == "GetUser" ? GetUser() : GetPw();
                if (text == nullptr) return std::string("a null text");
                if (!TerminatedWithin(text, 260)) return std::string("a text longer than 259");
                return std::string(text) == state.want ? std::string() : std::string("not the stored text");
            });
        }
    }
    add("DeleteUserPw", "no arguments", Kind::kAccepted, [] { return Expect(DeleteUserPw(), 0); });
    add("SetUserEmail", "absent address", Kind::kRefused, [] { return Expect(SetUserEmail(nullptr), 0x0E25A002u); });
    add("SetUserEmail", "empty address", Kind::kRefused, [] { return Expect(SetUserEmail(""), 0x0E25A002u); });
    for (const std::size_t length : kTextLengths) {
        const std::string address = PaddedTo("someone@example.invalid", length, 'e');
        add("SetUserEmail", Label("address", length), length == 259 ? Kind::kAccepted : Kind::kRefused,
            [address, length] { return Expect(SetUserEmail(address.c_str()), length == 259 ? 0 : 0x0E25A002u); });
    }
    add("GetUserEmail", "absent buffer", Kind::kRefused, [] { return Expect(GetUserEmail(nullptr), 0x0E35A002u); });
    add("GetUserEmail", "stored address of 259", Kind::kAccepted, [] {
        const std::string address = PaddedTo("someone@example.invalid", 259, 'e');
        (void)SetUserEmail(address.c_str());
        GuardedBuffer buffer(260);
        std::string code = Expect(GetUserEmail(buffer.data()), 0);
        if (!buffer.GuardIntact()) return std::string("written past the buffer");
        if (code.empty() && !buffer.HoldsText(address)) code = "the address was not read whole";
        return code;
    });
    for (const bool protectedForm : {false, true}) {
        add("GetUserEmail", protectedForm ? "stored protected form of 1000" : "stored old form of 1000",
            Kind::kAccepted, [protectedForm] {
                const std::string text(1000, 'e');
                SetRaw(kAccountKey, "datE", REG_BINARY, protectedForm ? ProtectedValue(text) : Complemented(text));
                GuardedBuffer buffer(260);
                std::string code = Expect(GetUserEmail(buffer.data()), 0x0E38A002u);
                if (code.empty() && !buffer.Untouched()) code = "the buffer was written";
                return code;
            });
    }
    add("InstallScheduleStartup", "no arguments", Kind::kAccepted,
        [] { return Expect(static_cast<unsigned>(InstallScheduleStartup()), 0); });
    add("InstallScheduleStartup2", "absent path", Kind::kRefused,
        [] { return Expect(static_cast<unsigned>(InstallScheduleStartup2(nullptr)), 1); });
    add("InstallScheduleStartup2", "empty path", Kind::kRefused,
        [] { return Expect(static_cast<unsigned>(InstallScheduleStartup2("")), 1); });
    add("InstallScheduleStartup2", "path with a double quote", Kind::kRefused, [places] {
        return Expect(static_cast<unsigned>(InstallScheduleStartup2((places.scratch + "\\a\" /evil").c_str())), 1);
    });
    for (const std::size_t length : kTextLengths) {
        const std::string path = length == 259 ? MissingPath(places, length) : FileTrap(places, length);
        add("InstallScheduleStartup2", Label("path", length), length == 259 ? Kind::kAccepted : Kind::kRefused,
            [path, length] {
                return Expect(static_cast<unsigned>(InstallScheduleStartup2(path.c_str())), length == 259 ? 0 : 1);
            });
    }
    return rows;
}

}  // namespace

KT_SCENARIO(Hostile) {
    if (args.size() < 5) {
        std::printf("usage: Hostile unchanged|accepted EXPORT SCRATCH TRAPFILE TRAPPATTERN\n");
        return 100;
    }
    const bool unchanged = args[0] == "unchanged";
    const std::string& exportName = args[1];
    const TextPlaces places{args[2], args[3], args[4]};
    int rows = 0;
    int failed = 0;
    for (const Row& row : AllRows(places)) {
        if (row.exportName != exportName || (row.kind != Kind::kAccepted) != unchanged) continue;
        ++rows;
        std::printf("row %s | %s | ", row.exportName.c_str(), row.label.c_str());
        std::fflush(stdout);  // a crash shows which row it was
        const std::string outcome = row.run();
        if (outcome.empty()) {
            std::printf("ok\n");
        } else {
            std::printf("FAILED: %s\n", outcome.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    std::printf("rows %d failed %d\n", rows, failed);
    return failed;
}

// Every export name of the table, one per line (the test's list of exports).
KT_SCENARIO(HostileExports) {
    const TextPlaces places{"C:\\x", "C:\\x", "C:\\x"};
    std::vector<std::string> names;
    for (const Row& row : AllRows(places)) {
        bool listed = false;
        for (const std::string& name : names) listed = listed || name == row.exportName;
        if (!listed) names.push_back(row.exportName);
    }
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return 0;
}
