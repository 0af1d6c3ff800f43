// Result codes of the exported functions: 0 is success, a failure is
// (site << 16) | kind. Each subsystem lists its codes in its *_codes.inc.
#pragma once

#include <cstdint>

namespace kestrune {

using ResultCode = std::uint32_t;

inline constexpr ResultCode kSuccess = 0;
inline constexpr std::uint32_t kKindRefused = 0xA002;  // input missing, empty, out of range, unknown
inline constexpr std::uint32_t kKindFailed = 0xA001;   // an operation on the system failed

constexpr ResultCode Refused(std::uint16_t site) { return (std::uint32_t{site} << 16) | kKindRefused; }
constexpr ResultCode Failed(std::uint16_t site) { return (std::uint32_t{site} << 16) | kKindFailed; }

constexpr std::uint16_t SiteOf(ResultCode code) { return static_cast<std::uint16_t>(code >> 16); }
constexpr std::uint16_t KindOf(ResultCode code) { return static_cast<std::uint16_t>(code & 0xFFFF); }

}  // namespace kestrune
