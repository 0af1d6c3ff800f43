// A stand-in for kestrune.exe that the driver tests put beside a test host:
// it records the command line it was given and writes the output its script
// names, so that the driver's reading of chunks can be pinned exactly.
// Script (fake-wiper-script.txt beside it), one step a line:
//   out TEXT    one write of TEXT to the standard output; \b \r \n \" \\ \0 escapes
//   sleep MS
//   hang        wait until ended from outside (a stop asked is not looked at)
//   exit N
//   mkdir FOLDER
//   file PATH   writes "kept" into PATH
//   work FOLDER [FILE...]
//               makes FOLDER\~kestrune-free-space.<own id> (the real wiper's
//               work folder), with each FILE in it (a relative path: its
//               folders are made too)
//   rename FILE MS
//               what the engine does to a file after its overwrite: 26
//               renames (runs of one letter, dots kept), MS apart, then the
//               delete; a stop asked meanwhile is not looked at
//   stopcheck N exit N if a stop has been asked (as the real wiper does
//               between files)
//   waitstop N  wait until a stop is asked, then exit N
#include <windows.h>

#include <string>

#include "frame/win_handle.h"
#include "wipe/wiper/stop_signal.h"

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

// Makes the file with the folders above it below folder.
void MakeBelow(const std::string& folder, const std::string& relative) {
    for (std::size_t at = relative.find('\\'); at != std::string::npos; at = relative.find('\\', at + 1)) {
        ::CreateDirectoryA((folder + "\\" + relative.substr(0, at)).c_str(), nullptr);
    }
    WriteWhole(folder + "\\" + relative, "kept");
}

// The renames of the overwrite engine, slowed down, then the delete.
void RenameLikeTheEngine(const std::string& path, DWORD pause) {
    const std::size_t nameStart = path.find_last_of('\\') + 1;
    std::string current = path;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string next = path;
        for (std::size_t i = nameStart; i < next.size(); ++i) {
            if (next[i] != '.') next[i] = letter;
        }
        if (!::MoveFileA(current.c_str(), next.c_str())) return;
        current = next;
        ::Sleep(pause);
    }
    ::DeleteFileA(current.c_str());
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
        } else if (line.rfind("file ", 0) == 0) {
            WriteWhole(line.substr(5), "kept");
        } else if (line.rfind("work ", 0) == 0) {
            std::string rest = line.substr(5);
            std::size_t blank = rest.find(' ');
            const std::string work =
                rest.substr(0, blank) + "\\~kestrune-free-space." + std::to_string(::GetCurrentProcessId());
            ::CreateDirectoryA(work.c_str(), nullptr);
            while (blank != std::string::npos) {
                rest = rest.substr(blank + 1);
                blank = rest.find(' ');
                MakeBelow(work, rest.substr(0, blank));
            }
        } else if (line.rfind("rename ", 0) == 0) {
            const std::string rest = line.substr(7);
            const std::size_t blank = rest.rfind(' ');
            RenameLikeTheEngine(rest.substr(0, blank), static_cast<DWORD>(std::stoul(rest.substr(blank + 1))));
        } else if (line.rfind("stopcheck ", 0) == 0) {
            if (kestrune::wiper::StopRequested()) return std::stoi(line.substr(10));
        } else if (line.rfind("waitstop ", 0) == 0) {
            while (!kestrune::wiper::StopRequested()) ::Sleep(10);
            return std::stoi(line.substr(9));
        } else if (line == "hang") {
            ::Sleep(INFINITE);
        } else if (line.rfind("exit ", 0) == 0) {
            return std::stoi(line.substr(5));
        }
    }
    return 0;
}
