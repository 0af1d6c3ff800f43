/*
 * Turns progress updates and messages into text on the standard handles, whose kind is looked up
 * once at construction. Update drops repeats, then redraws in place on a console or writes a line
 * elsewhere; Final adds waits around it for a pipe. Line and Error first end a redrawn update, so
 * their text starts on a fresh line.
 */
#include "wipe/wiper/progress_writer.h"

#include "frame/host_text.h"
#include "frame/wide_path.h"
#include "wipe/wiper_output.h"

namespace kestrune::wiper {
namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::string MessagePath(std::wstring_view path) { return frame::Utf8Of(DisplayPath(path)); }

// The flags are computed from the handles, so out_ and err_ must stay declared before them:
// members are initialized in declaration order.
ProgressWriter::ProgressWriter()
    : out_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      err_(::GetStdHandle(STD_ERROR_HANDLE)),
      console_(IsConsole(out_)),
      errConsole_(IsConsole(err_)),
      pipe_(!console_ && out_ != nullptr && out_ != INVALID_HANDLE_VALUE && ::GetFileType(out_) == FILE_TYPE_PIPE) {}

void ProgressWriter::Write(HANDLE handle, bool console, std::wstring_view text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    // Straight to the handle, unbuffered: the driver sees each update as soon
    // as it is written.
    if (console) {
        // A call may take only part of the text; a write of nothing ends the loop instead of
        // spinning.
        while (!text.empty()) {
            DWORD written = 0;
            if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
                written == 0) {
                return;
            }
            text.remove_prefix(written);
        }
        return;
    }
    const std::string bytes = frame::HostTextOf(text);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0) {
            return;
        }
        rest.remove_prefix(written);
    }
}

void ProgressWriter::Update(int percent, std::wstring_view path) {
    const std::wstring shown = DisplayPath(path);
    if (percent == lastPercent_ && shown == lastPath_) return;
    lastPercent_ = percent;
    lastPath_ = shown;
    const std::wstring update = frame::WideFromUtf8(wipe::FormatWiperUpdate(percent, frame::Utf8Of(shown)));
    lastWrite_ = ::GetTickCount();
    if (!console_) {
        Write(out_, false, update + L"\r\n");
        return;
    }
    // Back over the update before, and blank what the new one leaves over.
    std::wstring text(drawn_, L'\b');
    text += update;
    // With 30 characters drawn and 27 new, 3 blanks erase the old tail and 3 backspaces put the
    // cursor back at the new end, where the next redraw starts.
    if (update.size() < drawn_) {
        const std::size_t rest = drawn_ - update.size();
        text.append(rest, L' ');
        text.append(rest, L'\b');
    }
    drawn_ = update.size();
    Write(out_, true, text);
}

void ProgressWriter::Final(int percent, std::wstring_view path) {
    constexpr DWORD kApart = 250;  // longer than two of the driver's 100-millisecond waits
    if (!pipe_) {
        Update(percent, path);
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps. An update 60 ms ago means a wait
    // of 190 ms.
    const DWORD since = ::GetTickCount() - lastWrite_;
    if (lastPercent_ >= 0 && since < kApart) ::Sleep(kApart - since);
    lastPercent_ = -1;  // written even when it repeats the update before
    Update(percent, path);
    ::Sleep(kApart);
}

void ProgressWriter::EndRedraw() {
    // Only the console branch of Update sets drawn_, so a pipe or file gets no extra line break.
    if (drawn_ == 0) return;
    Write(out_, console_, L"\r\n");
    drawn_ = 0;
}

void ProgressWriter::Line(std::string_view text) {
    EndRedraw();
    Write(out_, console_, frame::WideFromUtf8(text) + L"\r\n");
}

void ProgressWriter::Error(std::string_view text) {
    EndRedraw();
    Write(err_, errConsole_, frame::WideFromUtf8(text) + L"\r\n");
}

}  // namespace kestrune::wiper
