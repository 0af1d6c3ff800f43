// Hostile-input rows of secure deletion.
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddWipeRows(const TextPlaces& places, Rows& rows) {
    const RowAdder add{rows};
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
    for (const int passes : {0, INT_MAX}) {
        add("Kestrune2", "missing path, passes " + std::to_string(passes), Kind::kInert,
            [places, passes] { return Expect(Kestrune2(MissingPath(places, 259).c_str(), passes, nullptr), 0); });
    }
    // A negative count would be a round count beyond any end: refused before
    // anything is listed, even a file that needs no round.
    for (const int passes : {-1, INT_MIN}) {
        add("Kestrune2", "missing path, passes " + std::to_string(passes), Kind::kRefused, [places, passes] {
            return Expect(Kestrune2(MissingPath(places, 259).c_str(), passes, nullptr), 0x0287A002u);
        });
    }
    // Its fixture is a file of its own, which stays.
    add("Kestrune2", "empty file, passes -1", Kind::kAccepted, [places] {
        const std::string path = MakeFile(places, "empty.bin", 0);
        g_seen.Reset();
        std::string code = Expect(Kestrune2(path.c_str(), -1, &CheckProgress), 0x0287A002u);
        if (code.empty() && !Exists(path)) code = "the file was wiped";
        if (code.empty() && g_seen.items != 0) code = "progress of a refused wipe";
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
        unsigned int failed;
    };
    for (const Wiper& wiper : {Wiper{"Kestrune", &Kestrune, 0x02A0A002u, 0x02A1A002u, 0x034EA001u},
                               Wiper{"SafeFree", &SafeFree, 0x0387A002u, 0x0388A002u, 0x0437A001u}}) {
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
        // Accepted and handed to the wiper, which finds nothing: it says so,
        // and the call gives its failure code.
        add(wiper.name, "empty path", Kind::kInert,
            [wiper] { return Expect(wiper.call("", 1, &CheckProgress), wiper.failed); });
        add(wiper.name, "missing path of 259, passes 2147483647", Kind::kInert, [wiper, places] {
            return Expect(wiper.call(MissingPath(places, 259).c_str(), INT_MAX, &CheckProgress), wiper.failed);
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
}

}  // namespace kt::reliability
