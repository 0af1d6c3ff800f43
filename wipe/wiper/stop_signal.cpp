#include "wipe/wiper/stop_signal.h"

#include <windows.h>

#include <cstring>

namespace kestrune::wiper {
namespace {

constexpr DWORD kLineLength = sizeof kStopLine - 1;

bool g_stopped = false;
char g_seen[kLineLength] = {};  // the last bytes read, for a line split over two reads
DWORD g_seenLength = 0;

// The standard input if it is a pipe, looked up once.
HANDLE InputPipe() noexcept {
    static const HANDLE pipe = [] {
        const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
        if (input == nullptr || input == INVALID_HANDLE_VALUE || ::GetFileType(input) != FILE_TYPE_PIPE) {
            return static_cast<HANDLE>(nullptr);
        }
        return input;
    }();
    return pipe;
}

// Looks for the line in what was read, after what the last read left.
bool TakeBytes(const char* bytes, DWORD count) noexcept {
    for (DWORD i = 0; i < count; ++i) {
        if (g_seenLength == kLineLength) {
            std::memmove(g_seen, g_seen + 1, kLineLength - 1);
            --g_seenLength;
        }
        g_seen[g_seenLength++] = bytes[i];
        if (g_seenLength == kLineLength && std::memcmp(g_seen, kStopLine, kLineLength) == 0) return true;
    }
    return false;
}

}  // namespace

bool StopRequested() noexcept {
    if (g_stopped) return true;
    const HANDLE input = InputPipe();
    if (input == nullptr) return false;
    // Only what is waiting is read: the call never blocks.
    DWORD available = 0;
    while (::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) && available != 0) {
        char bytes[64];
        DWORD got = 0;
        const DWORD want = available < sizeof bytes ? available : static_cast<DWORD>(sizeof bytes);
        if (!::ReadFile(input, bytes, want, &got, nullptr) || got == 0) break;
        if (TakeBytes(bytes, got)) {
            g_stopped = true;
            break;
        }
    }
    return g_stopped;
}

}  // namespace kestrune::wiper
