// Scenarios of kt_host.exe for the library frame.
#include <cstdio>

#include "kestrune.h"
#include "tests/support/scenario.h"

KT_SCENARIO(IsVistaOrLater) {
    std::printf("%d", IsVistaOrLater());
    return 0;
}
