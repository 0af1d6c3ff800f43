// The decimal conversions of the wipe options read from "options.ini": any
// text a hand-edited or damaged file may hold, and every count written back.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "wipe/option_value.h"

namespace {

// Blanks, a sign, the leading digits, held to the range of int; empty: 7.
long long Reference(std::string_view text) {
    if (text.empty()) return 7;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1e12) value = 1e12;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<long long>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrune::wipe;
    // What the profile read gives: at most 259 characters, up to a NUL.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0')).substr(0, 259);
    KT_FUZZ_CHECK(OptionCount(text) == Reference(text));

    // Every count written reads back as itself.
    int count = 0;
    if (size >= 4) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = (bits << 8) | data[i];
        count = static_cast<int>(bits);
    }
    for (const int value : {count, INT_MIN, INT_MAX, 0, -1}) {
        KT_FUZZ_CHECK(OptionCount(OptionText(value)) == value);
        KT_FUZZ_CHECK(OptionCount(" \t" + OptionText(value) + "x") == value);
    }
    return 0;
}
