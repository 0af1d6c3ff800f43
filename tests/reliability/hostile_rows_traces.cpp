// Hostile-input rows of Windows usage traces.
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddTracesRows(const TextPlaces& places, Rows& rows) {
    const RowAdder add{rows};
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
            const std::string recorded = ReadIni(ini, "Path", "TEMP", "");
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
}

}  // namespace kt::reliability
