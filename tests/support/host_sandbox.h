// A host program of the test's own: a fresh folder that holds a copy of a
// test program, Kestrune.dll and its siblings. A scenario run there sees that
// folder as HostProgramFolder, its own ini files beside it and a fresh
// process-wide state.
#pragma once

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace kt {

// The programs and libraries of the build that a host ships beside it, as
// far as they have been built: Kestrune.dll, Cloakra.dll, kestrune.exe, ...
std::vector<std::string> ShippedFiles();

class HostSandbox {
public:
    // hostName: the file name the host program gets in the sandbox (a name of
    // its own lets a test give it a Windows version of its own).
    explicit HostSandbox(const std::string& name = CurrentTestName());

    const std::string& folder() const { return scratch_.path(); }
    std::string operator/(const std::string& relative) const { return scratch_ / relative; }

    // Copies a file of the build folder into the sandbox (under another name
    // when asName is given).
    bool Add(const std::string& buildFile, const std::string& asName = "");
    // Copies the running test program in as hostName, with Cloakra.dll beside
    // it: scenarios of the test's own then run with the test's own code.
    bool AddSelf(const std::string& hostName = "kt_self.exe");
    // Copies kt_host.exe (the import-library host) in as hostName with every
    // shipped file beside it.
    bool AddHost(const std::string& hostName = "kt_host.exe");
    // Every shipped file of the build.
    bool AddShipped();

    // Runs "HOST --kt-scenario NAME ARGS..." with cwd (default: the sandbox).
    ChildResult Run(const std::string& hostName, const std::string& scenario,
                    const std::vector<std::string>& arguments = {}, const std::string& cwd = "") const;

private:
    ScratchFolder scratch_;
};

}  // namespace kt
