// The driver's reading of the wiper's output: any bytes one read of the pipe
// may return, and the updates the wiper writes read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "wipe/wiper_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrune::wipe;
    // A chunk as the driver holds it: terminated after the bytes read, read
    // as a C string, backspaces blanked.
    std::vector<char> buffer(data, data + size);
    buffer.push_back('\0');
    BlankBackspaces(buffer.data(), size);
    for (std::size_t i = 0; i < size; ++i) KT_FUZZ_CHECK(buffer[i] != '\b');
    const std::string_view chunk(buffer.data());

    const WiperChunk parsed = ParseWiperChunk(chunk);
    const std::size_t percentSign = chunk.find('%');
    KT_FUZZ_CHECK(parsed.progress == (percentSign != std::string_view::npos && percentSign > 0));
    // At most three characters are read, so no figure beyond 999.
    KT_FUZZ_CHECK(parsed.percent >= 0 && parsed.percent <= 999);
    if (!parsed.progress) KT_FUZZ_CHECK(parsed.percent == 0);
    if (parsed.quoted) {
        // The path lies inside the chunk, between its first two quotes.
        KT_FUZZ_CHECK(parsed.path.data() >= chunk.data() &&
                      parsed.path.data() + parsed.path.size() <= chunk.data() + chunk.size());
        KT_FUZZ_CHECK(parsed.path.find('"') == std::string_view::npos);
        KT_FUZZ_CHECK(parsed.path.data() == chunk.data() + chunk.find('"') + 1);
    } else {
        KT_FUZZ_CHECK(parsed.path.empty());
    }

    // What the wiper writes reads back as it was meant, whatever the path
    // holds (a "%" or a digit included), as long as it has no quote.
    const std::string path(chunk.substr(0, chunk.find('"')));
    const int percent = size > 0 ? data[0] % 101 : 0;
    const std::string update = FormatWiperUpdate(percent, path);
    const WiperChunk back = ParseWiperChunk(update);
    KT_FUZZ_CHECK(back.progress && back.percent == percent);
    KT_FUZZ_CHECK(back.quoted == !path.empty());
    KT_FUZZ_CHECK(back.path == path);
    // Two updates in one read: the first one counts.
    const std::string both = update + FormatWiperUpdate(100 - percent, "other");
    const WiperChunk two = ParseWiperChunk(both);
    KT_FUZZ_CHECK(two.percent == percent && two.path == (path.empty() ? "other" : path));
    return 0;
}
