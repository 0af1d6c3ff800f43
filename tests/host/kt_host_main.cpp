// kt_host.exe: runs one scenario against Kestrune.dll, linked through its
// import library like a product host.
#include <cstdio>

#include "tests/support/scenario.h"

int main(int argc, char** argv) {
    int status = 0;
    if (kt::RunScenarioIfAsked(argc, argv, &status)) return status;
    std::printf("usage: kt_host --kt-scenario NAME [ARGS...]\nscenarios:\n");
    for (const std::string& name : kt::ScenarioNames()) std::printf("  %s\n", name.c_str());
    return 2;
}
