// What the fuzz targets share: the input cut into texts at its NUL bytes,
// and a check that reports the broken property and stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::fuzz {

// The input's texts, split at each NUL byte; there are always at least
// `count` of them (missing ones are empty).
inline std::vector<std::string_view> Texts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string_view> texts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const std::size_t nul = rest.find('\0');
        texts.push_back(rest.substr(0, nul));
        if (nul == std::string_view::npos) break;
        rest.remove_prefix(nul + 1);
    }
    while (texts.size() < count) texts.emplace_back();
    return texts;
}

// The text without any of the given characters.
inline std::string Without(std::string_view text, std::string_view characters) {
    std::string out;
    for (const char c : text) {
        if (characters.find(c) == std::string_view::npos) out.push_back(c);
    }
    return out;
}

// A plain reading of a decimal value to check the library's against: blanks,
// a sign, the leading digits, held to the range of int.
inline long long ReferenceDecimal(std::string_view text) {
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

[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

}  // namespace kestrune::fuzz

#define KT_FUZZ_CHECK(property) \
    ((property) ? (void)0 : ::kestrune::fuzz::Broken(#property, __FILE__, __LINE__))
