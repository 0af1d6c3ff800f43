#include "frame/trace_format.h"

namespace kestrune {

std::string TraceRecord(std::string_view message) {
    std::string record;
    record.reserve(message.size() + 2);
    record += "\r\n";
    for (const char c : message) {
        if (c == '\n') record += '\r';
        record += c;
    }
    return record;
}

}  // namespace kestrune
