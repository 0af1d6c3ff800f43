#include "cloakra/cloakra.h"

#include <windows.h>

#include "frame/win_handle.h"

extern "C" int __cdecl Cloakra_HideIt(const char* folder, const char*, const char*, int hide) {
    if (folder == nullptr || *folder == '\0') return 0;
    // One open for the check, the change and the answer: all of them are
    // about the same folder. A link in its place is taken as itself, as
    // the attribute calls by path take it.
    const kestrune::UniqueFile held(::CreateFileA(folder, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING,
                                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!held) {
        // A private folder the user deleted holds nothing hidden: revealing
        // it is done, and it is not made here (the caller tells the host the
        // contents are gone and creates it). Only the last level: where its
        // parent is gone too, there is no place for the folder at all.
        return hide == 0 && ::GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
    }
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(held.get(), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return 0;
    }

    constexpr DWORD kCloak = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD attributes = basic.FileAttributes;
    DWORD wanted = hide != 0 ? (attributes | kCloak) : (attributes & ~kCloak);
    // Only the settable bits; the directory bit is not one.
    wanted &= FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    FILE_BASIC_INFO change{};  // times 0: left as they are
    change.FileAttributes = wanted;
    if (!::SetFileInformationByHandle(held.get(), FileBasicInfo, &change, sizeof change)) return 0;

    // Report what the folder really carries now, not what was asked.
    FILE_BASIC_INFO now{};
    if (!::GetFileInformationByHandleEx(held.get(), FileBasicInfo, &now, sizeof now)) return 0;
    return hide != 0 ? ((now.FileAttributes & kCloak) == kCloak) : ((now.FileAttributes & kCloak) == 0);
}
