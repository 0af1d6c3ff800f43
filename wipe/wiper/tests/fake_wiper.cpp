// A stand-in for kestrune.exe that the driver tests put beside a test host:
// it records the command line it was given and writes the output its script
// names, so that the driver's reading of chunks can be pinned exactly.
// Script (fake-wiper-script.txt beside it), one step a line:
//   out TEXT    one write of TEXT to the standard output; \b \r \n \" \\ \0 escapes
//   sleep MS
//   hang        wait until ended from outside
//   exit N
//   mkdir FOLDER
//   work FOLDER [FILE]
//               makes FOLDER\~kestrune-free-space.<own id> (the real wiper's
//               work folder), with FILE in it when named
#include <windows.h>

#include <string>

#include "frame/win_handle.h"

namespace {

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

void WriteWhole(const std::string& path, const std::string& text) {
    const kestrune::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return;
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string ReadWhole(const std::string& path) {
    std::string text;
    const kestrune::UniqueFile file(
        ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got != 0) text.append(buffer, got);
    return text;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'b' ? '\b' : c == 'r' ? '\r' : c == 'n' ? '\n' : c == '0' ? '\0' : c;
    }
    return out;
}

}  // namespace

int main() {
    const std::string folder = OwnFolder();
    WriteWhole(folder + "fake-wiper-command.txt", ::GetCommandLineA());
    WriteWhole(folder + "fake-wiper-pid.txt", std::to_string(::GetCurrentProcessId()));
    const std::string script = ReadWhole(folder + "fake-wiper-script.txt");
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("out ", 0) == 0) {
            const std::string text = Unescape(line.substr(4));
            DWORD written = 0;
            ::WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        } else if (line.rfind("sleep ", 0) == 0) {
            ::Sleep(static_cast<DWORD>(std::stoul(line.substr(6))));
        } else if (line.rfind("mkdir ", 0) == 0) {
            ::CreateDirectoryA(line.substr(6).c_str(), nullptr);
        } else if (line.rfind("work ", 0) == 0) {
            const std::string rest = line.substr(5);
            const std::size_t blank = rest.find(' ');
            const std::string work =
                rest.substr(0, blank) + "\\~kestrune-free-space." + std::to_string(::GetCurrentProcessId());
            ::CreateDirectoryA(work.c_str(), nullptr);
            if (blank != std::string::npos) WriteWhole(work + "\\" + rest.substr(blank + 1), "kept");
        } else if (line == "hang") {
            ::Sleep(INFINITE);
        } else if (line.rfind("exit ", 0) == 0) {
            return std::stoi(line.substr(5));
        }
    }
    return 0;
}
