#include "tests/support/host_sandbox.h"

namespace kt {

std::vector<std::string> ShippedFiles() {
    static const char* const kCandidates[] = {
        "Kestrune.dll", "Cloakra.dll", "sqlite3.dll", "kestrune.exe", "Plainrun.exe",
        "Plainrun64.exe", "OmbrelHelp.exe", "Dirshow.exe",
    };
    std::vector<std::string> files;
    for (const char* name : kCandidates) {
        if (FileExists(ProgramFolder() + name)) files.push_back(name);
    }
    return files;
}

HostSandbox::HostSandbox(const std::string& name) : scratch_(name) {}

bool HostSandbox::Add(const std::string& buildFile, const std::string& asName) {
    return CopyFileTo(ProgramFolder() + buildFile, scratch_ / (asName.empty() ? buildFile : asName));
}

bool HostSandbox::AddSelf(const std::string& hostName) {
    return CopyFileTo(ProgramPath(), scratch_ / hostName) && Add("Cloakra.dll");
}

bool HostSandbox::AddHost(const std::string& hostName) { return Add("kt_host.exe", hostName) && AddShipped(); }

bool HostSandbox::AddShipped() {
    bool ok = true;
    for (const std::string& file : ShippedFiles()) ok = Add(file) && ok;
    return ok;
}

ChildResult HostSandbox::Run(const std::string& hostName, const std::string& scenario,
                             const std::vector<std::string>& arguments, const std::string& cwd) const {
    std::vector<std::string> all = {"--kt-scenario", scenario};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(scratch_ / hostName, all, cwd.empty() ? scratch_.path() : cwd);
}

}  // namespace kt
