#include "host/host_text.h"

#include <limits>

namespace kestrune::host {
namespace {

std::optional<std::uint64_t> Digits(std::string_view text, unsigned base, std::uint64_t limit) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        unsigned digit = base;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a') + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A') + 10;
        }
        if (digit >= base) return std::nullopt;
        if (value > (limit - digit) / base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto magnitude = Digits(text, 10, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    if (!magnitude) return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return negative ? -value : value;
}

std::optional<std::uint32_t> ParseResultCodeText(std::string_view text) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    const auto value = Digits(text, base, std::numeric_limits<std::uint32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

const char kExitCodesHelp[] =
    "Exit codes:\n"
    "  0  done: every call succeeded\n"
    "  1  a call of Kestrune.dll reported a failure (any nonzero result), or what was\n"
    "     asked is not done: the path does not exist or is still there, an unknown code\n"
    "  2  the command line cannot be used: an unknown command or option, a missing or\n"
    "     extra argument, a value that is not a number or out of range (also a stored\n"
    "     pass count out of range)\n"
    "  3  stopped with Ctrl+C or Ctrl+Break before the work was done\n"
    "  4  clean-temp: the temporary folder is one that is never emptied (not a full\n"
    "     path, a drive or share root, the user's profile folder, the Windows folder)\n"
    "  5  a file that is needed is missing: Kestrune.dll or Cloakra.dll beside this\n"
    "     program, or kestrune.exe for shred and wipe-free";

}  // namespace kestrune::host
