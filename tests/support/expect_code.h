// Result codes compared with both sides shown in hex, as the codes are
// written everywhere else:
//   EXPECT_CODE(MountDisk(0), 0x0622A001u);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/text_lines.h"

namespace kt {

inline ::testing::AssertionResult SameCode(const char* gotText, const char* wantText, std::uint64_t got,
                                           std::uint64_t want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gotText << " is " << Hex(got) << ", expected " << wantText << " = "
                                         << Hex(want);
}

}  // namespace kt

#define EXPECT_CODE(got, want) EXPECT_PRED_FORMAT2(::kt::SameCode, got, want)
#define ASSERT_CODE(got, want) ASSERT_PRED_FORMAT2(::kt::SameCode, got, want)
