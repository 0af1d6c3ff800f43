// The bytes one trace message adds to the log file.
#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// A line break, then the message, with every "\n" written as CR LF the way a
// text-mode file writes it; no line break after the message.
std::string TraceRecord(std::string_view message);

}  // namespace kestrune
