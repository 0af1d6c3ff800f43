// The process-wide objects the library creates at load and releases at
// unload, in the reverse order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kestrune::frame {

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);

// Called from DllMain. Code linked without DllMain (the tests) gets the
// objects created on first use.
void AttachProcess() noexcept;
void DetachProcess() noexcept;

// IsWow64Process of the loaded kernel32, or null where the system lacks it.
IsWow64ProcessFn Wow64Query() noexcept;

// The browsers' list of collected paths (extended-length wide paths).
std::vector<std::wstring>& ResultList();

}  // namespace kestrune::frame
