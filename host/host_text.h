// The texts kestrune-host reads and the table of its exit codes: pure logic,
// no Win32 call.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrune::host {

// A whole decimal number with an optional sign ("7", "-2", "+3"), nothing
// before or after it; empty when the text is no such number or does not
// fit 64 bits.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// A result code as a person writes it: hexadecimal after "0x" or "0X"
// ("0x0E7DA002"), or decimal; the whole text, at most 32 bits.
std::optional<std::uint32_t> ParseResultCodeText(std::string_view text);

// The exit codes, as --help lists them.
extern const char kExitCodesHelp[];

}  // namespace kestrune::host
