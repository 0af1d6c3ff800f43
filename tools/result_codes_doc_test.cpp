// docs/result-codes.md and include/kestrune_codes.h must be what the
// constants in the code give.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string FileText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ToolOutput(const std::string& command) {
    FILE* generated = popen(command.c_str(), "r");
    if (generated == nullptr) return "(cannot run " + command + ")";
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, generated)) != 0;) output.append(buffer, n);
    return pclose(generated) == 0 ? output : "(" + command + " failed)";
}

struct Generated {
    const char* file;
    const char* argument;
};

class ResultCodesGenerated : public ::testing::TestWithParam<Generated> {};

TEST_P(ResultCodesGenerated, MatchesTheNamedConstants) {
    const std::string text = FileText(GetParam().file);
    ASSERT_FALSE(text.empty()) << GetParam().file;
    EXPECT_EQ(text, ToolOutput(std::string(KESTRUNE_RESULT_CODES_TOOL) + GetParam().argument))
        << GetParam().file << " is out of date: run scripts/update-docs.sh";
}

INSTANTIATE_TEST_SUITE_P(Files, ResultCodesGenerated,
                         ::testing::Values(Generated{KESTRUNE_RESULT_CODES_DOC, ""},
                                           Generated{KESTRUNE_RESULT_CODES_HEADER, " --header"}),
                         [](const ::testing::TestParamInfo<Generated>& info) {
                             return info.index == 0 ? std::string("Doc") : std::string("Header");
                         });

}  // namespace
