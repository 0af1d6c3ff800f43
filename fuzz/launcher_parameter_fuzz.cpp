// The launcher's parameter, "|program|arguments", on any text its command
// line may carry, and the whole road of a host's target from the library
// through the launcher to the folder opener: nothing in a target becomes a
// further argument or another program.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "privatedisk/launcher_text.h"

namespace {

using namespace kestrune::privatedisk;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 3);

    // Any parameter: a program that is never empty and holds no quote (it is
    // quoted on the next command line) and no bar.
    const std::optional<LaunchRequest> any = ParseLauncherParameter(texts[0]);
    if (any) {
        KT_FUZZ_CHECK(!any->program.empty());
        KT_FUZZ_CHECK(any->program.find('"') == std::string::npos && any->program.find('|') == std::string::npos);
    }
    const std::string_view tail = CommandLineTail(texts[0]);
    KT_FUZZ_CHECK(tail.size() <= texts[0].size() && (tail.empty() || !IsBlank(tail.front())));
    const std::string single = SinglePathArgument(texts[0]);
    KT_FUZZ_CHECK(single.size() <= texts[0].size());

    // The road of a target. The library: "|<folder>Dirshow.exe|<target>",
    // handed to the launcher, whose command line the shell makes
    // "<launcher>" <parameter>.
    const std::string folder = "C:\\" + kestrune::fuzz::Without(texts[1], "\"|");
    const std::string program = folder + "\\Dirshow.exe";
    const std::string target(texts[2]);
    const std::string parameter = LauncherParameter(program, target);
    const std::string launcherLine = "\"" + folder + "\\Plainrun.exe\" " + parameter;
    const std::optional<LaunchRequest> request = ParseLauncherParameter(CommandLineTail(launcherLine));
    KT_FUZZ_CHECK(request.has_value());
    KT_FUZZ_CHECK(request->program == program);
    KT_FUZZ_CHECK(request->arguments == target);
    // The quoted form a command prompt needs reads the same.
    const std::optional<LaunchRequest> quoted = ParseLauncherParameter("  \"" + parameter + "\"");
    KT_FUZZ_CHECK(quoted && quoted->program == program && quoted->arguments == target);

    // The launcher starts "<program>" <arguments>; the opener takes its
    // whole tail as the one path.
    const std::string openerLine = ProgramCommandLine(request->program, request->arguments);
    std::string_view expectedTail = target;
    while (!expectedTail.empty() && IsBlank(expectedTail.front())) expectedTail.remove_prefix(1);
    KT_FUZZ_CHECK(CommandLineTail(openerLine) == expectedTail);
    const std::string opened = SinglePathArgument(CommandLineTail(openerLine));
    const bool plain = !target.empty() && !IsBlank(target.front()) && !IsBlank(target.back()) &&
                       !(target.size() >= 2 && target.front() == '"' && target.back() == '"');
    if (plain) KT_FUZZ_CHECK(opened == target);
    return 0;
}
