// The host's texts are ANSI (the system's code page); the library works in
// wide characters. A host's text is converted once, exactly, where it comes
// in; what goes back (records, trace lines) is converted once, only to be
// shown, where it goes out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::frame {

// The host's text in wide characters, exactly. False when it holds a byte
// sequence that is not valid in the code page: such a text names nothing.
[[nodiscard]] bool WideFromHost(std::string_view text, std::wstring* wide);

// The text for display in the host's code page, without best-fit mapping:
// a character the code page lacks becomes "?", never a look-alike such as
// "\" or "/" that a host acting on it could follow.
std::string HostTextOf(std::wstring_view text);

// The text in the host's code page when the code page spells it exactly;
// false when a character would be lost.
[[nodiscard]] bool ExactHostText(std::wstring_view text, std::string* narrow);

// HostTextOf into a host buffer of size bytes, cut at a character boundary
// to at most size - 1 bytes and always terminated. Nothing is written past
// the buffer. False when the text had to be cut.
bool CopyToHost(char* dest, std::size_t size, std::wstring_view text) noexcept;

template <std::size_t N>
bool CopyToHost(char (&dest)[N], std::wstring_view text) noexcept {
    return CopyToHost(dest, N, text);
}

// The display form of a library path (no extended prefix), for the host.
std::string HostPathText(std::wstring_view path);

// UTF-8, for libraries that take their file names so (SQLite), and for
// texts the library's own programs pass on whole (their command lines).
std::string Utf8Of(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

}  // namespace kestrune::frame
