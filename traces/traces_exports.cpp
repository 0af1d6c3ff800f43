// Exports of the Windows usage traces: the argument checks and the call
// into the subsystem, each inside the one export boundary.
#include "kestrune.h"

#include <windows.h>

#include "frame/export_boundary.h"
#include "frame/fixed_text.h"
#include "traces/mru_cleaners.h"
#include "traces/shell_traces.h"
#include "traces/temp_files.h"
#include "traces/trace_paths.h"
#include "traces/traces_codes.h"

using kestrune::frame::Guarded;
using kestrune::frame::GuardedAction;
using kestrune::frame::kOutOfMemoryError;
namespace traces = kestrune::traces;

extern "C" unsigned int KESTRUNE_CALL ScanLocalUserInternetTypedUrls(ScanCallback callback) {
    GuardedAction([&] { traces::ScanTypedUrls(callback); });
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserRun(int /*ignored*/) {
    GuardedAction([] { traces::DeleteRunList(); });
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserFindFiles(int /*ignored*/) {
    traces::DeleteMruTree(traces::kContainingTextMruKey);
    traces::DeleteMruTree(traces::kFilesNamedMruKey);
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserOpenSave(int /*ignored*/) {
    traces::DeleteMruTree(traces::kOpenSaveMruKey);
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserAppPaintList(void) {
    traces::DeleteMruTree(traces::kPaintRecentKey);
    return 0;
}

// The list of WordPad, whatever the name says.
extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserAppNotePadList(void) {
    traces::DeleteMruTree(traces::kWordPadRecentKey);
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL ScanInternetTempFiles(const char* start, ScanCallback callback) {
    const std::size_t length = kestrune::BoundedLength(start, kestrune::kMaxPathLength);
    if (length > kestrune::kMaxPathLength) return ERROR_FILENAME_EXCED_RANGE;
    return Guarded(kOutOfMemoryError, [&] { return traces::ScanCacheOrPattern(start, length, callback); });
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserDocument(ScanCallback callback) {
    return Guarded(kOutOfMemoryError, [&] { return traces::DeleteRecentDocuments(callback); });
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserRecyleBin(void) {
    GuardedAction([] { traces::EmptyRecycleBin(); });
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserClipBoard(void) {
    GuardedAction([] { traces::EmptyClipboard(); });
    return 0;
}

extern "C" unsigned int KESTRUNE_CALL DeleteLocalUserTmpFiles(ScanCallback callback) {
    GuardedAction([&] { traces::CleanTempFolder(callback); });
    return 0;
}

extern "C" ResultCode KESTRUNE_CALL SaveUserPathCfg(void) {
    return Guarded(kestrune::kSaveUserPathCfgNotWritten, [] { return traces::SaveTempFolderRecord(); });
}
