// The registry operations' result families and edge cases, on a key of the
// test's own under HKCU.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "frame/registry_ops.h"
#include "frame/win_handle.h"
#include "tests/support/registry.h"

namespace kestrune::frame {
namespace {

class RegistryOps : public ::testing::Test {
protected:
    kt::TestRegistryKey key_;
    HKEY root_ = HKEY_CURRENT_USER;
    std::string Path(const std::string& sub = "") const { return sub.empty() ? key_.path() : key_ / sub; }
};

TEST_F(RegistryOps, CreateRegKeyCreatesAndKeepsValues) {
    EXPECT_EQ(CreateRegKey(Path("a\\b\\c").c_str(), root_), 0);
    EXPECT_TRUE(kt::KeyExists(root_, Path("a\\b\\c")));
    ASSERT_TRUE(kt::SetString(root_, Path("a"), "keep", "me"));
    EXPECT_EQ(CreateRegKey(Path("a").c_str(), root_), 0);  // already there
    EXPECT_EQ(kt::GetString(root_, Path("a"), "keep"), "me");
    EXPECT_EQ(CreateRegKey(nullptr, root_), 1);
    EXPECT_EQ(CreateRegKey("x", reinterpret_cast<HKEY>(0x12345)), 1);  // no such root
}

TEST_F(RegistryOps, DeleteRegValueFamilies) {
    ASSERT_TRUE(kt::SetString(root_, Path(), "v", "1"));
    EXPECT_EQ(DeleteRegValue(Path().c_str(), "v", root_), 0);
    EXPECT_FALSE(kt::GetRaw(root_, Path(), "v"));
    EXPECT_EQ(DeleteRegValue(Path().c_str(), "v", root_), 2);           // absent value
    EXPECT_EQ(DeleteRegValue(Path("absent").c_str(), "v", root_), 1);   // absent key
    EXPECT_EQ(DeleteRegValue(nullptr, "v", root_), 1);
}

TEST_F(RegistryOps, DeleteRegTreeRemovesEveryLevel) {
    ASSERT_TRUE(kt::CreateKey(root_, Path("t\\one\\two\\three")));
    ASSERT_TRUE(kt::CreateKey(root_, Path("t\\side")));
    ASSERT_TRUE(kt::SetString(root_, Path("t\\one\\two"), "v", "x"));
    ASSERT_TRUE(kt::CreateKey(root_, Path("sibling")));
    EXPECT_EQ(DeleteRegTree(Path("t").c_str(), root_), 0);
    EXPECT_FALSE(kt::KeyExists(root_, Path("t")));
    EXPECT_TRUE(kt::KeyExists(root_, Path("sibling")));
    EXPECT_EQ(DeleteRegTree(Path("t").c_str(), root_), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryOps, DeleteRegTreeRefusesTheRootItself) {
    // An empty path would name the whole root key. The root here is the
    // test's own key, so that a deletion by mistake takes nothing else.
    ASSERT_TRUE(kt::CreateKey(root_, Path("child\\grandchild")));
    ASSERT_TRUE(kt::SetString(root_, Path(), "own", "kept"));
    ASSERT_TRUE(kt::SetString(root_, Path("child"), "v", "kept"));
    UniqueKey own;
    ASSERT_EQ(::RegOpenKeyExA(root_, Path().c_str(), 0, KEY_ALL_ACCESS, own.put()), ERROR_SUCCESS);
    const char* const subKeys[] = {"", nullptr};
    for (const char* subKey : subKeys) {
        SCOPED_TRACE(subKey == nullptr ? "absent" : "empty");
        EXPECT_EQ(DeleteRegTree(subKey, own.get()), ERROR_INVALID_PARAMETER);
        EXPECT_TRUE(kt::KeyExists(root_, Path("child\\grandchild")));
        EXPECT_EQ(kt::GetString(root_, Path(), "own"), std::optional<std::string>("kept"));
        EXPECT_EQ(kt::GetString(root_, Path("child"), "v"), std::optional<std::string>("kept"));
    }
}

TEST_F(RegistryOps, WriteRegStringNeverCreatesTheKey) {
    EXPECT_EQ(WriteRegString(Path().c_str(), "s", "hello", root_), 0);
    DWORD type = 0;
    EXPECT_EQ(kt::GetRaw(root_, Path(), "s", &type), std::string("hello", 6));  // with its NUL
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(WriteRegString(Path("absent").c_str(), "s", "x", root_), -1);
    EXPECT_FALSE(kt::KeyExists(root_, Path("absent")));
    EXPECT_EQ(WriteRegString(Path().c_str(), "s", nullptr, root_), -1);
}

TEST_F(RegistryOps, ReadRegStringFamiliesAndBuffer) {
    struct Case {
        const char* name;
        const char* sub;      // key below the test key, "" for the key itself
        const char* value;    // stored before the read, null: none
        int expected;
        const char* expectedText;  // null: the buffer must be untouched
    };
    std::string text300;
    for (int i = 0; i < 300; ++i) text300 += static_cast<char>('a' + i % 26);
    const std::string text255(255, 'r');
    const std::string text256 = text255 + "s";
    const std::string first255 = text300.substr(0, 255);
    ASSERT_TRUE(kt::SetString(root_, Path(), "long", text300));
    ASSERT_TRUE(kt::SetString(root_, Path(), "exact", text255));
    ASSERT_TRUE(kt::SetString(root_, Path(), "one over", text256));
    ASSERT_TRUE(kt::SetString(root_, Path(), "plain", "value"));
    ASSERT_TRUE(kt::SetString(root_, Path(), "empty", ""));
    const Case cases[] = {
        {"plain", "", "value", 0, "value"},
        {"empty", "", "", 0, ""},
        {"exact", "", nullptr, 0, text255.c_str()},
        // Too long for 256 bytes: read whole, its first 255 characters kept,
        // and the read still counts as failed.
        {"one over", "", nullptr, 2, text255.c_str()},
        {"long", "", nullptr, 2, first255.c_str()},
        {"missing", "", nullptr, 2, ""},
        {"plain", "absent", nullptr, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sub) + "/" + c.name);
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(ReadRegString(Path(c.sub).c_str(), c.name, buffer, root_), c.expected);
        if (c.expectedText == nullptr) {
            EXPECT_EQ(buffer[0], '#');
        } else {
            EXPECT_STREQ(buffer, c.expectedText);
        }
        EXPECT_EQ(buffer[256], '#') << "wrote past the 256 bytes";
    }
}

TEST_F(RegistryOps, ReadAndWriteRegValue) {
    const unsigned char data[] = {1, 2, 3, 0xFF};
    EXPECT_EQ(WriteRegValue(Path().c_str(), "bin", data, sizeof data, root_, REG_BINARY), 0);
    EXPECT_EQ(WriteRegValue(Path("absent").c_str(), "bin", data, sizeof data, root_, REG_BINARY), -1);
    EXPECT_FALSE(kt::KeyExists(root_, Path("absent")));

    unsigned char out[8] = {};
    DWORD size = sizeof out;
    EXPECT_EQ(ReadRegValue(Path().c_str(), "bin", out, &size, root_), 0);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(out, data, 4), 0);

    size = 2;  // too small: fails, and tells the size needed
    EXPECT_EQ(ReadRegValue(Path().c_str(), "bin", out, &size, root_), 2);
    EXPECT_EQ(size, 4u);
    size = sizeof out;
    EXPECT_EQ(ReadRegValue(Path().c_str(), "nothing", out, &size, root_), 2);
    EXPECT_EQ(ReadRegValue(Path("absent").c_str(), "bin", out, &size, root_), 1);
}

TEST_F(RegistryOps, EnumRegValueNameListsInIndexOrder) {
    ASSERT_TRUE(kt::SetString(root_, Path(), "first", "1"));
    ASSERT_TRUE(kt::SetString(root_, Path(), "second", "2"));
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0; EnumRegValueName(Path().c_str(), i, name, sizeof name, root_) == 1; ++i) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(EnumRegValueName(Path().c_str(), 2, name, sizeof name, root_), 0);  // index == count
    EXPECT_EQ(EnumRegValueName(Path().c_str(), 0, nullptr, 64, root_), 0);
    EXPECT_EQ(EnumRegValueName(nullptr, 0, name, sizeof name, root_), 0);
    EXPECT_EQ(EnumRegValueName(Path("absent").c_str(), 0, name, sizeof name, root_), 0);
    EXPECT_EQ(EnumRegValueName(Path().c_str(), 0, name, 3, root_), 0);  // no name fits
}

// A name longer than the buffer is passed over and the listing goes on, each
// name that fits once, in index order.
TEST_F(RegistryOps, EnumRegValueNamePassesOverANameThatDoesNotFit) {
    const std::string fits(63, 'f');  // with its terminator, exactly the buffer
    const std::string tooLong(64, 'L');
    struct Case {
        const char* what;
        std::vector<std::string> values;  // in the order they are made
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"first", {tooLong, "a", "b"}, {"a", "b"}},
        {"between", {"a", tooLong, "b", "c"}, {"a", "b", "c"}},
        {"last", {"a", "b", tooLong}, {"a", "b"}},
        {"two in a row", {"a", tooLong, tooLong + "2", "b"}, {"a", "b"}},
        {"only one", {tooLong}, {}},
        {"one that just fits", {fits, tooLong, "z"}, {fits, "z"}},
        {"a name of 300 characters", {std::string(300, 'x'), "url1", "url2"}, {"url1", "url2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt::DeleteKeyTree(root_, Path());
        ASSERT_TRUE(kt::CreateKey(root_, Path()));
        for (const std::string& value : c.values) ASSERT_TRUE(kt::SetString(root_, Path(), value, "v"));
        std::vector<std::string> names;
        char name[64];
        DWORD i = 0;
        for (; i < 20 && EnumRegValueName(Path().c_str(), i, name, sizeof name, root_) == 1; ++i) names.push_back(name);
        EXPECT_EQ(names, c.listed);
        EXPECT_EQ(i, c.listed.size());
    }
}

}  // namespace
}  // namespace kestrune::frame
