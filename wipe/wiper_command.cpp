#include "wipe/wiper_command.h"

#include <cstdint>
#include <vector>

namespace kestrune::wipe {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool IsOptionWord(std::string_view word) {
    for (const char* option : {"-p", "-s", "-z", "-q", "/?", "-?"}) {
        if (EqualNoCase(word, option)) return true;
    }
    return false;
}

// An option word or a quote before a file name that ends like the program's
// own: that name is an argument, not the program.
bool HoldsOptionWord(std::string_view text) {
    if (text.find('"') != std::string_view::npos) return true;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        if (i > start && IsOptionWord(text.substr(start, i - start))) return true;
    }
    return false;
}

// Length of the program name at the start of the line.
std::size_t ProgramNameLength(std::string_view line, std::string_view programFileName) {
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        return close == std::string_view::npos ? line.size() : close + 1;
    }
    // C:\Program Files\Quenfold\kestrune.exe  -p 7 ...: the unquoted name
    // ends where the program's file name ends.
    if (!programFileName.empty()) {
        for (std::size_t end = programFileName.size(); end <= line.size(); ++end) {
            if (end < line.size() && !IsSpace(line[end])) continue;
            if (EqualNoCase(line.substr(end - programFileName.size(), programFileName.size()), programFileName)) {
                const std::size_t start = end - programFileName.size();
                const bool wholeName =
                    start == 0 || line[start - 1] == '\\' || line[start - 1] == '/' || line[start - 1] == ':';
                if (wholeName && !HoldsOptionWord(line.substr(0, start))) return end;
            }
        }
    }
    std::size_t end = 0;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    return end;
}

struct Token {
    std::string text;
    bool quoted = false;
};

bool SplitArguments(std::string_view line, std::vector<Token>* tokens) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            token.text = std::string(line.substr(i + 1, close - i - 1));
            token.quoted = true;
            i = close + 1;
            // A quoted argument ends at its closing quote.
            if (i < line.size() && !IsSpace(line[i])) return false;
        } else {
            const std::size_t start = i;
            while (i < line.size() && !IsSpace(line[i])) ++i;
            token.text = std::string(line.substr(start, i - start));
        }
        tokens->push_back(std::move(token));
    }
    return true;
}

bool ParseRounds(const std::string& text, unsigned* rounds) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 1 || value > 0x7FFFFFFF) return false;
    *rounds = static_cast<unsigned>(value);
    return true;
}

WiperArguments Bad(std::string why) {
    WiperArguments arguments;
    arguments.outcome = WiperArguments::Outcome::kBad;
    arguments.error = std::move(why);
    return arguments;
}

}  // namespace

std::string WiperCommandLine(WiperJob job, std::string_view wiperPath, int passes, std::string_view path) {
    std::string line(wiperPath);
    line += " ";
    line += " -p ";
    line += std::to_string(passes);
    if (job == WiperJob::kFiles) {
        line += " -s ";
        line += " -q ";
    } else {
        line += " -z ";
    }
    line += " ";
    line += '"';
    line += path;
    line += '"';
    return line;
}

WiperArguments ParseWiperArguments(std::string_view commandLine, std::string_view programFileName) {
    commandLine.remove_prefix(ProgramNameLength(commandLine, programFileName));
    std::vector<Token> tokens;
    if (!SplitArguments(commandLine, &tokens)) return Bad("a double quote is not closed");

    WiperArguments arguments;
    bool files = false;
    bool freeSpace = false;
    bool havePath = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (!token.quoted) {
            const std::string& word = token.text;
            if (word == "/?" || word == "-?" || word == "-h" || word == "--help") {
                WiperArguments usage;
                usage.outcome = WiperArguments::Outcome::kUsage;
                return usage;
            }
            if (EqualNoCase(word, "-p")) {
                if (i + 1 >= tokens.size() || tokens[i + 1].quoted || !ParseRounds(tokens[i + 1].text, &arguments.rounds)) {
                    return Bad("-p needs a number of rounds from 1 to 2147483647");
                }
                ++i;
                continue;
            }
            if (EqualNoCase(word, "-s")) {
                files = true;
                continue;
            }
            if (EqualNoCase(word, "-z")) {
                freeSpace = true;
                continue;
            }
            if (EqualNoCase(word, "-q")) {
                arguments.quiet = true;
                continue;
            }
            if (!word.empty() && (word.front() == '-' || word.front() == '/')) return Bad("unknown option " + word);
        }
        if (havePath) return Bad("only one path may be given");
        havePath = true;
        arguments.path = token.text;
    }
    if (files == freeSpace) return Bad("give either -s (a file or folder) or -z (free space)");
    if (!havePath || arguments.path.empty()) return Bad("no path given");
    arguments.job = files ? WiperJob::kFiles : WiperJob::kFreeSpace;
    arguments.outcome = WiperArguments::Outcome::kRun;
    return arguments;
}

std::string WiperUsage() {
    return "Usage:\n"
           "  kestrune.exe [-p ROUNDS] [-q] -s \"PATH\"\n"
           "      wipes a file, or a folder with everything below it, then removes it\n"
           "  kestrune.exe [-p ROUNDS] [-q] -z \"DRIVE_OR_FOLDER\"\n"
           "      wipes the free space of the volume that holds the drive or folder\n"
           "\n"
           "  -p ROUNDS  rounds of zeros, ones and random data (default 7)\n"
           "  -q         no banner; progress is still written\n"
           "  /?         this text\n"
           "\n"
           "Progress: one update per step, the percentage first, then the path in\n"
           "double quotes. Exit status: 0 done, 1 the wipe failed, 2 bad arguments.\n";
}

}  // namespace kestrune::wipe
