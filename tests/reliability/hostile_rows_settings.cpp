// Hostile-input rows of account and start-up settings.
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddSettingsRows(const TextPlaces& places, Rows& rows) {
    const RowAdder add{rows};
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
    // The Run value is a command line started at log-on.
    for (const char* path : {"QDM.exe", "Tool\\QDM.exe", "C:QDM.exe", "\\QDM.exe"}) {
        add("InstallScheduleStartup2", std::string("relative path ") + path, Kind::kRefused,
            [path] { return Expect(static_cast<unsigned>(InstallScheduleStartup2(path)), 1); });
    }
    add("InstallScheduleStartup2", "path with a line break", Kind::kRefused, [places] {
        const std::string path = places.scratch + "\\QDM.exe\r\n\"C:\\evil.exe";
        return Expect(static_cast<unsigned>(InstallScheduleStartup2(path.c_str())), 1);
    });
    for (const std::size_t length : kTextLengths) {
        const std::string path = length == 259 ? MissingPath(places, length) : FileTrap(places, length);
        add("InstallScheduleStartup2", Label("path", length), length == 259 ? Kind::kAccepted : Kind::kRefused,
            [path, length] {
                return Expect(static_cast<unsigned>(InstallScheduleStartup2(path.c_str())), length == 259 ? 0 : 1);
            });
    }
}

}  // namespace kt::reliability
