// The catalog of named result codes: well formed, unique, explained.
#include <gtest/gtest.h>

#include <set>

#include "frame/result_code.h"
#include "tools/result_catalog.h"

namespace kestrune {
namespace {

TEST(ResultCatalog, CodesAreWellFormedAndUnique) {
    std::size_t count = 0;
    const ResultInfo* catalog = ResultCatalog(&count);
    ASSERT_GE(count, 1u);
    std::set<ResultCode> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const ResultInfo& info = catalog[i];
        SCOPED_TRACE(info.constant);
        if (info.code == kSuccess) continue;
        EXPECT_TRUE(KindOf(info.code) == kKindRefused || KindOf(info.code) == kKindFailed);
        EXPECT_GE(SiteOf(info.code), 0x023D);
        EXPECT_LE(SiteOf(info.code), 0x12C4);
        EXPECT_NE(info.exportName[0], '\0');
        EXPECT_NE(info.meaning[0], '\0');
        // One pair of exits of EraseAppInfo shares a code; no other does.
        if (!seen.insert(info.code).second) {
            EXPECT_STREQ(info.exportName, "EraseAppInfo");
        }
    }
}

TEST(ResultCatalog, Describe) {
    EXPECT_EQ(DescribeResult(0), "0x00000000 (success)");
    EXPECT_EQ(DescribeResult(Refused(0x0FFF)), "0x0FFFA002 (refused)");
    EXPECT_EQ(DescribeResult(Failed(0x0FFF)), "0x0FFFA001 (failed)");
    EXPECT_EQ(DescribeResult(0x12345678), "0x12345678");
    EXPECT_EQ(Refused(0x023D), 0x023DA002u);
    EXPECT_EQ(Failed(0x0971), 0x0971A001u);
}

}  // namespace
}  // namespace kestrune
