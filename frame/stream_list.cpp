#include "frame/stream_list.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrune::frame {
namespace {

// One record: next-entry offset, name length in bytes, size, allocation
// size, then the name in UTF-16 units.
constexpr std::size_t kNameOffset = 24;
constexpr std::wstring_view kDataSuffix = L":$DATA";
constexpr std::wstring_view kOwnData = L"::$DATA";

std::uint32_t ReadUInt32(const unsigned char* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

std::vector<std::wstring> NamedDataStreams(const unsigned char* records, std::size_t filled, bool* complete) {
    std::vector<std::wstring> names;
    *complete = true;
    if (records == nullptr || filled == 0) return names;
    std::size_t at = 0;
    for (;;) {
        if (filled - at < kNameOffset) {
            *complete = false;
            return names;
        }
        const std::uint32_t next = ReadUInt32(records + at);
        const std::uint32_t nameBytes = ReadUInt32(records + at + 4);
        if (nameBytes % 2 != 0 || nameBytes > filled - at - kNameOffset || (next != 0 && next < kNameOffset) ||
            (next != 0 && next > filled - at)) {
            *complete = false;
            return names;
        }
        std::wstring name(nameBytes / 2, L'\0');
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::uint16_t unit = 0;
            std::memcpy(&unit, records + at + kNameOffset + 2 * i, sizeof unit);
            name[i] = static_cast<wchar_t>(unit);
        }
        const bool data = name.size() > kDataSuffix.size() &&
                          name.compare(name.size() - kDataSuffix.size(), kDataSuffix.size(), kDataSuffix) == 0;
        if (data && name != kOwnData) names.push_back(std::move(name));
        if (next == 0) return names;
        at += next;
    }
}

}  // namespace kestrune::frame
