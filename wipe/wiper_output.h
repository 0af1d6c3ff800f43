// The progress text of the wiper program: how kestrune.exe writes one update
// and how the driver reads a chunk of its output. One chunk is whatever one
// read of the pipe returned, not a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::wipe {

// What the driver takes from one chunk.
struct WiperChunk {
    bool progress = false;  // a "%" at a position greater than 0
    int percent = 0;        // from the up to three characters before the first "%"
    bool quoted = false;    // the chunk holds at least two double quotes
    std::string_view path;  // between the first two double quotes
};

// Backspaces, which the wiper uses to redraw on a console, become blanks.
void BlankBackspaces(char* text, std::size_t length) noexcept;

// Reads one chunk as a C string holds it (backspaces already blanked).
WiperChunk ParseWiperChunk(std::string_view chunk) noexcept;

// One update of the wiper: the percentage first, then the path in double
// quotes (none when path is empty), so that a "%" inside a path never hides
// the percentage: (=45% "C:\x\a.txt", and at the end 100% "C:\x\a.txt".
std::string FormatWiperUpdate(int percent, std::string_view path);

}  // namespace kestrune::wipe
