// The account store on the user's real registry key, which a guard puts back
// as it was: every code, both stored forms, the 260-byte buffers.
#include <gtest/gtest.h>

#include <windows.h>

#include <wincrypt.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "frame/win_handle.h"
#include "kestrune.h"
#include "settings/account_store.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace kestrune::settings {
namespace {

constexpr char kProductKey[] = "software\\Quenfold";
const HKEY kRoot = HKEY_CURRENT_USER;

// What earlier versions stored: each byte complemented, then one 0x00.
std::string OldForm(const std::string& text) {
    std::string bytes;
    for (const char c : text) bytes.push_back(static_cast<char>(0xFF - static_cast<unsigned char>(c)));
    bytes.push_back('\0');
    return bytes;
}

// A host buffer of 260 bytes with poisoned bytes behind it.
struct HostBuffer {
    char bytes[300];
    HostBuffer() { std::memset(bytes, '#', sizeof bytes); }
    explicit HostBuffer(const char* text) : HostBuffer() { std::strcpy(bytes, text); }
    bool TailIntact() const {
        for (std::size_t i = KESTRUNE_PATH_SIZE; i < sizeof bytes; ++i) {
            if (bytes[i] != '#') return false;
        }
        return true;
    }
    bool Untouched() const {
        for (const char c : bytes) {
            if (c != '#') return false;
        }
        return true;
    }
};

bool FailToProtect(std::string_view, std::string*) { return false; }

class AccountStore : public ::testing::Test {
protected:
    void SetUp() override { kt::DeleteKeyTree(kRoot, kProductKey); }

    static std::optional<std::string> Raw(const char* value, DWORD* type = nullptr) {
        return kt::GetRaw(kRoot, kAccountKey, value, type);
    }
    static bool IsProtected(const char* value) {
        return Raw(value).value_or("").substr(0, 4) == std::string("\0KA1", 4);
    }
    static void StoreRaw(const char* value, const std::string& bytes) {
        ASSERT_TRUE(kt::CreateKey(kRoot, kAccountKey));
        ASSERT_TRUE(kt::SetBinary(kRoot, kAccountKey, value, bytes));
    }
    // Every way the host reads the three values, checked against what is
    // expected (nullopt: nothing readable is stored).
    static void ExpectReads(const std::optional<std::string>& user, const std::optional<std::string>& password,
                            const std::optional<std::string>& email) {
        HostBuffer userBuffer, passwordBuffer, emailBuffer;
        EXPECT_EQ(GetUserPw(userBuffer.bytes, passwordBuffer.bytes), 0u);
        if (user) {
            EXPECT_EQ(std::string(userBuffer.bytes), *user);
        } else {
            EXPECT_TRUE(userBuffer.Untouched()) << "the user-name buffer changed";
        }
        if (password) {
            EXPECT_EQ(std::string(passwordBuffer.bytes), *password);
        } else {
            EXPECT_TRUE(passwordBuffer.Untouched()) << "the password buffer changed";
        }
        EXPECT_EQ(std::string(GetUser()), user.value_or(""));
        EXPECT_EQ(std::string(GetPw()), password.value_or(""));
        if (email) {
            EXPECT_EQ(GetUserEmail(emailBuffer.bytes), 0u);
            EXPECT_EQ(std::string(emailBuffer.bytes), *email);
        } else {
            EXPECT_EQ(GetUserEmail(emailBuffer.bytes), 0x0E38A002u);
            EXPECT_TRUE(emailBuffer.Untouched()) << "the e-mail buffer changed";
        }
        EXPECT_TRUE(userBuffer.TailIntact() && passwordBuffer.TailIntact() && emailBuffer.TailIntact())
            << "wrote past 260 bytes";
    }

    kt::RegistryTreeGuard guard_{kRoot, kProductKey};
};

TEST_F(AccountStore, RoundTrips) {
    struct Case {
        const char* name;
        std::string user;
        std::string password;
        std::string email;
    };
    std::string highBytes;
    for (int b = 0x80; b <= 0xFE; ++b) highBytes.push_back(static_cast<char>(b));
    const Case cases[] = {
        {"plain", "Ann Lee", "s3cret pw", "ann@example.org"},
        {"30-character name, 20-character password", std::string(30, 'n'), "abcdefghij0123456789",
         "first.last@mail.example.com"},
        {"259 characters each", std::string(259, 'u'), std::string(259, 'p'), std::string(259, 'e')},
        {"one character each", "u", "p", "e"},
        {"bytes above 0x7F", "J\xF6rg \xC9", highBytes, "\xE9t\xE9@example.org"},
        {"quotes and percents", "\"O'Neil\" %s", "%n%n\\\"", "a%b@c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SetUserPw(c.user.c_str(), c.password.c_str()), 0u);
        ASSERT_EQ(SetUserEmail(c.email.c_str()), 0u);
        ExpectReads(c.user, c.password, c.email);
    }
}

TEST_F(AccountStore, StoredValuesAreProtectedForTheUser) {
    const std::string user = "Ann Lee", password = "s3cret pw", email = "ann@example.org";
    ASSERT_EQ(SetUserPw(user.c_str(), password.c_str()), 0u);
    ASSERT_EQ(SetUserEmail(email.c_str()), 0u);
    const std::pair<const char*, std::string> values[] = {
        {kUserValue, user}, {kPasswordValue, password}, {kEmailValue, email}};
    for (const auto& [name, text] : values) {
        SCOPED_TRACE(name);
        DWORD type = 0;
        const std::optional<std::string> stored = Raw(name, &type);
        ASSERT_TRUE(stored);
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        // Neither the text nor its complement is anywhere in the stored bytes.
        std::string complement = OldForm(text);
        complement.pop_back();
        EXPECT_EQ(stored->find(text), std::string::npos);
        EXPECT_EQ(stored->find(complement), std::string::npos);
        EXPECT_NE(*stored, OldForm(text));

        // It is the system's protection for this user: the system itself opens it.
        const std::string tag("\0KA1", 4);
        ASSERT_EQ(stored->substr(0, 4), tag);
        const std::string blob = stored->substr(4);
        DATA_BLOB in{static_cast<DWORD>(blob.size()), reinterpret_cast<BYTE*>(const_cast<char*>(blob.data()))};
        DATA_BLOB out{};
        LPWSTR description = nullptr;
        ASSERT_TRUE(::CryptUnprotectData(&in, &description, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                         &out));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out.pbData), out.cbData), text);
        EXPECT_STREQ(description, L"Kestrune account");
        ::LocalFree(out.pbData);
        ::LocalFree(description);
    }
}

TEST_F(AccountStore, OldComplementedStoreStillReads) {
    // The example of the old form: abc is 9E 9D 9C 00.
    EXPECT_EQ(OldForm("abc"), std::string("\x9E\x9D\x9C\0", 4));
    StoreRaw(kUserValue, OldForm("Old User"));
    StoreRaw(kPasswordValue, OldForm("old password"));
    StoreRaw(kEmailValue, OldForm("old@example.org"));
    ExpectReads("Old User", "old password", "old@example.org");
    // Each value that was read is stored again, protected, and reads the same.
    for (const char* name : {kUserValue, kPasswordValue, kEmailValue}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsProtected(name));
    }
    ExpectReads("Old User", "old password", "old@example.org");

    // 259 characters and the 0x00 are exactly the 260 bytes a read allows.
    StoreRaw(kUserValue, OldForm(std::string(259, 'w')));
    StoreRaw(kPasswordValue, OldForm(""));  // an empty text is the single byte 0x00
    ExpectReads(std::string(259, 'w'), "", "old@example.org");
    EXPECT_TRUE(IsProtected(kUserValue));
    EXPECT_TRUE(IsProtected(kPasswordValue));

    // Each reading function stores again what it read, and only that.
    struct Reader {
        const char* name;
        std::function<void()> read;
        bool user, password, email;
    };
    HostBuffer first, second;
    const Reader readers[] = {
        {"GetUser", [] { EXPECT_STREQ(GetUser(), "u"); }, true, false, false},
        {"GetPw", [] { EXPECT_STREQ(GetPw(), "p"); }, false, true, false},
        {"GetUserPw", [&] { EXPECT_EQ(GetUserPw(first.bytes, second.bytes), 0u); }, true, true, false},
        {"GetUserPw without a name buffer", [&] { EXPECT_EQ(GetUserPw(nullptr, second.bytes), 0u); }, false, true,
         false},
        {"GetUserEmail", [&] { EXPECT_EQ(GetUserEmail(first.bytes), 0u); }, false, false, true},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        StoreRaw(kUserValue, OldForm("u"));
        StoreRaw(kPasswordValue, OldForm("p"));
        StoreRaw(kEmailValue, OldForm("e@x"));
        reader.read();
        EXPECT_EQ(IsProtected(kUserValue), reader.user);
        EXPECT_EQ(IsProtected(kPasswordValue), reader.password);
        EXPECT_EQ(IsProtected(kEmailValue), reader.email);
    }
    ExpectReads("u", "p", "e@x");

    // Storing again replaces the old form by the protected one.
    ASSERT_EQ(SetUserPw("New User", "new password"), 0u);
    EXPECT_EQ(Raw(kPasswordValue)->substr(0, 4), std::string("\0KA1", 4));
    ExpectReads("New User", "new password", "e@x");
}

TEST_F(AccountStore, UnreadableValuesCountAsMissing) {
    const std::string tag("\0KA1", 4);
    std::string tooLongBlob;  // the system's protection of a text that no host buffer holds
    {
        const std::string text(300, 'L');
        DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
        DATA_BLOB out{};
        ASSERT_TRUE(::CryptProtectData(&in, L"x", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out));
        tooLongBlob.assign(reinterpret_cast<char*>(out.pbData), out.cbData);
        ::LocalFree(out.pbData);
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"old form longer than 260 bytes", OldForm(std::string(260, 'x'))},
        {"tag alone", tag},
        {"tag and damaged blob", tag + std::string(200, '\x5A')},
        {"protected text longer than 259 bytes", tag + tooLongBlob},
        {"value beyond the read capacity", tag + std::string(kAccountReadCapacity, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRaw(kUserValue, c.bytes);
        StoreRaw(kPasswordValue, c.bytes);
        StoreRaw(kEmailValue, c.bytes);
        ExpectReads(std::nullopt, std::nullopt, std::nullopt);
    }
}

TEST_F(AccountStore, NothingStoredYet) {
    ExpectReads(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_NE(GetUser(), nullptr);
    EXPECT_STREQ(GetUser(), "");
    EXPECT_STREQ(GetPw(), "");
    // The key itself without values reads the same.
    ASSERT_TRUE(kt::CreateKey(kRoot, kAccountKey));
    ExpectReads(std::nullopt, std::nullopt, std::nullopt);
}

TEST_F(AccountStore, SetUserPwRefusesAndWritesNothing) {
    const std::string tooLong(260, 'x');
    struct Case {
        const char* name;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"no password", "bob", nullptr},
        {"empty password", "bob", ""},
        {"neither", nullptr, nullptr},
        {"no name, empty password", nullptr, ""},
        {"password of 260 characters", "bob", tooLong.c_str()},
        {"name of 260 characters", tooLong.c_str(), "pw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetUserPw(c.user, c.password), 0x023DA002u);
        EXPECT_FALSE(kt::KeyExists(kRoot, kAccountKey));
    }
    // An existing store stays as it was.
    ASSERT_EQ(SetUserPw("kept", "kept pw"), 0u);
    const std::optional<std::string> before = Raw(kPasswordValue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetUserPw(c.user, c.password), 0x023DA002u);
        EXPECT_EQ(Raw(kPasswordValue), before);
        ExpectReads("kept", "kept pw", std::nullopt);
    }
}

TEST_F(AccountStore, SetUserPwWithoutANameKeepsTheStoredName) {
    ASSERT_EQ(SetUserPw("first", "one"), 0u);
    const std::optional<std::string> name = Raw(kUserValue);
    ASSERT_EQ(SetUserPw(nullptr, "two"), 0u);
    EXPECT_EQ(Raw(kUserValue), name);
    ExpectReads("first", "two", std::nullopt);

    // Without any stored name, none is written.
    ASSERT_TRUE(kt::DeleteValue(kRoot, kAccountKey, kUserValue));
    ASSERT_EQ(SetUserPw(nullptr, "three"), 0u);
    EXPECT_FALSE(Raw(kUserValue));
    ExpectReads(std::nullopt, "three", std::nullopt);

    // An empty name is a stored, empty name.
    ASSERT_EQ(SetUserPw("", "four"), 0u);
    EXPECT_TRUE(Raw(kUserValue));
    ExpectReads("", "four", std::nullopt);
}

TEST_F(AccountStore, ATextIsStoredCutBeforeFF) {
    ASSERT_EQ(SetUserPw("ab\xFF" "cd", "pw\xFF" "rest"), 0u);
    ASSERT_EQ(SetUserEmail("me\xFF@example.org"), 0u);
    ExpectReads("ab", "pw", "me");
    // Cut to nothing: stored as empty texts.
    ASSERT_EQ(SetUserPw("\xFF", "\xFF" "x"), 0u);
    ASSERT_EQ(SetUserEmail("\xFF"), 0u);
    ExpectReads("", "", "");
}

TEST_F(AccountStore, GetUserPwBuffers) {
    HostBuffer user("before");
    EXPECT_EQ(GetUserPw(user.bytes, nullptr), 0x0261A002u);
    EXPECT_EQ(GetUserPw(nullptr, nullptr), 0x0261A002u);
    EXPECT_STREQ(user.bytes, "before");

    ASSERT_EQ(SetUserPw("name", "pw"), 0u);
    HostBuffer password;
    EXPECT_EQ(GetUserPw(nullptr, password.bytes), 0u);  // the name is optional
    EXPECT_STREQ(password.bytes, "pw");
    EXPECT_TRUE(password.TailIntact());
    EXPECT_EQ(user.bytes[7], '#') << "only the text and its terminator are written";
}

TEST_F(AccountStore, LibraryTextsAreSeparateAndFollowTheStore) {
    ASSERT_EQ(SetUserPw("one", "first"), 0u);
    const char* user = GetUser();
    const char* password = GetPw();
    EXPECT_STREQ(user, "one");
    EXPECT_STREQ(password, "first");
    EXPECT_NE(static_cast<const void*>(user), static_cast<const void*>(password));
    ASSERT_EQ(SetUserPw("two", "second"), 0u);
    EXPECT_STREQ(user, "one") << "valid until the next call of the same function";
    EXPECT_STREQ(GetUser(), "two");
    EXPECT_STREQ(GetPw(), "second");
    ASSERT_EQ(DeleteUserPw(), 0u);
    EXPECT_STREQ(GetUser(), "");
    EXPECT_STREQ(GetPw(), "");
}

TEST_F(AccountStore, DeleteUserPwRemovesTheFourValuesOnly) {
    ASSERT_EQ(SetUserPw("name", "pw"), 0u);
    ASSERT_EQ(SetUserEmail("a@b.c"), 0u);
    ASSERT_TRUE(kt::SetDword(kRoot, kAccountKey, "Status", 1));
    ASSERT_TRUE(kt::SetString(kRoot, kAccountKey, "Other", "stays"));
    EXPECT_EQ(DeleteUserPw(), 0u);
    for (const char* name : {kUserValue, kPasswordValue, kEmailValue, kStatusValue}) {
        EXPECT_FALSE(Raw(name)) << name;
    }
    EXPECT_EQ(kt::GetString(kRoot, kAccountKey, "Other"), "stays");
    ExpectReads(std::nullopt, std::nullopt, std::nullopt);

    // Missing values, then a missing key: 0 all the same, and no key is made.
    EXPECT_EQ(DeleteUserPw(), 0u);
    kt::DeleteKeyTree(kRoot, kProductKey);
    EXPECT_EQ(DeleteUserPw(), 0u);
    EXPECT_FALSE(kt::KeyExists(kRoot, kAccountKey));
}

TEST_F(AccountStore, SetUserEmailCodes) {
    const std::string tooLong(260, 'e');
    struct Case {
        const char* name;
        const char* address;
    };
    const Case refused[] = {{"absent", nullptr}, {"empty", ""}, {"260 characters", tooLong.c_str()}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetUserEmail(c.address), 0x0E25A002u);
        EXPECT_FALSE(kt::KeyExists(kRoot, kAccountKey));
    }
    EXPECT_EQ(SetUserEmail("first@example.org"), 0u);
    const std::optional<std::string> before = Raw(kEmailValue);
    // An existing address stays as it was.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetUserEmail(c.address), 0x0E25A002u);
        EXPECT_EQ(Raw(kEmailValue), before);
        ExpectReads(std::nullopt, std::nullopt, "first@example.org");
    }

    // The text cannot be protected: nothing is written, least of all a
    // readable form.
    EXPECT_EQ(SetUserEmailWith("second@example.org", &FailToProtect), 0x0E2FA002u);
    EXPECT_EQ(Raw(kEmailValue), before);
    ExpectReads(std::nullopt, std::nullopt, "first@example.org");
}

TEST_F(AccountStore, SetUserEmailWhenTheKeyCannotBeCreated) {
    // Below a volatile key no lasting key can be created.
    kestrune::UniqueKey key;
    ASSERT_EQ(::RegCreateKeyExA(kRoot, kProductKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                key.put(), nullptr),
              ERROR_SUCCESS);
    key.reset();
    EXPECT_EQ(SetUserEmail("a@b.c"), 0x0E2EA002u);
    EXPECT_EQ(SetUserPw("name", "pw"), 0u);  // not reported here
    EXPECT_FALSE(kt::KeyExists(kRoot, kAccountKey));
    ExpectReads(std::nullopt, std::nullopt, std::nullopt);
}

TEST_F(AccountStore, SetUserPwNeverFallsBackToAReadableForm) {
    ASSERT_EQ(SetUserPw("name", "old pw"), 0u);
    const std::optional<std::string> user = Raw(kUserValue);
    const std::optional<std::string> password = Raw(kPasswordValue);
    EXPECT_EQ(SetUserPwWith("other", "new pw", &FailToProtect), 0u);
    EXPECT_EQ(Raw(kUserValue), user);
    EXPECT_EQ(Raw(kPasswordValue), password);
    ExpectReads("name", "old pw", std::nullopt);
}

TEST_F(AccountStore, GetUserEmailCodes) {
    EXPECT_EQ(GetUserEmail(nullptr), 0x0E35A002u);
    HostBuffer buffer("as it was");
    EXPECT_EQ(GetUserEmail(buffer.bytes), 0x0E38A002u);  // no key
    EXPECT_STREQ(buffer.bytes, "as it was");
    ASSERT_EQ(SetUserPw("name", "pw"), 0u);
    EXPECT_EQ(GetUserEmail(buffer.bytes), 0x0E38A002u);  // key, no value
    EXPECT_STREQ(buffer.bytes, "as it was");
    ASSERT_EQ(SetUserEmail("x@y.z"), 0u);
    EXPECT_EQ(GetUserEmail(buffer.bytes), 0u);
    EXPECT_STREQ(buffer.bytes, "x@y.z");
    EXPECT_EQ(GetUserEmail(nullptr), 0x0E35A002u);
}

}  // namespace
}  // namespace kestrune::settings
