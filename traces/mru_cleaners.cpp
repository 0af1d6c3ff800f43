// The cleaners of the most-recently-used lists in the current user's hive,
// and the listing of the typed Internet Explorer addresses.
#include <windows.h>

#include <cstring>

#include "frame/registry_ops.h"
#include "kestrune.h"
#include "traces/trace_paths.h"

namespace kestrune::traces {
namespace {

// Failures leave nothing to report: a missing key or value is a clean list.
void DeleteTree(const char* key) noexcept { (void)frame::DeleteRegTree(key, HKEY_CURRENT_USER); }

void ScanTypedUrls(ScanCallback callback) {
    char name[260] = {};
    for (DWORD index = 0; frame::EnumRegValueName(kTypedUrlsKey, index, name, sizeof name, HKEY_CURRENT_USER) == 1;
         ++index) {
        if (name[0] == '\0') continue;  // the unnamed default value is no address
        char text[260] = {};
        (void)frame::ReadRegString(kTypedUrlsKey, name, text, HKEY_CURRENT_USER);
        ScanItem item;
        std::memset(&item, 0, sizeof item);
        std::memcpy(item.name, text, sizeof text);
        std::memcpy(item.path, kTypedUrlsRecordPath, sizeof kTypedUrlsRecordPath);
        if (callback != nullptr) callback(item);
    }
}

}  // namespace
}  // namespace kestrune::traces

using namespace kestrune::traces;

extern "C" unsigned int KESTRUNE_CALL ScanLocalUserInternetTypedUrls(ScanCallback callback) {
    try {
        ScanTypedUrls(callback);
    } catch (...) {
    }
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserRun(int /*ignored*/) {
    try {
        // Only the one-letter entries and their order go; other values of
        // the key stay.
        for (const std::string& value : RunMruValueNames()) {
            (void)kestrune::frame::DeleteRegValue(kRunMruKey, value.c_str(), HKEY_CURRENT_USER);
        }
    } catch (...) {
    }
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserFindFiles(int /*ignored*/) {
    DeleteTree(kContainingTextMruKey);
    DeleteTree(kFilesNamedMruKey);
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserOpenSave(int /*ignored*/) {
    DeleteTree(kOpenSaveMruKey);
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserAppPaintList(void) {
    DeleteTree(kPaintRecentKey);
    return 0;
}

// The list of WordPad, whatever the name says.
extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserAppNotePadList(void) {
    DeleteTree(kWordPadRecentKey);
    return 0;
}
