// Fault injection and observation for the engine's tests: replaces, while
// the object lives, one entry of the running program's import table. The
// library's code is linked into the test program, so its calls to the
// system go through that table.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune::wipe::hooks {

class ImportHook {
public:
    ImportHook(const char* module, const char* function, void* replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    bool ok() const { return slot_ != nullptr; }
    void* original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// What a hooked rename (NtSetInformationFile, FileRenameInformation) is
// given, in the layout of the native call (natural alignment).
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

// The platform's final path of the handle without its \\?\ prefix, or "".
std::string FinalPathOf(HANDLE handle);

}  // namespace kestrune::wipe::hooks
