#include "privatedisk/launcher_text.h"

#include "frame/path_text.h"

namespace kestrune::privatedisk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

}  // namespace

std::string LauncherParameter(std::string_view program, std::string_view arguments) {
    std::string parameter = "|";
    parameter += program;
    parameter += '|';
    parameter += arguments;
    return parameter;
}

std::optional<LaunchRequest> ParseLauncherParameter(std::string_view parameter) {
    parameter = SkipBlanks(parameter);
    if (parameter.size() >= 2 && parameter.front() == '"' && parameter.back() == '"') {
        parameter = SkipBlanks(parameter.substr(1, parameter.size() - 2));
    }
    if (parameter.empty() || parameter.front() != '|') return std::nullopt;
    parameter.remove_prefix(1);
    const std::size_t bar = parameter.find('|');
    if (bar == std::string_view::npos || bar == 0) return std::nullopt;
    const std::string_view program = parameter.substr(0, bar);
    if (program.find('"') != std::string_view::npos || !IsFullPath(program)) return std::nullopt;
    return LaunchRequest{std::string(program), std::string(parameter.substr(bar + 1))};
}

std::string_view CommandLineTail(std::string_view commandLine) {
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine.front() == '"') {
        // A quoted program name runs to the next quote; there are no escapes in it.
        const std::size_t close = commandLine.find('"', 1);
        i = close == std::string_view::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
    return SkipBlanks(commandLine.substr(i));
}

std::string ProgramCommandLine(std::string_view program, std::string_view arguments) {
    std::string line = "\"";
    line += program;
    line += '"';
    if (!arguments.empty()) {
        line += ' ';
        line += arguments;
    }
    return line;
}

std::string SinglePathArgument(std::string_view tail) {
    tail = SkipBlanks(tail);
    while (!tail.empty() && IsBlank(tail.back())) tail.remove_suffix(1);
    if (tail.size() >= 2 && tail.front() == '"' && tail.back() == '"') tail = tail.substr(1, tail.size() - 2);
    return std::string(tail);
}

}  // namespace kestrune::privatedisk
