// What the fuzz targets share: the input cut into texts at its NUL bytes,
// and a check that reports the broken property and stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

}  // namespace kestrune::fuzz

#define KT_FUZZ_CHECK(property) \
    ((property) ? (void)0 : ::kestrune::fuzz::Broken(#property, __FILE__, __LINE__))
