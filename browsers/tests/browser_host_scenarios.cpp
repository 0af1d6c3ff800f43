// Scenarios of kt_host.exe for the browser cleaning: the exports as a host
// reaches them, through the public header and the import library.
#include <cstdio>

#include "kestrune.h"
#include "tests/support/scenario.h"

namespace {

int Expect(const char* what, unsigned int got, unsigned int want) {
    if (got == want) return 0;
    std::printf("%s: expected 0x%08X, got 0x%08X\n", what, want, got);
    return 1;
}

}  // namespace

KT_SCENARIO(BrowserEntryPoints) {
    int failures = 0;
    failures += Expect("IE_Delete_History(null)", IE_Delete_History(nullptr), 0x0E5AA002u);
    failures += Expect("IE_Delete_History(\"\")", IE_Delete_History(""), 0x0E5AA002u);
    failures += Expect("Firefox_Delete_History(null)", Firefox_Delete_History(nullptr), 0x0E7DA002u);
    failures += Expect("Firefox_Delete_History(\"\")", Firefox_Delete_History(""), 0x0E7DA002u);
    failures += Expect("Google_Delete_History(null)", Google_Delete_History(nullptr), 0x0E9CA002u);
    failures += Expect("Google_Delete_History(\"\")", Google_Delete_History(""), 0x0E9CA002u);
    failures += Expect("IE_Delete_History(IndexDat)", IE_Delete_History("IndexDat"), 0);
    failures += Expect("Firefox_Delete_History(TypedUrl)", Firefox_Delete_History("TypedUrl"), 0);
    failures += Expect("Google_Delete_History(Cookies)", Google_Delete_History("Cookies"), 0);
    failures += Expect("Cancel_Delete_History", static_cast<unsigned>(Cancel_Delete_History()), 0);
    failures += Expect("DeleteLocalUserInternetIndexFiles", DeleteLocalUserInternetIndexFiles(), 0);
    failures += Expect("DeleteLocalUserAppMediaPlayList", DeleteLocalUserAppMediaPlayList(), 0);
    failures += Expect("ScanLocalUserInternetCookies(null)", ScanLocalUserInternetCookies(nullptr), 0);
    std::printf("%d", failures);
    return failures;
}
