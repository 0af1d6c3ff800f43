// Exports of the browser cleaning: the three browser entry points, the
// cancel request, and the Internet Explorer cleaners on their own.
#include "kestrune.h"

#include <cstdint>

#include "browsers/browser_text.h"
#include "browsers/browsers_codes.h"
#include "browsers/cancel_flag.h"
#include "browsers/chrome_cleaning.h"
#include "browsers/firefox_cleaning.h"
#include "browsers/ie_cleaning.h"

namespace {

using namespace kestrune::browsers;

// Of a cleaner that reports the thread's last error: a Win32 error code
// stands for a failure that could not be told (not enough memory).
constexpr unsigned int kOutOfMemory = 8;  // ERROR_NOT_ENOUGH_MEMORY

bool HasItemName(const char* itemName) { return itemName != nullptr && itemName[0] != '\0'; }

unsigned int RunIeItem(BrowserItem item) {
    switch (item) {
    case BrowserItem::kTempDir: return DeleteInternetTmpFiles();
    case BrowserItem::kBrownHistory: return DeleteInternetHistory();
    case BrowserItem::kCookies: return DeleteInternetCookies();
    case BrowserItem::kTypedUrl: return DeleteInternetTypedUrls();
    default: return 0;  // "IndexDat" and the rest: nothing to do
    }
}

void RunFirefoxItem(BrowserItem item) {
    switch (item) {
    case BrowserItem::kTempDir: (void)ClearFirefoxCache(); break;
    case BrowserItem::kBrownHistory: (void)ClearFirefoxHistory(); break;
    case BrowserItem::kCookies: (void)DeleteFirefoxProfileFile(L"cookies.sqlite"); break;
    case BrowserItem::kFormData: (void)DeleteFirefoxProfileFile(L"formhistory.sqlite"); break;
    case BrowserItem::kDownHistory: (void)DeleteFirefoxProfileFile(L"downloads.json"); break;
    default: break;
    }
}

void RunChromeItem(BrowserItem item) {
    switch (item) {
    case BrowserItem::kTempDir: (void)ClearChromeCache(); break;
    case BrowserItem::kBrownHistory: (void)ClearChromeHistory(); break;
    default: break;
    }
}

}  // namespace

extern "C" int KESTRUNE_CALL Cancel_Delete_History(void) {
    RaiseCancel();
    return 0;
}

extern "C" ResultCode KESTRUNE_CALL IE_Delete_History(const char* itemName) {
    if (!HasItemName(itemName)) return kestrune::kIeDeleteHistoryNoItem;
    ClearCancel();
    try {
        return RunIeItem(MatchBrowserItem(itemName));
    } catch (...) {
        return kOutOfMemory;
    }
}

extern "C" ResultCode KESTRUNE_CALL Firefox_Delete_History(const char* itemName) {
    if (!HasItemName(itemName)) return kestrune::kFirefoxDeleteHistoryNoItem;
    ClearCancel();
    try {
        RunFirefoxItem(MatchBrowserItem(itemName));
    } catch (...) {
        // Failures inside the cleaners are not reported to the host.
    }
    return 0;
}

extern "C" ResultCode KESTRUNE_CALL Google_Delete_History(const char* itemName) {
    if (!HasItemName(itemName)) return kestrune::kGoogleDeleteHistoryNoItem;
    ClearCancel();
    try {
        RunChromeItem(MatchBrowserItem(itemName));
    } catch (...) {
        // Failures inside the cleaners are not reported to the host.
    }
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetTmpFiles(void) {
    try {
        return DeleteInternetTmpFiles();
    } catch (...) {
        return kOutOfMemory;
    }
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetBroHistory(void) {
    try {
        return DeleteInternetHistory();
    } catch (...) {
        return kOutOfMemory;
    }
}

extern "C" unsigned int KESTRUNE_CALL ScanLocalUserInternetCookies(ScanCallback callback) {
    try {
        return ScanInternetCookies(callback);
    } catch (...) {
        return kOutOfMemory;
    }
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetCookies(void) {
    try {
        return DeleteInternetCookies();
    } catch (...) {
        return kOutOfMemory;
    }
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetTypedUrls(void) {
    try {
        return DeleteInternetTypedUrls();
    } catch (...) {
        return kOutOfMemory;
    }
}

// Also exported as DeleteLocalUserAppMediaPlayList (Kestrune.def).
extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetIndexFiles(void) { return 0; }
