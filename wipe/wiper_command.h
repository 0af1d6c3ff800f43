// The command line of the wiper program kestrune.exe: built by the driver,
// read back by the program itself.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::wipe {

enum class WiperJob {
    kFiles,      // a file or a folder with everything below it (-s)
    kFreeSpace,  // the free space of the volume that holds a drive or folder (-z)
};

// The driver's line, by plain concatenation (the doubled blanks are part of
// it): WIPER  -p 7 -s  -q  "PATH"   and   WIPER  -p 7 -z  "PATH"
std::string WiperCommandLine(WiperJob job, std::string_view wiperPath, int passes, std::string_view path);

inline constexpr unsigned kDefaultWiperRounds = 7;

struct WiperArguments {
    enum class Outcome { kRun, kUsage, kBad };
    Outcome outcome = Outcome::kBad;
    std::string error;  // why the line was refused (kBad)
    WiperJob job = WiperJob::kFiles;
    bool quiet = false;
    unsigned rounds = kDefaultWiperRounds;
    std::string path;
};

// Reads the program's whole command line. The program's own name comes
// first and may stand unquoted with blanks in it (the driver does not quote
// it), so a first word that ends in programFileName is taken as the name.
// A quoted argument runs to the next double quote: no escapes, so "C:\" is
// the drive root. Options: -p N (rounds, 1 or more), -s, -z, -q; /? for
// the usage text.
WiperArguments ParseWiperArguments(std::string_view commandLine, std::string_view programFileName);

// The usage text (no percent sign in it: the driver would take it for
// progress).
std::string WiperUsage();

}  // namespace kestrune::wipe
