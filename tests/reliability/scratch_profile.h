// A user profile of the test's own: every special folder the library looks up
// points into a scratch folder, TEMP and TMP too, the registry keys of every
// cleaner are put back as they were afterwards, and a host sandbox (kt_host.exe
// with everything a host ships, its own Plug-Ins and settings files) runs the
// exports in a child process. Fill() writes known content everywhere, each
// entry with its expected fate once every cleaning export has run; canary
// trees lie outside every target.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/snapshot.h"
#include "tests/support/host_sandbox.h"
#include "tests/support/registry.h"
#include "tests/support/registry_tree.h"

namespace kt::reliability {

enum class Fate { kKept, kGone, kChanged };

class ScratchProfile {
public:
    ScratchProfile();
    ~ScratchProfile();
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    const std::string& root() const { return root_.path(); }
    std::string operator/(const std::string& relative) const { return root_ / relative; }
    const HostSandbox& sandbox() const { return sandbox_; }
    // The special folders ("Temp" is TEMP and TMP).
    std::string Folder(const std::string& name) const;
    std::string canary() const { return root_ / "canary"; }
    // A canary file whose path is exactly 259 characters, and the pattern of a
    // canary folder of exactly 259 characters ("...\*.*").
    const std::string& trapFile() const { return trapFile_; }
    const std::string& trapPattern() const { return trapPattern_; }
    // A folder below the profile that nothing cleans, for the texts of calls.
    std::string scratchForTexts() const { return root_ / "texts"; }

    // (Re)writes every fixture file, folder, registry value and definition.
    void Fill();
    // Adds a definition file to Plug-Ins beside the host.
    void AddDefinition(const std::string& fileName, const std::string& content) const;

    // The scratch tree, the sandbox and the current user's registry.
    Snapshot Take() const;
    // Snapshot names of the fixture's entries with this fate.
    std::set<std::string> Expected(Fate fate) const;
    // Canary trees outside every target: unchanged since the last Fill().
    ::testing::AssertionResult CanaryIntact() const;

    ChildResult Run(const std::string& scenario, const std::vector<std::string>& arguments = {}) const;

private:
    void FillFiles();
    void FillRegistry();
    void FillPlugIns();
    void FillSettings();

    ScratchFolder root_;
    HostSandbox sandbox_;
    std::string trapFile_;
    std::string trapPattern_;
    std::vector<std::unique_ptr<ShellFolderRedirect>> redirects_;
    std::vector<std::unique_ptr<RegistryTreeGuard>> guards_;
    Snapshot canaryAtFill_;
};

}  // namespace kt::reliability
