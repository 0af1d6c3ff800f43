// The registry operations every subsystem goes through. Each opens (or
// creates) one key, does one thing and closes the key before it returns.
// Result families differ and callers rely on them:
//   0/1 key creation; 0/1/2 reads and value deletion (1 key, 2 value);
//   0/-1 writes; the platform's status for tree deletion; 1/0 enumeration.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kestrune::frame {

inline constexpr DWORD kRegStringBufferSize = 256;  // ReadRegString keeps at most 255 characters

// 0 when the key exists afterwards (created or already there); 1 on failure.
[[nodiscard]] int CreateRegKey(const char* subKey, HKEY root) noexcept;

// 0 deleted; 1 the key cannot be opened; 2 the value cannot be deleted.
[[nodiscard]] int DeleteRegValue(const char* subKey, const char* valueName, HKEY root) noexcept;

// The platform's status: 0 when the key and everything below it is gone.
// An absent or empty subkey path is refused (it would name the root itself).
// A symbolic link, the named key or one below it, is deleted as the link:
// the key it leads to stays.
[[nodiscard]] LONG DeleteRegTree(const char* subKey, HKEY root) noexcept;

// 0 written; -1 when the key does not exist or the value cannot be set. The
// key is never created.
[[nodiscard]] int WriteRegString(const char* subKey, const char* valueName, const char* text, HKEY root) noexcept;

// out: at least 256 bytes. 0 read; 1 the key cannot be opened (out is left
// alone); 2 the value cannot be read (out then holds an empty or partial
// text). At most 255 characters survive.
[[nodiscard]] int ReadRegString(const char* subKey, const char* valueName, char* out, HKEY root) noexcept;

// size: in, capacity of data in bytes; out, bytes stored or needed.
// 0 read; 1 the key cannot be opened; 2 the value cannot be read.
[[nodiscard]] int ReadRegValue(const char* subKey, const char* valueName, void* data, DWORD* size,
                               HKEY root) noexcept;

// 0 written; -1 on failure. The key is never created.
[[nodiscard]] int WriteRegValue(const char* subKey, const char* valueName, const void* data, DWORD length,
                                HKEY root, DWORD type) noexcept;

// 1 when a value exists at the index and its name is in out; 0 otherwise.
// A value whose name does not fit capacity is passed over: the index counts
// the values whose names fit, so listing 0, 1, 2 ... reaches every one of
// them, each once.
[[nodiscard]] int EnumRegValueName(const char* subKey, DWORD index, char* out, DWORD capacity, HKEY root) noexcept;

struct RegValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;  // as stored (a text in UTF-16), at most about a megabyte
};

// Every value of the key in the key's order, each name and its data read in
// the one listing: a name is never spelled again to find its data. False
// when the key cannot be opened.
[[nodiscard]] bool ListRegValues(const char* subKey, HKEY root, std::vector<RegValue>* values) noexcept;

}  // namespace kestrune::frame
