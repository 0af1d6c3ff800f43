#include "wipe/engine_text.h"

#include <cstring>

namespace kestrune::wipe {

std::size_t NamePartStart(std::string_view path) noexcept {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) return separator + 1;
    // "C:name" lies in the current folder of drive C.
    if (path.size() >= 2 && path[1] == ':') return 2;
    return 0;
}

void ObscuredName(std::string_view path, char letter, char* working) noexcept {
    if (!path.empty()) std::memcpy(working, path.data(), path.size());
    working[path.size()] = '\0';
    for (std::size_t i = NamePartStart(path); i < path.size(); ++i) {
        if (path[i] != '.') working[i] = letter;
    }
}

int ProgressPercent(std::uint64_t done, std::uint64_t last) noexcept {
    if (last == 0) return 100;
    return static_cast<int>(done * 100 / last);
}

}  // namespace kestrune::wipe
