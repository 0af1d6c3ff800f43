// The frame's path derivations and the trace record on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/fixed_text.h"
#include "frame/path_text.h"
#include "frame/trace_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto split = text.find('\0');
    const std::string_view first = text.substr(0, split);
    const std::string_view second = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    const std::string folder = kestrune::FolderOfModulePath(first, second);
    if (folder.empty() || folder.back() != '\\') __builtin_trap();
    (void)kestrune::JoinPath(first, second);
    const std::string_view part = kestrune::FolderPartOfPattern(first);
    if (!part.empty() && part.back() != '\\') __builtin_trap();

    const std::string record = kestrune::TraceRecord(first);
    if (record.size() < 2 || record.compare(0, 2, "\r\n") != 0) __builtin_trap();

    char buffer[260];
    kestrune::CopyText(buffer, first);
    if (std::string_view(buffer).size() > 259) __builtin_trap();
    return 0;
}
