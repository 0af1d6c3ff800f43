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
#include "frame/export_boundary.h"

namespace {

using namespace kestrune::browsers;

using kestrune::frame::Guarded;
using kestrune::frame::GuardedAction;
using kestrune::frame::kOutOfMemoryError;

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
    return Guarded(kOutOfMemoryError, [&] { return RunIeItem(MatchBrowserItem(itemName)); });
}

extern "C" ResultCode KESTRUNE_CALL Firefox_Delete_History(const char* itemName) {
    if (!HasItemName(itemName)) return kestrune::kFirefoxDeleteHistoryNoItem;
    ClearCancel();
    // Failures inside the cleaners are not reported to the host.
    GuardedAction([&] { RunFirefoxItem(MatchBrowserItem(itemName)); });
    return 0;
}

extern "C" ResultCode KESTRUNE_CALL Google_Delete_History(const char* itemName) {
    if (!HasItemName(itemName)) return kestrune::kGoogleDeleteHistoryNoItem;
    ClearCancel();
    // Failures inside the cleaners are not reported to the host.
    GuardedAction([&] { RunChromeItem(MatchBrowserItem(itemName)); });
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetTmpFiles(void) {
    return Guarded(kOutOfMemoryError, [&] { return DeleteInternetTmpFiles(); });
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetBroHistory(void) {
    return Guarded(kOutOfMemoryError, [&] { return DeleteInternetHistory(); });
}

extern "C" unsigned int KESTRUNE_CALL ScanLocalUserInternetCookies(ScanCallback callback) {
    return Guarded(kOutOfMemoryError, [&] { return ScanInternetCookies(callback); });
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetCookies(void) {
    return Guarded(kOutOfMemoryError, [&] { return DeleteInternetCookies(); });
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetTypedUrls(void) {
    return Guarded(kOutOfMemoryError, [&] { return DeleteInternetTypedUrls(); });
}

// Also exported as DeleteLocalUserAppMediaPlayList (Kestrune.def).
extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserInternetIndexFiles(void) { return 0; }
