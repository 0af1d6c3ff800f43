// What kind of Windows the tests run on, asked the way a program asks it,
// for the tests whose expectations depend on it (one code path on a 64-bit
// system, another on a 32-bit one).
#pragma once

#include <gtest/gtest.h>

namespace kt {

// A 64-bit Windows: a second system folder for 32-bit programs (Wow64).
// The tests are 32-bit programs, so they then run under Wow64.
bool SystemIs64Bit();

// The launcher that the library starts on this system: "Plainrun64.exe"
// under Wow64, "Plainrun.exe" on a 32-bit Windows.
const char* SystemLauncher();

}  // namespace kt

// For a test that only a 64-bit Windows can run: skipped elsewhere, saying why.
#define KT_SKIP_UNLESS_64_BIT_SYSTEM(what)                                                            \
    do {                                                                                              \
        if (!::kt::SystemIs64Bit()) GTEST_SKIP() << what << ": needs a 64-bit Windows, this one is 32-bit"; \
    } while (0)
