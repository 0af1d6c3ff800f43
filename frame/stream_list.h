// The named data streams of a file, read from the records of the native
// stream listing (FILE_STREAM_INFORMATION), checked against the buffer the
// listing filled: a record that does not fit ends the reading.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrune::frame {

// The names (":name:$DATA") of the data streams beside the file's own
// ("::$DATA"), in the listing's order. *complete is false when a record
// did not fit the filled bytes (what follows it is unknown).
std::vector<std::wstring> NamedDataStreams(const unsigned char* records, std::size_t filled, bool* complete);

}  // namespace kestrune::frame
