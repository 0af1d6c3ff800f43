#include "frame/registry_ops.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/win_handle.h"

namespace kestrune::frame {
namespace {

// A string value longer than this is not read whole (the registry allows
// about a megabyte); it reads as empty.
constexpr DWORD kLongValueLimit = 1u << 20;

// A character of a value name takes at most this many bytes in the ANSI
// code page (UTF-8 as the code page included).
constexpr DWORD kMaxBytesPerNameCharacter = 3;

// A null subkey would make the open return the root key itself.
bool Open(HKEY root, const char* subKey, REGSAM access, UniqueKey& key) noexcept {
    if (subKey == nullptr) return false;
    return ::RegOpenKeyExA(root, subKey, 0, access, key.put()) == ERROR_SUCCESS;
}

// The longest key name the registry holds, and how deep keys nest.
constexpr DWORD kMaxKeyNameUnits = 255;
constexpr DWORD kMaxValueNameUnits = 16383;
constexpr int kMaxKeyDepth = 512;

using NtDeleteKeyFn = LONG(WINAPI*)(HANDLE);
using StatusToErrorFn = ULONG(WINAPI*)(LONG);

struct KeyDeletion {
    NtDeleteKeyFn remove = nullptr;
    StatusToErrorFn toError = nullptr;
};

const KeyDeletion& NativeKeyDeletion() noexcept {
    static const KeyDeletion calls = [] {
        KeyDeletion found;
        const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
        if (ntdll != nullptr) {
            found.remove =
                reinterpret_cast<NtDeleteKeyFn>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtDeleteKey")));
            found.toError = reinterpret_cast<StatusToErrorFn>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlNtStatusToDosError")));
        }
        return found;
    }();
    return calls;
}

constexpr REGSAM kDeletionAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;

// A symbolic link opened as itself holds its target in this value.
bool IsLink(HKEY key) noexcept {
    DWORD type = REG_NONE;
    return ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// Deletes the key held as itself: a link goes as a link (what it leads to
// stays), any other key after everything below it.
LONG DeleteHeldKey(HKEY key, int depth) noexcept {
    const KeyDeletion& native = NativeKeyDeletion();
    if (native.remove == nullptr || native.toError == nullptr) return ERROR_INVALID_FUNCTION;
    LONG firstFailure = ERROR_SUCCESS;
    if (!IsLink(key)) {
        if (depth >= kMaxKeyDepth) return ERROR_BAD_PATHNAME;
        // A subkey that stays is passed over; the others move up to its index.
        for (DWORD index = 0;;) {
            wchar_t name[kMaxKeyNameUnits + 1] = {};
            DWORD length = kMaxKeyNameUnits + 1;
            const LONG listed = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (listed == ERROR_NO_MORE_ITEMS) break;
            LONG status = listed;
            if (listed == ERROR_SUCCESS) {
                UniqueKey child;
                status = ::RegOpenKeyExW(key, name, REG_OPTION_OPEN_LINK, kDeletionAccess, child.put());
                if (status == ERROR_SUCCESS) status = DeleteHeldKey(child.get(), depth + 1);
            }
            if (status != ERROR_SUCCESS) {
                if (firstFailure == ERROR_SUCCESS) firstFailure = status;
                ++index;
            }
        }
    }
    const LONG removed = native.remove(key);
    if (removed == 0) return ERROR_SUCCESS;
    return firstFailure != ERROR_SUCCESS ? firstFailure : static_cast<LONG>(native.toError(removed));
}

}  // namespace

int CreateRegKey(const char* subKey, HKEY root) noexcept {
    if (subKey == nullptr) return 1;
    UniqueKey key;
    if (::RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS) {
        return 1;
    }
    return 0;
}

int DeleteRegValue(const char* subKey, const char* valueName, HKEY root) noexcept {
    UniqueKey key;
    if (!Open(root, subKey, KEY_ALL_ACCESS, key)) return 1;
    return ::RegDeleteValueA(key.get(), valueName) == ERROR_SUCCESS ? 0 : 2;
}

LONG DeleteRegTree(const char* subKey, HKEY root) noexcept {
    if (subKey == nullptr || *subKey == '\0') return ERROR_INVALID_PARAMETER;
    // The keys on the way are taken as the system gives them; the named key
    // and every key below it are opened as themselves, never through a link.
    UniqueKey key;
    const LONG opened = ::RegOpenKeyExA(root, subKey, REG_OPTION_OPEN_LINK, kDeletionAccess, key.put());
    if (opened != ERROR_SUCCESS) return opened;
    return DeleteHeldKey(key.get(), 0);
}

int WriteRegString(const char* subKey, const char* valueName, const char* text, HKEY root) noexcept {
    if (text == nullptr) return -1;
    UniqueKey key;
    if (!Open(root, subKey, KEY_ALL_ACCESS, key)) return -1;
    const DWORD length = static_cast<DWORD>(std::strlen(text) + 1);
    return ::RegSetValueExA(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), length) ==
                   ERROR_SUCCESS
               ? 0
               : -1;
}

int ReadRegString(const char* subKey, const char* valueName, char* out, HKEY root) noexcept {
    if (out == nullptr) return 1;
    char working[kRegStringBufferSize] = {};
    UniqueKey key;
    if (!Open(root, subKey, KEY_READ, key)) return 1;
    // The type is not examined; the bytes are taken as text.
    DWORD size = sizeof working;
    const LONG status =
        ::RegQueryValueExA(key.get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(working), &size);
    if (status == ERROR_MORE_DATA) {
        // A longer value fails the query and leaves the buffer undefined
        // (Wine leaves it empty): it is read whole and its start is kept,
        // as the 256-byte reading would hold it. The result stays 2.
        std::memset(working, 0, sizeof working);
        if (size <= kLongValueLimit) {
            try {
                std::vector<char> whole(static_cast<std::size_t>(size) + 1, '\0');
                DWORD wholeSize = size;
                if (::RegQueryValueExA(key.get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(whole.data()),
                                       &wholeSize) == ERROR_SUCCESS) {
                    std::memcpy(working, whole.data(), std::min<std::size_t>(wholeSize, sizeof working - 1));
                }
            } catch (...) {
                // Out of memory: the value reads as empty, the result is 2 all the same.
            }
        }
    }
    working[sizeof working - 1] = '\0';
    std::strcpy(out, working);  // also after a failed query: a missing value leaves ""
    return status == ERROR_SUCCESS ? 0 : 2;
}

int ReadRegValue(const char* subKey, const char* valueName, void* data, DWORD* size, HKEY root) noexcept {
    UniqueKey key;
    if (!Open(root, subKey, KEY_READ, key)) return 1;
    return ::RegQueryValueExA(key.get(), valueName, nullptr, nullptr, static_cast<BYTE*>(data), size) ==
                   ERROR_SUCCESS
               ? 0
               : 2;
}

int WriteRegValue(const char* subKey, const char* valueName, const void* data, DWORD length, HKEY root,
                  DWORD type) noexcept {
    UniqueKey key;
    if (!Open(root, subKey, KEY_ALL_ACCESS, key)) return -1;
    return ::RegSetValueExA(key.get(), valueName, 0, type, static_cast<const BYTE*>(data), length) == ERROR_SUCCESS
               ? 0
               : -1;
}

int EnumRegValueName(const char* subKey, DWORD index, char* out, DWORD capacity, HKEY root) noexcept {
    if (out == nullptr || subKey == nullptr) return 0;
    UniqueKey key;
    if (!Open(root, subKey, KEY_QUERY_VALUE, key)) return 0;
    // A name that does not fit is passed over, and the listing goes on with
    // the next value: the index counts only the names that fit. Where the
    // key says every name fits, the index is the key's own.
    DWORD longest = 0;
    const bool allFit = ::RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           &longest, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                        longest < capacity / kMaxBytesPerNameCharacter;
    for (DWORD at = allFit ? index : 0, fitting = allFit ? index : 0;; ++at) {
        DWORD length = capacity;
        const LSTATUS status = ::RegEnumValueA(key.get(), at, out, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) break;
        if (fitting++ == index) return 1;
    }
    return 0;
}

bool ListRegValues(const char* subKey, HKEY root, std::vector<RegValue>* values) noexcept {
    if (values == nullptr) return false;
    values->clear();
    UniqueKey key;
    if (!Open(root, subKey, KEY_QUERY_VALUE, key)) return false;
    try {
        DWORD longestName = 0;
        DWORD longestData = 0;
        if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
            return true;
        }
        std::vector<wchar_t> name(static_cast<std::size_t>(longestName) + 1);
        std::vector<BYTE> data(std::min<DWORD>(longestData, kLongValueLimit) + sizeof(wchar_t));
        for (DWORD index = 0;; ++index) {
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD size = static_cast<DWORD>(data.size());
            DWORD type = REG_NONE;
            LONG status =
                ::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
            if (status == ERROR_MORE_DATA) {
                // The value grew since the key was asked: once more with all
                // the room a name and a value read whole take.
                name.resize(kMaxValueNameUnits + 1);
                data.resize(kLongValueLimit + sizeof(wchar_t));
                nameLength = static_cast<DWORD>(name.size());
                size = static_cast<DWORD>(data.size());
                status =
                    ::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
            }
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS) continue;  // passed over, as a value that cannot be read
            RegValue value;
            value.name.assign(name.data(), nameLength);
            value.type = type;
            value.data.assign(data.begin(), data.begin() + std::min<std::size_t>(size, data.size()));
            values->push_back(std::move(value));
        }
        return true;
    } catch (...) {
        return true;  // out of memory: the values listed so far
    }
}

}  // namespace kestrune::frame
