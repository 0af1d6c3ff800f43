#include "wipe/wiper/progress_writer.h"

#include "wipe/wiper_output.h"

namespace kestrune::wiper {
namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

ProgressWriter::ProgressWriter()
    : out_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      err_(::GetStdHandle(STD_ERROR_HANDLE)),
      console_(IsConsole(out_)),
      pipe_(!console_ && out_ != nullptr && out_ != INVALID_HANDLE_VALUE && ::GetFileType(out_) == FILE_TYPE_PIPE) {}

void ProgressWriter::Write(HANDLE handle, std::string_view text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    // Straight to the handle, unbuffered: the driver sees each update as soon
    // as it is written.
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

void ProgressWriter::Update(int percent, std::string_view path) {
    if (percent == lastPercent_ && path == lastPath_) return;
    lastPercent_ = percent;
    lastPath_ = std::string(path);
    const std::string update = wipe::FormatWiperUpdate(percent, path);
    lastWrite_ = ::GetTickCount();
    if (!console_) {
        Write(out_, update + "\r\n");
        return;
    }
    // Back over the update before, and blank what the new one leaves over.
    std::string text(drawn_, '\b');
    text += update;
    if (update.size() < drawn_) {
        const std::size_t rest = drawn_ - update.size();
        text.append(rest, ' ');
        text.append(rest, '\b');
    }
    drawn_ = update.size();
    Write(out_, text);
}

void ProgressWriter::Final(int percent, std::string_view path) {
    constexpr DWORD kApart = 250;  // longer than two of the driver's 100-millisecond waits
    if (!pipe_) {
        Update(percent, path);
        return;
    }
    const DWORD since = ::GetTickCount() - lastWrite_;
    if (lastPercent_ >= 0 && since < kApart) ::Sleep(kApart - since);
    lastPercent_ = -1;  // written even when it repeats the update before
    Update(percent, path);
    ::Sleep(kApart);
}

void ProgressWriter::EndRedraw() {
    if (drawn_ == 0) return;
    Write(out_, "\r\n");
    drawn_ = 0;
}

void ProgressWriter::Line(std::string_view text) {
    EndRedraw();
    Write(out_, std::string(text) + "\r\n");
}

void ProgressWriter::Error(std::string_view text) {
    EndRedraw();
    Write(err_, std::string(text) + "\r\n");
}

}  // namespace kestrune::wiper
