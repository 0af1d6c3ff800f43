// The library's diagnostic channel: every message goes to the debugger
// output and, while the machine's switch is on, to "qdm.log" on the desktop.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::frame {

// The message is written as it stands, never used as a format. Never fails,
// never stops the caller; a null message counts as an empty one.
void TraceLog(const char* message) noexcept;
inline void TraceLog(const std::string& message) noexcept { TraceLog(message.c_str()); }

// Closes the key and the event that watch the switch while logging is off
// (kept from message to message while the library is loaded). Called when
// the library is unloaded; a later message would set the watch again.
void ReleaseTraceSwitchWatch() noexcept;

// A message that holds a wide text (a path, in its display form): converted
// to ANSI only to be shown, without best-fit mapping.
void TraceLog(const char* prefix, std::wstring_view text) noexcept;

}  // namespace kestrune::frame
