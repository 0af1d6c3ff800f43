// docs/result-codes.md must be what the constants in the code give.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

TEST(ResultCodesDoc, MatchesTheNamedConstants) {
    std::ifstream doc(KESTRUNE_RESULT_CODES_DOC, std::ios::binary);
    ASSERT_TRUE(doc) << KESTRUNE_RESULT_CODES_DOC;
    std::stringstream text;
    text << doc.rdbuf();
    FILE* generated = popen(KESTRUNE_RESULT_CODES_TOOL, "r");
    ASSERT_NE(generated, nullptr);
    std::string expected;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, generated)) != 0;) expected.append(buffer, n);
    ASSERT_EQ(pclose(generated), 0);
    EXPECT_EQ(text.str(), expected) << "docs/result-codes.md is out of date: run scripts/update-docs.sh";
}
