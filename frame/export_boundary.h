// The one boundary between the host and the library: every export runs its
// body inside it, so that no exception (running out of memory above all)
// crosses into the host; the export gives its stated fallback instead.
#pragma once

namespace kestrune::frame {

// What a cleaner that returns the thread's Win32 error gives when memory
// runs out: ERROR_NOT_ENOUGH_MEMORY.
inline constexpr unsigned int kOutOfMemoryError = 8;

template <typename Result, typename Body>
Result Guarded(Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// For a body that gives nothing back.
template <typename Body>
void GuardedAction(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace kestrune::frame
