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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrune::wipe;
    // What the profile read gives: at most 259 characters, up to a NUL.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0')).substr(0, 259);
    KT_FUZZ_CHECK(OptionCount(text) == (text.empty() ? 7 : kestrune::fuzz::ReferenceDecimal(text)));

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
