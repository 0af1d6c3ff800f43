// Collects what programs send to the debugger output (OutputDebugStringA)
// through the DBWIN buffer, while the object lives. One collector at a time.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/win_handle.h"

namespace kt {

class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    bool ok() const { return ok_; }
    // Messages of one process (0: of every process), in order of arrival.
    std::vector<std::string> Messages(DWORD processId = 0) const;

private:
    void Listen();

    struct Message {
        DWORD processId;
        std::string text;
    };
    bool ok_ = false;
    // Members end in reverse order: the listener is joined (in the
    // destructor) before the view and the handles go.
    kestrune::UniqueKernelHandle bufferReady_;
    kestrune::UniqueKernelHandle dataReady_;
    kestrune::UniqueKernelHandle mapping_;
    kestrune::UniqueView view_;
    kestrune::UniqueKernelHandle stop_;
    std::thread listener_;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace kt
