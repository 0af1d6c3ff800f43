#include "cloakra/cloakra.h"

#include <windows.h>

extern "C" int __cdecl Cloakra_HideIt(const char* folder, const char*, const char*, int hide) {
    if (folder == nullptr || *folder == '\0') return 0;
    const DWORD attributes = ::GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A private folder the user deleted holds nothing hidden: revealing
        // it is done, and it is not made here (the caller tells the host the
        // contents are gone and creates it). Only the last level: where its
        // parent is gone too, there is no place for the folder at all.
        return hide == 0 && ::GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return 0;

    constexpr DWORD kCloak = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    DWORD wanted = hide != 0 ? (attributes | kCloak) : (attributes & ~kCloak);
    // SetFileAttributes takes only the settable bits; the directory bit is not one.
    wanted &= FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileAttributesA(folder, wanted)) return 0;

    // Report what the folder really carries now, not what was asked.
    const DWORD now = ::GetFileAttributesA(folder);
    if (now == INVALID_FILE_ATTRIBUTES) return 0;
    return hide != 0 ? ((now & kCloak) == kCloak) : ((now & kCloak) == 0);
}
