// Copying into the fixed-size text buffers of the host and of the records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace kestrune {

inline constexpr std::size_t kPathBufferSize = 260;  // 259 characters and the terminator
inline constexpr std::size_t kMaxPathLength = kPathBufferSize - 1;

// Copies at most size - 1 characters and always terminates. Returns false
// when the text had to be cut.
inline bool CopyText(char* dest, std::size_t size, std::string_view text) noexcept {
    if (dest == nullptr || size == 0) return false;
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    if (n != 0) std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
    return n == text.size();
}

template <std::size_t N>
bool CopyText(char (&dest)[N], std::string_view text) noexcept {
    return CopyText(dest, N, text);
}

// Length of a host text, looking at no more than limit bytes; limit + 1 means
// "longer than limit". A null text has length 0.
inline std::size_t BoundedLength(const char* text, std::size_t limit) noexcept {
    if (text == nullptr) return 0;
    std::size_t n = 0;
    while (n <= limit && text[n] != '\0') ++n;
    return n;
}

}  // namespace kestrune
