// Prints, from the named constants in the code, the contract's result-code
// table (docs/result-codes.md, no argument) or the public header of named
// codes (include/kestrune_codes.h, --header): both come from the same lists.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/result_catalog.h"

namespace {

// kMountDisk2BadIndex -> KESTRUNE_MOUNT_DISK2_BAD_INDEX: the constant's words
// in upper case, behind the library's prefix.
std::string HeaderName(const char* constant) {
    std::string words = constant[0] == 'k' ? constant + 1 : constant;
    std::string name = "KESTRUNE_";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(words[i]);
        if (i > 0 && std::isupper(c)) {
            const unsigned char before = static_cast<unsigned char>(words[i - 1]);
            const bool nextLower = i + 1 < words.size() && std::islower(static_cast<unsigned char>(words[i + 1]));
            if (std::islower(before) || std::isdigit(before) || (std::isupper(before) && nextLower)) name += '_';
        }
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

// Every named failure, in the order of the table: by site, then code.
std::vector<const kestrune::ResultInfo*> Rows() {
    std::size_t count = 0;
    const kestrune::ResultInfo* catalog = kestrune::ResultCatalog(&count);
    std::vector<const kestrune::ResultInfo*> rows;
    for (std::size_t i = 0; i < count; ++i) {
        if (catalog[i].code != kestrune::kSuccess) rows.push_back(&catalog[i]);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const kestrune::ResultInfo* a, const kestrune::ResultInfo* b) {
        using kestrune::SiteOf;
        return SiteOf(a->code) != SiteOf(b->code) ? SiteOf(a->code) < SiteOf(b->code) : a->code < b->code;
    });
    return rows;
}

void PrintHeader() {
    std::fputs("/*\n"
               " * kestrune_codes.h - a named constant for every result code of Kestrune.dll.\n"
               " *\n"
               " * Generated from the library's lists of result codes, like\n"
               " * docs/result-codes.md (tools/result_codes_doc --header); do not edit by\n"
               " * hand, run scripts/update-docs.sh. kestrune.h includes it.\n"
               " *\n"
               " * A failure is (site << 16) | kind: KESTRUNE_KIND_REFUSED (0xA002) when an\n"
               " * input is missing, empty, out of range or names nothing, KESTRUNE_KIND_FAILED\n"
               " * (0xA001) when an operation on the system failed. Each name is the\n"
               " * export's name followed by what happened; the codes are grouped by export.\n"
               " */\n"
               "#ifndef KESTRUNE_CODES_H\n"
               "#define KESTRUNE_CODES_H\n\n"
               "#define KESTRUNE_SUCCESS 0x00000000u\n",
               stdout);
    std::string exportName;
    for (const kestrune::ResultInfo* info : Rows()) {
        if (exportName != info->exportName) {
            exportName = info->exportName;
            std::printf("\n/* %s */\n", info->exportName);
        }
        std::printf("#define %s 0x%08Xu /* %s: %s */\n", HeaderName(info->constant).c_str(),
                    static_cast<unsigned>(info->code),
                    kestrune::KindOf(info->code) == kestrune::kKindRefused ? "refused" : "failed", info->meaning);
    }
    std::fputs("\n#endif /* KESTRUNE_CODES_H */\n", stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--header") == 0) {
        PrintHeader();
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: result_codes_doc [--header]\n", stderr);
        return 2;
    }
    std::fputs("# Result codes of Kestrune.dll\n\n"
               "Generated from the named constants of the library (`tools/result_codes_doc`); do not edit by hand,\n"
               "run `scripts/update-docs.sh`. 0 is success everywhere. A failure is `(site << 16) | kind`: kind\n"
               "`0xA002` refused (an input is missing, empty, out of range or names nothing), `0xA001` failed (an\n"
               "operation on the system failed). Functions that return a count, a flag or a Win32 error code say so\n"
               "in `include/kestrune.h`. `include/kestrune_codes.h`, generated from the same lists, names every code\n"
               "for a host: `KESTRUNE_` and the constant's words, e.g. `KESTRUNE_SAFE_FREE_BAD_PASSES` for 0x0388A002.\n\n",
               stdout);
    std::fputs(kestrune::ResultCodeTableMarkdown().c_str(), stdout);
    return 0;
}
