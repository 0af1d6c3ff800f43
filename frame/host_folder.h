// The folder of the host program and the checks of the running system.
#pragma once

#include <string>

namespace kestrune::frame {

// Folder of the host process's main executable (never this library's own
// folder), ending in a backslash, in wide form: a host installed below a
// folder of any name finds what stands beside it. "" when the module name
// cannot be obtained or holds no backslash: then nothing is started or
// loaded from beside the host, least of all from the current directory.
std::wstring HostProgramFolder();

// Folder of the module that holds this code (Kestrune.dll; a test program
// that links the library's code), ending in a backslash, in wide form; ""
// when it cannot be obtained. What must stand beside the library is loaded
// from here by its full path, never through the loader's search.
std::wstring LibraryFolder();

// HostProgramFolder() + name, or "" when the folder is unknown.
std::wstring HostFile(const wchar_t* name);

// The host folder for code that hands it on as ANSI text (the private
// disk's command texts): its exact ANSI spelling, or "" when the code page
// cannot spell it exactly (such a folder is then unknown to that code).
std::string HostProgramFolderText();

// 1 on the NT family with major version 6 or more (Vista and later), else 0.
int IsNt6OrLater() noexcept;

// 1 when this 32-bit code runs on 64-bit Windows, else 0.
int RunsUnderWow64() noexcept;

}  // namespace kestrune::frame
