// The registry cleaners and listings in a hive of the user's own making: a
// key a cleaner deletes with all it holds may hold a symbolic link to a key
// elsewhere, or be one (the link goes, the key it leads to stays), and a
// listing of values reports each value's own data whatever its name.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/win_handle.h"
#include "tests/reliability/scratch_profile.h"
#include "tests/support/registry.h"

namespace kt::reliability {
namespace {

using NtQueryKeyFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using NtDeleteKeyFn = LONG(WINAPI*)(HANDLE);

template <typename Fn>
Fn Ntdll(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), name)));
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The key's name in the object namespace ("\REGISTRY\USER\S-...\path").
std::wstring NativeKeyName(HKEY root, const std::string& path) {
    kestrune::UniqueKey key;
    if (::RegOpenKeyExW(root, Wide(path).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return {};
    const auto query = Ntdll<NtQueryKeyFn>("NtQueryKey");
    std::vector<char> buffer(4096);
    ULONG size = 0;
    constexpr int kKeyNameInformation = 3;
    if (query == nullptr || query(key.get(), kKeyNameInformation, buffer.data(), 4096, &size) != 0) return {};
    const ULONG length = *reinterpret_cast<const ULONG*>(buffer.data());
    return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + sizeof(ULONG)), length / sizeof(wchar_t));
}

// A symbolic link at path (relative to the root) to the key target.
bool MakeRegistryLink(HKEY root, const std::string& path, const std::string& target) {
    const std::wstring native = NativeKeyName(root, target);
    if (native.empty()) return false;
    kestrune::UniqueKey link;
    if (::RegCreateKeyExW(root, Wide(path).c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                          KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, link.put(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return ::RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK,
                            reinterpret_cast<const BYTE*>(native.data()),
                            static_cast<DWORD>(native.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// True when path is a link (opened as itself, it holds the link's value).
bool IsRegistryLink(HKEY root, const std::string& path) {
    kestrune::UniqueKey key;
    if (::RegOpenKeyExW(root, Wide(path).c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    return ::RegQueryValueExW(key.get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

void RemoveRegistryLink(HKEY root, const std::string& path) {
    kestrune::UniqueKey key;
    const auto remove = Ntdll<NtDeleteKeyFn>("NtDeleteKey");
    if (remove != nullptr && IsRegistryLink(root, path) &&
        ::RegOpenKeyExW(root, Wide(path).c_str(), REG_OPTION_OPEN_LINK, DELETE, key.put()) == ERROR_SUCCESS) {
        (void)remove(key.get());
    }
}

std::string Definition(const std::string& name, const std::string& sections) {
    return "[Information]\r\nName=" + name + "\r\nDescription=entries of a test\r\nVersion=1\r\n" + sections;
}

TEST(ReviewCleaners, ARegistryLinkInAKeyACleanerDeletesGoesAsALink) {
    ScratchProfile profile;
    const HKEY user = HKEY_CURRENT_USER;
    const std::string app = "Software\\Kestrune Reliability";
    const std::string victim = "Software\\Kestrune Reliability Victim";
    const std::string openSave = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
    const std::string typed = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
    struct Case {
        const char* label;
        std::string link;     // made a link to the victim key
        std::string deleted;  // what the call deletes, gone afterwards
        std::vector<std::string> call;
    };
    const Case cases[] = {
        {"an application's key holding a link", app + "\\Tree\\sub\\Link", app + "\\Tree",
         {"ScanAppInfo", ";", "EraseAppInfo", "Linked Keys"}},
        {"an application's key that is a link", app + "\\Named", app + "\\Named",
         {"ScanAppInfo", ";", "EraseAppInfo", "Linked Keys"}},
        {"the open and save list holding a link", openSave + "\\txt", openSave, {"DeleteLocalUserOpenSave", "0"}},
        {"the typed addresses that are a link", typed, typed, {"DeleteLocalUserInternetTypedUrls"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profile.Fill();
        DeleteKeyTree(user, victim);
        ASSERT_TRUE(SetString(user, victim, "kept", "a value of a key outside"));
        ASSERT_TRUE(SetString(user, victim + "\\deeper", "kept", "a value of a subkey outside"));
        ASSERT_TRUE(SetString(user, app + "\\Tree\\sub", "a", "a value the cleaner deletes"));
        RemoveRegistryLink(user, c.link);
        DeleteKeyTree(user, c.link);
        ASSERT_TRUE(MakeRegistryLink(user, c.link, victim)) << c.link;
        ASSERT_TRUE(IsRegistryLink(user, c.link));
        profile.AddDefinition(
            "linked-keys.ini",
            Definition("Linked Keys", "[Registry]\r\n"
                                      "Reg0=Root: HKEY_CURRENT_USER;Key: \\" + app +
                                          ";Type: Key;Flags: Tree;Name: Tree\r\n"
                                          "Reg1=Root: HKEY_CURRENT_USER;Key: \\" + app +
                                          ";Type: Key;Flags: Tree;Name: Named\r\n"));

        const ChildResult child = profile.Run("Call", c.call);

        EXPECT_EQ(GetString(user, victim, "kept"), "a value of a key outside") << child.output;
        EXPECT_EQ(GetString(user, victim + "\\deeper", "kept"), "a value of a subkey outside");
        EXPECT_FALSE(IsRegistryLink(user, c.link)) << "the link stayed";
        EXPECT_FALSE(KeyExists(user, c.deleted)) << child.output;
        RemoveRegistryLink(user, c.link);
    }
    DeleteKeyTree(user, victim);
    DeleteKeyTree(user, app);
}

bool SetWideString(HKEY root, const std::string& path, const std::wstring& name, const std::wstring& text) {
    kestrune::UniqueKey key;
    if (::RegCreateKeyExW(root, Wide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    return ::RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::vector<std::string> ReportedNames(const std::string& output) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = output.find("item ", at)) != std::string::npos) {
        const std::size_t end = output.find('|', at);
        names.push_back(output.substr(at + 5, end - at - 5));
        at = end;
    }
    return names;
}

TEST(ReviewCleaners, TypedAddressesAreReportedAsTheirOwnValuesHold) {
    ScratchProfile profile;
    profile.Fill();
    const HKEY user = HKEY_CURRENT_USER;
    const std::string typed = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
    DeleteKeyTree(user, typed);
    // A value whose name the code page cannot spell beside one named as
    // that name's nearest spelling, and an address the code page cannot
    // spell either.
    ASSERT_TRUE(SetWideString(user, typed, L"a", L"http://other.example/"));
    ASSERT_TRUE(SetWideString(user, typed, L"\u0101", L"http://typed.example/"));
    ASSERT_TRUE(SetWideString(user, typed, L"url1", L"http://\u0101.example/"));

    const ChildResult child = profile.Run("Call", {"ScanLocalUserInternetTypedUrls", "@cb"});

    std::vector<std::string> names = ReportedNames(child.output);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"http://?.example/", "http://other.example/", "http://typed.example/"}))
        << child.output;
}

}  // namespace
}  // namespace kt::reliability
