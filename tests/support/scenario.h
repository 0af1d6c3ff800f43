// Named scenarios that a test runs in a child process: a fresh process-wide
// state, its own host folder and current directory. A program that links
// the test support runs "PROGRAM --kt-scenario NAME ARGS..." as the scenario.
#pragma once

#include <string>
#include <vector>

namespace kt {

using ScenarioArgs = std::vector<std::string>;
using ScenarioFn = int (*)(const ScenarioArgs& args);

struct ScenarioRegistrar {
    ScenarioRegistrar(const char* name, ScenarioFn fn);
};

// When argv asks for a scenario, runs it, stores its exit status and returns
// true.
bool RunScenarioIfAsked(int argc, char** argv, int* exitStatus);

// Names of the registered scenarios, for a listing.
std::vector<std::string> ScenarioNames();

}  // namespace kt

// KT_SCENARIO(Name) { ...; return status; }   args: the arguments after the name
#define KT_SCENARIO(name)                                                    \
    static int KtScenario_##name(const ::kt::ScenarioArgs& args);            \
    static const ::kt::ScenarioRegistrar KtScenarioRegistrar_##name{#name,   \
                                                                    &KtScenario_##name}; \
    static int KtScenario_##name([[maybe_unused]] const ::kt::ScenarioArgs& args)
