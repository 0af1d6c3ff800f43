// Prints the result-code table of the contract from the named constants in
// the code: docs/result-codes.md is this program's output.
#include <cstdio>

#include "frame/result_catalog.h"

int main() {
    std::fputs("# Result codes of Kestrune.dll\n\n"
               "Generated from the named constants of the library (`tools/result_codes_doc`); do not edit by hand,\n"
               "run `scripts/update-docs.sh`. 0 is success everywhere. A failure is `(site << 16) | kind`: kind\n"
               "`0xA002` refused (an input is missing, empty, out of range or names nothing), `0xA001` failed (an\n"
               "operation on the system failed). Functions that return a count, a flag or a Win32 error code say so\n"
               "in `include/kestrune.h`.\n\n",
               stdout);
    std::fputs(kestrune::ResultCodeTableMarkdown().c_str(), stdout);
    return 0;
}
