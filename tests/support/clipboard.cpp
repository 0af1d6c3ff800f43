#include "tests/support/clipboard.h"

#include <windows.h>

#include <cstring>

namespace kt {

bool PutClipboardText(const char* text) {
    if (!::OpenClipboard(nullptr)) return false;
    ::EmptyClipboard();
    const std::size_t size = std::strlen(text) + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    bool ok = false;
    if (memory != nullptr) {
        std::memcpy(::GlobalLock(memory), text, size);
        ::GlobalUnlock(memory);
        ok = ::SetClipboardData(CF_TEXT, memory) != nullptr;
        if (!ok) ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return ok;
}

std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr)) return "<not opened>";
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

}  // namespace kt
