#include "wipe/wiper_output.h"

namespace kestrune::wipe {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading blanks skipped, digits up to the first non-digit; none gives 0.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

void BlankBackspaces(char* text, std::size_t length) noexcept {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\b') text[i] = ' ';
    }
}

WiperChunk ParseWiperChunk(std::string_view chunk) noexcept {
    WiperChunk parsed;
    const std::size_t percentSign = chunk.find('%');
    if (percentSign != std::string_view::npos && percentSign > 0) {
        parsed.progress = true;
        const std::size_t from = percentSign > 3 ? percentSign - 3 : 0;
        std::string_view figure = chunk.substr(from, percentSign - from);
        char kept[3];
        std::size_t n = 0;
        for (const char c : figure) {
            if (c != '%' && c != '(' && c != '=') kept[n++] = c;
        }
        parsed.percent = LeadingNumber(std::string_view(kept, n));
    }
    const std::size_t open = chunk.find('"');
    if (open != std::string_view::npos) {
        const std::size_t close = chunk.find('"', open + 1);
        if (close != std::string_view::npos) {
            parsed.quoted = true;
            parsed.path = chunk.substr(open + 1, close - open - 1);
        }
    }
    return parsed;
}

std::string FormatWiperUpdate(int percent, std::string_view path) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    std::string update = percent == 100 ? std::string("100%") : "(=" + std::to_string(percent) + "%";
    if (!path.empty()) {
        update += " \"";
        update += path;
        update += '"';
    }
    return update;
}

}  // namespace kestrune::wipe
