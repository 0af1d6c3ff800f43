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

/* ---- Windows usage traces --------------------------------------------- */

/* ---- Browser traces --------------------------------------------------- */

/* ---- Application traces ----------------------------------------------- */

/* ---- Private disk ----------------------------------------------------- */

/* Five private folders in the user's documents folder, index 0 to 4:
   PVF_MyDocument, PVF_MyPhote, PVF_MyAudio, PVF_MyVideo, PVF_MyGame. Each is
   hidden while not in use and can be mapped to a drive letter with subst.
   Records are kept in mount.ini and options in options.ini beside the host
   program; Plainrun.exe, Plainrun64.exe, OmbrelHelp.exe and Dirshow.exe must
   stand there too. */

/* The drive letter wanted for a folder ("PrivateDisk" in options.ini): one
   byte is written to *letter, no terminator; a space when none is set. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetOptionPrivateDrive(int index, char* letter);
/* The same for the letter chosen at installation ("PrivateDisk_Default"). */
KESTRUNE_API ResultCode KESTRUNE_CALL GetOptionPrivateDriveDefault(int index, char* letter);
/* Stores text as the wanted letter, whole; NULL removes the entry. */
KESTRUNE_API ResultCode KESTRUNE_CALL SetOptionPrivateDrive(int index, const char* text);

/* The upper-case letters of the drives in use (out: KESTRUNE_DRIVES_SIZE
   bytes). Blocks while the drive helper runs. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetUsingDrive(char* out);
/* The letters A to Z not in use (out: KESTRUNE_DRIVES_SIZE bytes). Always 0;
   all 26 letters when the letters in use cannot be learnt. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetUnUseDrive(char* out);

/* Maps a folder to the first free letter from C: up (or maps it again under
   its recorded letter). Blocks while cmd.exe and subst run. */
KESTRUNE_API ResultCode KESTRUNE_CALL MountDisk(int index);
/* Maps a folder to the given letter (only the low byte counts; A-Z or a-z,
   not checked for being free); a space does what MountDisk does. */
KESTRUNE_API ResultCode KESTRUNE_CALL MountDisk2(int index, int letter);
/* Removes a folder's mapping and hides the folder again. */
KESTRUNE_API ResultCode KESTRUNE_CALL UnMountDisk(int index);

/* The letter a folder is mapped to: one byte to *letter, no terminator. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetMountDiskLetter(int index, char* letter);
/* A folder's path (out: KESTRUNE_PATH_SIZE bytes, cleared first). */
KESTRUNE_API ResultCode KESTRUNE_CALL GetMountDiskPath(int index, char* out);
/* Opens a folder, drive or file for the user, without elevation. */
KESTRUNE_API ResultCode KESTRUNE_CALL ShellExecuteNonElevated(const char* target);
/* Nonzero: at the next CheckUnmountDisk, reset every record that still
   shows a drive. */
KESTRUNE_API ResultCode KESTRUNE_CALL SetUnmountDiskFlag(int flag);
/* Does the reset when the flag is set, then clears the flag. */
KESTRUNE_API ResultCode KESTRUNE_CALL CheckUnmountDisk(void);

/* Sets the private disk up from the current directory: the five folders,
   the log-on entry of OmbrelHelp.exe, browser extensions enabled, and a
   letter for every folder in options.ini. */
KESTRUNE_API ResultCode KESTRUNE_CALL InstallMountDisk(void);

/* ---- Account and start-up settings ------------------------------------ */

#ifdef __cplusplus
}
#endif

#endif /* KESTRUNE_H */
