// The wiper program's reading of its command line: any line a user may type,
// and every line the driver builds read back, whatever folder the host
// program (and with it the wiper) was installed in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "wipe/wiper_command.h"

using namespace kestrune::wipe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 3);

    // Any line: an outcome, never a crash; a run has rounds and a path.
    const WiperArguments any = ParseWiperArguments(texts[0], "kestrune.exe");
    if (any.outcome == WiperArguments::Outcome::kRun) {
        KT_FUZZ_CHECK(any.rounds >= 1 && any.rounds <= 0x7FFFFFFFu && !any.path.empty());
    }

    // The driver's lines, read by the wiper that knows its own path. Windows
    // paths hold no double quote; the folder of the program may hold blanks
    // and words that read as options.
    const std::string folder = kestrune::fuzz::Without(texts[1], "\"\r\n");
    const std::string path = kestrune::fuzz::Without(texts[2].substr(0, 259), "\"");
    const int passes = 1 + (size > 0 ? data[size - 1] : 0) * 1000;
    const std::string wiper = "C:\\" + folder + (folder.empty() ? "" : "\\") + "kestrune.exe";
    for (const WiperJob job : {WiperJob::kFiles, WiperJob::kFreeSpace}) {
        const std::string line = WiperCommandLine(job, wiper, passes, path);
        const WiperArguments back = ParseWiperArguments(line, wiper);
        if (path.empty()) {
            KT_FUZZ_CHECK(back.outcome == WiperArguments::Outcome::kBad);
            continue;
        }
        KT_FUZZ_CHECK(back.outcome == WiperArguments::Outcome::kRun);
        KT_FUZZ_CHECK(back.job == job);
        KT_FUZZ_CHECK(back.rounds == static_cast<unsigned>(passes));
        KT_FUZZ_CHECK(back.path == path);
        KT_FUZZ_CHECK(back.quiet == (job == WiperJob::kFiles));
    }
    return 0;
}
