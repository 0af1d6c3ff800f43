#include "tests/support/scenario.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace kt {
namespace {

std::map<std::string, ScenarioFn>& Registry() {
    static std::map<std::string, ScenarioFn> registry;
    return registry;
}

}  // namespace

ScenarioRegistrar::ScenarioRegistrar(const char* name, ScenarioFn fn) { Registry()[name] = fn; }

bool RunScenarioIfAsked(int argc, char** argv, int* exitStatus) {
    if (argc < 3 || std::strcmp(argv[1], "--kt-scenario") != 0) return false;
    const auto found = Registry().find(argv[2]);
    if (found == Registry().end()) {
        std::fprintf(stderr, "unknown scenario %s\n", argv[2]);
        *exitStatus = 120;
        return true;
    }
    ScenarioArgs args(argv + 3, argv + argc);
    *exitStatus = found->second(args);
    std::fflush(stdout);
    std::fflush(stderr);
    return true;
}

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : Registry()) names.push_back(entry.first);
    return names;
}

}  // namespace kt
