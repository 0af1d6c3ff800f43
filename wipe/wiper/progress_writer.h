// What kestrune.exe writes: its progress updates, each written and flushed
// at once in the form the driver reads, redrawn in place on a console with
// backspaces and one line each into a pipe or file; and its messages.
// Paths come in wide; into a pipe or file they go in the system's code page
// (without best-fit mapping: a character it lacks is "?"), on a console as
// they are.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kestrune::wiper {

class ProgressWriter {
public:
    ProgressWriter();
    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;

    // One update; the same percentage for the same path again writes nothing.
    void Update(int percent, std::wstring_view path);
    // The last update of the run. The driver reads its pipe ten times a
    // second, takes the first update of what it read, and reads nothing once
    // the program has ended: into a pipe, this one is written apart from the
    // updates before it and given time to be read.
    void Final(int percent, std::wstring_view path);
    // A line of text (UTF-8) to the standard output, or to the standard error.
    void Line(std::string_view text);
    void Error(std::string_view text);

private:
    void EndRedraw();
    void Write(HANDLE handle, bool console, std::wstring_view text);

    HANDLE out_;
    HANDLE err_;
    bool console_;
    bool errConsole_;
    bool pipe_;  // the driver's pipe, or another reader's
    std::size_t drawn_ = 0;  // characters of the update now on the console line
    int lastPercent_ = -1;
    DWORD lastWrite_ = 0;  // tick count of the last update written
    std::wstring lastPath_;
};

// A path for a message line, in UTF-8.
std::string MessagePath(std::wstring_view path);

}  // namespace kestrune::wiper
