/*
 * kestrune.h - public interface of Kestrune.dll, the privacy library.
 *
 * Binary contract:
 *  - Kestrune.dll is a 32-bit (PE32, i386) Windows DLL. Every function below is
 *    exported by its plain, undecorated name (see Kestrune.def) and uses the
 *    __cdecl calling convention, stated with KESTRUNE_CALL so that a host built
 *    with another default convention still calls correctly. Host callbacks are
 *    __cdecl as well.
 *  - All texts are narrow (ANSI, the system code page), NUL-terminated.
 *  - The host owns every buffer it passes; the library never frees what it is
 *    given and returns nothing the host must free. Records handed to a
 *    callback belong to the library and are valid only during that call.
 *  - Every function runs on the caller's thread and returns when its work is
 *    done; callbacks are called synchronously on that thread. The library has
 *    process-wide state without locks: make one call at a time. The single call
 *    meant to overlap another is Cancel_Delete_History.
 *  - Cloakra.dll must stand beside Kestrune.dll (it is imported at load).
 *    The files the library looks for beside the host program (kestrune.exe,
 *    options.ini, sqlite3.dll, Plug-Ins, ...) are found in the folder of the
 *    host process's main executable, not in the library's folder.
 *
 * Plain C (C99 or later) and C++.
 */
#ifndef KESTRUNE_H
#define KESTRUNE_H

#include <stddef.h>

#ifdef _WIN32
#define KESTRUNE_CALL __cdecl
#else
#define KESTRUNE_CALL
#endif

#if defined(_WIN32) && !defined(KESTRUNE_BUILDING_LIBRARY)
#define KESTRUNE_API __declspec(dllimport)
#else
#define KESTRUNE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 0 is success; a failure is (site << 16) | kind. */
typedef unsigned int ResultCode;
#define KESTRUNE_KIND_REFUSED 0xA002u /* an input is missing, empty, out of range or names nothing */
#define KESTRUNE_KIND_FAILED 0xA001u  /* an operation on the system failed */

#define KESTRUNE_PATH_SIZE 260 /* size of every path or text output buffer, terminator included */
#define KESTRUNE_DRIVES_SIZE 27 /* size of a drive-letter text buffer */

/* One entry reported by a scanning function. Zeroed, then filled as each
   function says. size is a 64-bit little-endian value (low half first). */
typedef struct ScanItem {
    char name[260];
    char path[260];
    unsigned long long size;
} ScanItem;

/* Progress of the wipe of one file. */
typedef struct WipeProgress {
    char path[260];
    int percent; /* 0 to 100 */
    int reserved; /* always 0 */
} WipeProgress;

/* One scanned application definition; both texts are valid only during the
   callback. */
typedef struct AppInfo {
    const char* name;
    int reserved; /* always 0 */
    int version;
    const char* description;
} AppInfo;

/* The pattern walkers stop when the low 8 bits of the result are nonzero;
   every other caller ignores the result. */
typedef unsigned int(KESTRUNE_CALL* ScanCallback)(ScanItem item);
/* Return nonzero to stop the wipe. Only one byte of the result is examined. */
typedef unsigned char(KESTRUNE_CALL* WipeProgressCallback)(WipeProgress* progress);
/* The result is not used. */
typedef int(KESTRUNE_CALL* AppInfoCallback)(AppInfo info);

#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(ScanItem) == 528, "ScanItem is 528 bytes");
static_assert(offsetof(ScanItem, size) == 520, "ScanItem.size at offset 520");
static_assert(sizeof(WipeProgress) == 268, "WipeProgress is 268 bytes");
static_assert(sizeof(AppInfo) == 16 || sizeof(void*) != 4, "AppInfo is 16 bytes");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(ScanItem) == 528, "ScanItem is 528 bytes");
_Static_assert(offsetof(ScanItem, size) == 520, "ScanItem.size at offset 520");
_Static_assert(sizeof(WipeProgress) == 268, "WipeProgress is 268 bytes");
_Static_assert(sizeof(AppInfo) == 16 || sizeof(void*) != 4, "AppInfo is 16 bytes");
#else
/* C99: a negative array size stops the build when a layout is wrong. */
typedef char kestrune_scanitem_size_check[(sizeof(ScanItem) == 528) ? 1 : -1];
typedef char kestrune_wipeprogress_size_check[(sizeof(WipeProgress) == 268) ? 1 : -1];
#endif

/* ---- Library frame ---------------------------------------------------- */

/* 0 on Windows Vista and later (NT 6+), 1 on older systems. */
KESTRUNE_API int KESTRUNE_CALL IsVistaOrLater(void);

/* ---- Secure deletion -------------------------------------------------- */

/* Wipes in this process what path names, each file overwritten with zeros,
   ones and random data, passes rounds (3 x passes writes of every byte, each
   reaching the storage), renamed 26 times and deleted:
     folder\name.ext  that file;
     folder\sub       every file below it, its subfolders and the folder;
     folder\*.* or folder\*   every file below, the subfolders; the folder stays;
     folder\*.tmp     matching files in the folder and all its subfolders;
     *.tmp            matching files in the current folder and below.
   Only "*" makes a pattern. passes is taken as an unsigned round count (0:
   renamed and deleted without overwriting; the caller bounds it). callback
   (may be null) gets each file's path and percent after every 65,536-byte
   block; nonzero stops the whole run, leaving the current file and all after
   it in place. Links are never followed: a link met is removed as a link.
   An absent, empty or longer than 259 characters path does nothing. Always
   returns 0; failures show only in the trace log. */
KESTRUNE_API ResultCode KESTRUNE_CALL Kestrune2(const char* path, int passes, WipeProgressCallback callback);

/* The pass counts kept in "options.ini" beside the host program, section
   "SecureDelete": "Wipe" for wiping files, "Clean" for wiping free space.
   Setters store any value as it is: 0, or 0x0483A001 / 0x04A0A001 when it
   cannot be written. Getters read the file on every call: 7 when the file,
   key or value is missing or empty, the value's leading decimal number
   otherwise (0 when it has none). */
KESTRUNE_API ResultCode KESTRUNE_CALL SetOptionWipeNum(int count);
KESTRUNE_API int KESTRUNE_CALL GetOptionWipeNum(void);
KESTRUNE_API ResultCode KESTRUNE_CALL SetOptionFreeNum(int count);
KESTRUNE_API int KESTRUNE_CALL GetOptionFreeNum(void);

/* The wiper program kestrune.exe, found beside the host program, does the
   work in a process of its own; these calls block until it has ended. The
   callback (or none) gets the wiper's progress: for Kestrune the path of the
   file being wiped, for SafeFree the path given. A nonzero answer ends the
   wiper at once and the call returns 0. The wiper's own exit code is not
   reported: 0 means it ran and ended.
   path: at most 259 characters, no double quote; passes: 1 or more rounds. */

/* Wipes a file, or a folder with everything below it and the folder itself. */
KESTRUNE_API ResultCode KESTRUNE_CALL Kestrune(const char* path, int passes, WipeProgressCallback callback);
/* Wipes the free space of the volume that holds a drive ("D:\") or folder. */
KESTRUNE_API ResultCode KESTRUNE_CALL SafeFree(const char* path, int passes, WipeProgressCallback callback);

/* ---- Windows usage traces --------------------------------------------- */

/* ---- Browser traces --------------------------------------------------- */

/* ---- Application traces ----------------------------------------------- */

/* ---- Private disk ----------------------------------------------------- */

/* ---- Account and start-up settings ------------------------------------ */

#ifdef __cplusplus
}
#endif

#endif /* KESTRUNE_H */
