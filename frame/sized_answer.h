// Asking a platform function that says how long its answer is, or how much
// room it needs: asked again with room for the whole answer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kestrune::frame {

// fn(buffer, capacity) gives the answer's length, the size it needs, or 0.
template <typename Fn>
std::wstring AskWithRoom(Fn fn) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = fn(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(static_cast<std::size_t>(length) + 1);
    }
    return std::wstring();
}

}  // namespace kestrune::frame
