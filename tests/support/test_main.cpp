// main of every Wine test program: a scenario when asked for one, the
// GoogleTest run otherwise.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

int main(int argc, char** argv) {
    int status = 0;
    if (kt::RunScenarioIfAsked(argc, argv, &status)) return status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
