// Result codes compared with both sides shown in hex, as the codes are
// written everywhere else, and calls made with a poisoned last error:
//   EXPECT_CODE(MountDisk(0), 0x0622A001u);
//   EXPECT_CODE(kt::Poisoned([&] { return DeleteLocalUserDocument(nullptr); }), 0u);
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "tests/support/text_lines.h"

namespace kt {

inline ::testing::AssertionResult SameCode(const char* gotText, const char* wantText, std::uint64_t got,
                                           std::uint64_t want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gotText << " is " << Hex(got) << ", expected " << wantText << " = "
                                         << Hex(want);
}

// Runs the call with the thread's last error set to a value no call gives,
// so that an export which hands back the last error cannot pass a stale one
// off as its own result.
template <typename Call>
auto Poisoned(Call&& call) {
    ::SetLastError(0xDEADBEEF);
    return call();
}

}  // namespace kt

#define EXPECT_CODE(got, want) EXPECT_PRED_FORMAT2(::kt::SameCode, got, want)
#define ASSERT_CODE(got, want) ASSERT_PRED_FORMAT2(::kt::SameCode, got, want)
