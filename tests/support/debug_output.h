// Collects what programs send to the debugger output (OutputDebugStringA)
// through the DBWIN buffer, while the object lives. One collector at a time.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    HANDLE bufferReady_ = nullptr;
    HANDLE dataReady_ = nullptr;
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
    HANDLE stop_ = nullptr;
    std::thread listener_;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace kt
