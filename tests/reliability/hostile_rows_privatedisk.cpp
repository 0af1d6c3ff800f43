// Hostile-input rows of the private disk (mount.ini and options.ini beside the host hold records
// and letters of all five folders).
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddPrivateDiskRows(const TextPlaces& places, Rows& rows) {
    const RowAdder add{rows};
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
            // Only the first character is stored: every length reads back.
            std::string code = Expect(SetOptionPrivateDrive(1, PaddedTo("K", length, 'k').c_str()), 0);
            char letter = 0;
            if (code.empty() && (GetOptionPrivateDrive(1, &letter) != 0 || letter != 'K')) code = "does not read back";
            return code;
        });
    }
    // A line break would make sections and keys of its own in options.ini.
    for (const char* text : {"K\r\n[SecureDelete]\r\nWipe=0", "K\nPVF_MyGame=Q", "\r", "K\t", "\x1B"}) {
        add("SetOptionPrivateDrive", "text with a control character", Kind::kRefused,
            [text] { return Expect(SetOptionPrivateDrive(1, text), 0x0B14A002u); });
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
    // A letter the system lists is some other drive: never mapped, recorded
    // or labelled.
    for (const int letter : {int{'C'}, int{'c'}, 0x100 + 'C'}) {
        add("MountDisk2", "letter in use " + std::to_string(letter), Kind::kRefused,
            [letter] { return Expect(MountDisk2(0, letter), 0x0731A002u); });
    }
    // Recorded paths the private disk never acts on.
    struct BadRecord {
        const char* label;
        std::string path;
    };
    const std::vector<BadRecord> badRecords = {
        {"a relative recorded path", "PVF_MyDocument"},
        {"a recorded path that climbs", places.scratch + "\\..\\PVF_up"},
        {"a recorded switch", "/d"},
        {"a recorded drive root", "C:\\"},
        {"a recorded path of 300", "C:\\" + std::string(297, 'p')},
        {"the Windows folder recorded", "C:\\windows"},
    };
    for (const BadRecord& record : badRecords) {
        add("MountDisk2", record.label, Kind::kRefused, [record] {
            const FileRestorer restore(HostFile("mount.ini"));
            WriteRawFile(HostFile("mount.ini"), "[PVF_MyVideo]\r\ndriver=none\r\npath=" + record.path + "\r\n");
            return Expect(MountDisk2(3, 'K'), 0x0743A001u);
        });
    }
    // A recorded drive that is no letter is never put on a command line.
    add("UnMountDisk", "a recorded drive that is no letter", Kind::kInert, [] {
        const FileRestorer restore(HostFile("mount.ini"));
        WriteRawFile(HostFile("mount.ini"), "[PVF_MyVideo]\r\ndriver=\" & del C:\\*\r\npath=C:\\x\r\n");
        return Expect(UnMountDisk(3), 0);  // no command is started; the record is reset (and put back here)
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
}

}  // namespace kt::reliability
