#include "tests/support/debug_output.h"

#include <cstring>

namespace kt {

DebugOutputCapture::DebugOutputCapture() {
    bufferReady_.reset(::CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
    dataReady_.reset(::CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
    mapping_.reset(::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER"));
    if (mapping_) view_.reset(::MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, 4096));
    stop_.reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ok_ = bufferReady_ && dataReady_ && view_ && stop_;
    if (ok_) listener_ = std::thread([this] { Listen(); });
}

DebugOutputCapture::~DebugOutputCapture() {
    if (stop_) ::SetEvent(stop_.get());
    if (listener_.joinable()) listener_.join();
}

void DebugOutputCapture::Listen() {
    ::SetEvent(bufferReady_.get());
    const HANDLE waits[2] = {stop_.get(), dataReady_.get()};
    for (;;) {
        const DWORD which = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (which != WAIT_OBJECT_0 + 1) return;
        const auto* bytes = static_cast<const char*>(view_.get());
        DWORD processId = 0;
        std::memcpy(&processId, bytes, sizeof processId);
        const char* text = bytes + sizeof processId;
        const std::size_t length = strnlen(text, 4096 - sizeof processId);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back({processId, std::string(text, length)});
        }
        ::SetEvent(bufferReady_.get());
    }
}

std::vector<std::string> DebugOutputCapture::Messages(DWORD processId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const Message& m : messages_) {
        if (processId == 0 || m.processId == processId) texts.push_back(m.text);
    }
    return texts;
}

}  // namespace kt
