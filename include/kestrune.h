/*
 * kestrune.h - public interface of Kestrune.dll, the privacy library.
 *
 * Binary contract (written out in full in docs/contract.md):
 *  - Kestrune.dll is a 32-bit (PE32, i386) Windows DLL: 57 names on 55
 *    functions, each exported by its plain, undecorated name (see
 *    Kestrune.def). Every function and every host callback uses the __cdecl
 *    calling convention, stated with KESTRUNE_CALL so that a host built with
 *    another default convention still calls correctly; declare your
 *    callbacks with KESTRUNE_CALL too. A build that breaks this contract
 *    ships under another file name.
 *  - All texts are narrow (ANSI, the system code page), NUL-terminated.
 *    Output buffers are KESTRUNE_PATH_SIZE (260) bytes, drive-letter lists
 *    KESTRUNE_DRIVES_SIZE (27) bytes, and a single drive letter is one char
 *    with no terminator; each declaration below says which it takes.
 *  - The host owns every buffer it passes; the library uses it only during
 *    the call, never frees what it is given and returns nothing the host must
 *    free (GetUser and GetPw return texts of the library, valid until the next
 *    call of the same function). Records handed to a callback, and the texts
 *    they point at, belong to the library and are valid only during that
 *    callback.
 *  - Every function runs on the caller's thread and returns when its work is
 *    done, waiting without a time limit for the programs it starts. The
 *    library starts no thread; callbacks are called synchronously on the
 *    calling thread, during the call, and must not call the library (except
 *    Cancel_Delete_History). The library has process-wide state without
 *    locks: make one call at a time. The single call meant to overlap another,
 *    from another thread, is Cancel_Delete_History.
 *  - Cloakra.dll must stand beside Kestrune.dll, in its own folder: without
 *    it there the library does not load (a Cloakra.dll elsewhere, beside
 *    the host, in the current directory or on PATH, is never loaded).
 *    The files the library looks for beside the host program (kestrune.exe,
 *    sqlite3.dll, Plainrun.exe, Plainrun64.exe, OmbrelHelp.exe, Dirshow.exe,
 *    Plug-Ins, options.ini, mount.ini, UserPath.ini) are found in the folder
 *    of the host process's main executable, not in the library's folder.
 *  - Results: a ResultCode (0 success, else (site << 16) | kind; every code
 *    is listed in docs/result-codes.md and named in kestrune_codes.h, which
 *    this header includes), or a plain value or Win32 error code where a
 *    declaration says so.
 *
 * Language levels: C89/C90 or later, C++98 or later; the header compiles
 * cleanly with GCC and Clang at -std=c89, c99, c11, c++98 and c++17 with
 * -Wall -Wextra -Wpedantic, and with Microsoft's compilers (whose 64-bit
 * type is unsigned __int64).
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
#include "kestrune_codes.h" /* KESTRUNE_SUCCESS and a name for every code */

#define KESTRUNE_PATH_SIZE 260 /* size of every path or text output buffer, terminator included */
#define KESTRUNE_DRIVES_SIZE 27 /* size of a drive-letter text buffer */

/* An unsigned 64-bit integer at every language level: C89 and C++98 have
   none of their own. The same type as unsigned long long wherever both
   exist. */
#if (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L) || (defined(__cplusplus) && __cplusplus >= 201103L)
typedef unsigned long long KestruneUInt64;
#elif defined(__GNUC__) || defined(__clang__)
/* C89 and C++98: the compilers' own long long, without a -Wpedantic warning. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
typedef unsigned long long KestruneUInt64;
#pragma GCC diagnostic pop
#elif defined(_MSC_VER) || defined(__BORLANDC__) || defined(__WATCOMC__)
typedef unsigned __int64 KestruneUInt64;
#else
typedef unsigned long long KestruneUInt64;
#endif

/* One entry reported by a scanning function. Zeroed, then filled as each
   function says. size is a 64-bit little-endian value (low half first). */
typedef struct ScanItem {
    char name[260];
    char path[260];
    KestruneUInt64 size;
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

/* The layouts of the binary interface, checked at every language level: a
   host built with another packing or alignment stops here, not at run time.
   AppInfo holds pointers, so its layout is checked for 32-bit hosts. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define KESTRUNE_LAYOUT(name, holds) static_assert(holds, "kestrune.h layout: " #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define KESTRUNE_LAYOUT(name, holds) _Static_assert(holds, "kestrune.h layout: " #name)
#else
/* Before C11 and C++11 a negative array size stops the build. */
#define KESTRUNE_LAYOUT(name, holds) typedef char kestrune_layout_##name[(holds) ? 1 : -1]
#endif
KESTRUNE_LAYOUT(ResultCode_size, sizeof(ResultCode) == 4);
KESTRUNE_LAYOUT(KestruneUInt64_size, sizeof(KestruneUInt64) == 8);
KESTRUNE_LAYOUT(ScanItem_size, sizeof(ScanItem) == 528);
KESTRUNE_LAYOUT(ScanItem_name, offsetof(ScanItem, name) == 0);
KESTRUNE_LAYOUT(ScanItem_path, offsetof(ScanItem, path) == 260);
KESTRUNE_LAYOUT(ScanItem_size_field, offsetof(ScanItem, size) == 520);
KESTRUNE_LAYOUT(WipeProgress_size, sizeof(WipeProgress) == 268);
KESTRUNE_LAYOUT(WipeProgress_path, offsetof(WipeProgress, path) == 0);
KESTRUNE_LAYOUT(WipeProgress_percent, offsetof(WipeProgress, percent) == 260);
KESTRUNE_LAYOUT(WipeProgress_reserved, offsetof(WipeProgress, reserved) == 264);
KESTRUNE_LAYOUT(AppInfo_size, sizeof(void*) != 4 || sizeof(AppInfo) == 16);
KESTRUNE_LAYOUT(AppInfo_name, offsetof(AppInfo, name) == 0);
KESTRUNE_LAYOUT(AppInfo_reserved, sizeof(void*) != 4 || offsetof(AppInfo, reserved) == 4);
KESTRUNE_LAYOUT(AppInfo_version, sizeof(void*) != 4 || offsetof(AppInfo, version) == 8);
KESTRUNE_LAYOUT(AppInfo_description, sizeof(void*) != 4 || offsetof(AppInfo, description) == 12);
#undef KESTRUNE_LAYOUT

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
   Only "*" makes a pattern, matched by the library against each long name
   ("*.*" and "*" take every name); a trailing dot or a device name in the
   path means only itself, and a bare drive root names nothing to wipe.
   passes: 0 or more, taken as a round count (0: renamed and deleted without
   overwriting); a negative count is refused (KESTRUNE_KESTRUNE2_BAD_PASSES,
   nothing wiped). callback (may be null) gets each file's path and percent
   after every 65,536-byte block; nonzero stops the whole run: the file in
   progress keeps its name and size but is partly overwritten (the blocks
   reported so far), the files after it are untouched. Links are never
   followed: a link met is removed as a link; a name swapped for a link
   while the wipe runs is left alone; a file whose data have other names
   loses only this name, its data are not overwritten. A file that cannot be
   overwritten (in use, written by another program, the disk full) stays
   where it is, and so does every folder that holds it: nothing is deleted
   unwiped. An absent, empty or longer than 259 characters path does
   nothing. Returns 0 when every file found was wiped (or nothing was
   found), KESTRUNE_KESTRUNE2_FILES_LEFT when a file found stayed other than
   by the callback's stop. */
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
   callback (or none) gets one report per read of the wiper's output (at
   most about ten a second): the first percentage in what was read and, for
   Kestrune, the first path in double quotes there (empty when there is
   none), for SafeFree the path given. Reports therefore lag and may skip
   files (a file wiped between two reads is never named), and the last one
   need not say 100%. A nonzero answer asks the wiper to stop between files
   or blocks (the file in progress stays under its name, partly overwritten;
   it is ended by force only when it does not stop within a few seconds) and
   the call returns 0. Otherwise 0 means the wiper ended having done all it
   was asked; KESTRUNE_KESTRUNE_WIPER_FAILED / KESTRUNE_SAFE_FREE_WIPER_FAILED
   that it ended with a failure or was ended from outside. path: at most 259
   characters, no double quote, no device path ("\\.\..."); passes: 1 or
   more rounds. A bare drive root names no folder to wipe. */

/* Wipes a file, or a folder with everything below it and the folder itself. */
KESTRUNE_API ResultCode KESTRUNE_CALL Kestrune(const char* path, int passes, WipeProgressCallback callback);
/* Wipes the free space of the volume that holds a drive ("D:\") or folder. */
KESTRUNE_API ResultCode KESTRUNE_CALL SafeFree(const char* path, int passes, WipeProgressCallback callback);

/* ---- Windows usage traces --------------------------------------------- */

/* Most-recently-used lists of the current user (HKEY_CURRENT_USER). Each
   returns 0 always; a missing key or value is a clean list. The argument of
   the first three is ignored. */
/* The run list: the values "a" to "z" and "MRUList" of Explorer's RunMRU key;
   other values stay. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserRun(int ignored);
/* The search bar's ContainingTextMRU and FilesNamedMRU keys, with all below. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserFindFiles(int ignored);
/* The common dialogs' OpenSaveMRU key, with all below. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserOpenSave(int ignored);
/* Paint's "Recent File List" key. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserAppPaintList(void);
/* WordPad's "Recent File List" key (the name is historical). */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserAppNotePadList(void);
/* Reports each typed Internet Explorer address, in the order of the values
   of the TypedURLs key: name = the address (at most 255 characters), path =
   "HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\TypedURLs", size
   0. The callback may be absent; its result is not used. Returns 0 always.
   ScanInternetTypedUrl is a second name of the same function. */
KESTRUNE_API unsigned int KESTRUNE_CALL ScanLocalUserInternetTypedUrls(ScanCallback callback);
KESTRUNE_API unsigned int KESTRUNE_CALL ScanInternetTypedUrl(ScanCallback callback);

/* Reports every file below start (a folder, a backslash and a name pattern
   such as "*.*"; absent or empty: the Internet Explorer cache folder), with
   name, full path and size; clears the read-only attribute of the files it
   reports and deletes nothing. Links to folders are not entered. Returns 0,
   or the Win32 error with which the folder or its search could not be found
   (206 for a start longer than 259 characters). */
KESTRUNE_API unsigned int KESTRUNE_CALL ScanInternetTempFiles(const char* start, ScanCallback callback);
/* Deletes the files directly in the recent-documents folder (its subfolders
   stay) and reports each one, with name, path and size, after the attempt to
   delete it. Returns 0, or the Win32 error with which the folder or its
   search could not be found. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserDocument(ScanCallback callback);
/* Empties the temporary folder: the one recorded in UserPath.ini beside the
   host, else TEMP, else TMP, else the system's temporary path. Each file is
   reported (path only) before it is deleted; a callback result with a nonzero
   low byte stops the cleaning. A relative folder, a drive or share root, the user's profile
   folder and the Windows folder are never cleaned. Returns 0 always. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserTmpFiles(ScanCallback callback);
/* Records the current temporary folder (TEMP, else TMP, else the system's
   temporary path) as key "TEMP" of section "Path" in UserPath.ini beside the
   host. 0, or 0x12C4A001 when the file cannot be written. */
KESTRUNE_API ResultCode KESTRUNE_CALL SaveUserPathCfg(void);
/* Empties the recycle bins of all drives, silently. Returns 0 always. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserRecyleBin(void);
/* Empties the clipboard (left alone while another program holds it open).
   Returns 0 always. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserClipBoard(void);

/* ---- Browser traces --------------------------------------------------- */

/* Browser item names, compared without regard to case: "TempDir",
   "BrownHistory", "Cookies", "IndexDat", "FormData", "TypedUrl",
   "DownHistory". Each entry point refuses an absent or empty name with its
   code and leaves the cancel request alone; any other name clears the cancel
   request first, and a name that means nothing for that browser does nothing
   else. */

/* Asks the running browser cleaning to stop. The one call meant to be made
   from another thread while a cleaning runs. Always 0. */
KESTRUNE_API int KESTRUNE_CALL Cancel_Delete_History(void);

/* 0x0E5AA002 for an absent or empty name; otherwise the result of the
   Internet Explorer cleaner the item reaches (below), or 0. */
KESTRUNE_API ResultCode KESTRUNE_CALL IE_Delete_History(const char* itemName);
/* 0x0E7DA002 for an absent or empty name, otherwise 0; failures inside show
   only in the trace log. Needs sqlite3.dll beside the host program for the
   history database and goes on without it. */
KESTRUNE_API ResultCode KESTRUNE_CALL Firefox_Delete_History(const char* itemName);
/* 0x0E9CA002 for an absent or empty name, otherwise 0. */
KESTRUNE_API ResultCode KESTRUNE_CALL Google_Delete_History(const char* itemName);

/* The Internet Explorer cleaners. Each returns 0, or the thread's last Win32
   error code when its folder cannot be found or listed. */
/* Temporary internet files; stops at its next entry once a cancel is
   requested (it does not clear the request itself). */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserInternetTmpFiles(void);
/* The History folder beside the temporary internet files. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserInternetBroHistory(void);
/* Reports each file directly in the cookies folder (path only; name empty,
   size 0). The callback may be null; its result is not used. */
KESTRUNE_API unsigned int KESTRUNE_CALL ScanLocalUserInternetCookies(ScanCallback callback);
/* Deletes the files directly in the cookies folder. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserInternetCookies(void);
/* Deletes HKCU\Software\Microsoft\Internet Explorer\TypedURLs with all
   below it: 0, or the Win32 error of the deletion (also when it is absent). */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserInternetTypedUrls(void);
/* Nothing to do; always 0. Exported under both names. */
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserInternetIndexFiles(void);
KESTRUNE_API unsigned int KESTRUNE_CALL DeleteLocalUserAppMediaPlayList(void);

/* ---- Application traces ----------------------------------------------- */

/* Reads every file in the folder "Plug-Ins" beside the host program as an
   application definition and reports each complete one (section
   "Information" with Name, Description and Version) to the callback, which
   may be null. Each scan appends the applications to the library's table
   (room for 500; beyond that they are still reported). 0, or the Win32 error
   with which the search of the folder failed (3 or 2 when it is missing). */
KESTRUNE_API unsigned int KESTRUNE_CALL ScanAppInfo(AppInfoCallback callback);

/* Erases the registry keys, files and folder contents that the definition
   of a scanned application names (its file is read again now). name is
   compared without regard to case. 0 when it was found and its entries were
   processed (single entries are not reported); 0x0D6CA002 when name is null
   or empty; 0x0D79A002 when no scanned application has that name. */
KESTRUNE_API ResultCode KESTRUNE_CALL EraseAppInfo(const char* name);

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
/* Stores the first character of text (all a reader takes back) as the
   wanted letter; "" stores an empty entry, NULL removes it. 0x0B14A002 for a
   bad index or a text holding a control character (nothing is written). */
KESTRUNE_API ResultCode KESTRUNE_CALL SetOptionPrivateDrive(int index, const char* text);

/* The upper-case letters of the drives in use (out: KESTRUNE_DRIVES_SIZE
   bytes). Blocks while the drive helper runs. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetUsingDrive(char* out);
/* The letters A to Z not in use (out: KESTRUNE_DRIVES_SIZE bytes). Always 0;
   when the drive helper gives no answer, every letter the system does not
   list as a drive. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetUnUseDrive(char* out);

/* Maps a folder to the first free letter from C: up (free in the drive
   helper's answer and in the system's own drive list), or maps it again
   under its recorded letter; a deleted folder is created, empty, and mapped.
   A recorded path that is no plain full path, names a root or a folder of
   the system or the user, is refused as missing. Blocks while cmd.exe and
   subst run. */
KESTRUNE_API ResultCode KESTRUNE_CALL MountDisk(int index);
/* Maps a folder to the given letter (only the low byte counts; A-Z or a-z;
   0x0731A002 for a letter the system lists as a drive); a space does what
   MountDisk does. A deleted folder is created, empty, and 0x0753A001 (or
   0x07E5A001 when mapped again) returned: its contents are gone; the next
   call maps it. */
KESTRUNE_API ResultCode KESTRUNE_CALL MountDisk2(int index, int letter);
/* Removes a folder's mapping and hides the folder again. */
KESTRUNE_API ResultCode KESTRUNE_CALL UnMountDisk(int index);

/* The letter a folder is mapped to: one byte to *letter, no terminator. A
   record that names no letter reads as not mapped (0x08FAA001). */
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

/* The account values live in the current user's registry, protected for that
   user; a value of an earlier version is still read, and stored again
   protected when it is. Every text is at most 259 characters; a text is
   stored cut before its first byte 0xFF. */

/* Stores the password and, when userName is not NULL, the user name (an
   absent name leaves the stored one; "" stores an empty one). 0, also when
   storing fails; 0x023DA002 when the password is NULL or empty or a text is
   longer than 259 characters (nothing is stored then). */
KESTRUNE_API ResultCode KESTRUNE_CALL SetUserPw(const char* userName, const char* password);

/* Reads the password and, when userName is not NULL, the user name into
   buffers of 260 bytes. A value that is not stored (or cannot be read) leaves
   its buffer as it was. 0; 0x0261A002 when password is NULL. */
KESTRUNE_API ResultCode KESTRUNE_CALL GetUserPw(char* userName, char* password);

/* The stored user name or password ("" when none is stored), in a text that
   belongs to the library and is overwritten by the next call of the same
   function. */
KESTRUNE_API const char* KESTRUNE_CALL GetUser(void);
KESTRUNE_API const char* KESTRUNE_CALL GetPw(void);

/* Deletes the stored name, password, e-mail address and status. Always 0. */
KESTRUNE_API ResultCode KESTRUNE_CALL DeleteUserPw(void);

/* Stores the e-mail address. 0; 0x0E25A002 when it is NULL, empty or longer
   than 259 characters; 0x0E2EA002 when the account key cannot be created;
   0x0E2FA002 when the value cannot be written. */
KESTRUNE_API ResultCode KESTRUNE_CALL SetUserEmail(const char* address);

/* Reads the e-mail address into a buffer of 260 bytes. 0; 0x0E35A002 when
   address is NULL; 0x0E38A002 when none is stored or it cannot be read (the
   buffer is left as it was). */
KESTRUNE_API ResultCode KESTRUNE_CALL GetUserEmail(char* address);

/* Makes the product's program start at the current user's log-on: the value
   "QF Schedule" of HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Run
   becomes "PATH" StartUp. The Run key is not created when it is missing, and
   a failed write is not reported.
   InstallScheduleStartup: PATH is QDM.exe in the host program's folder;
   always 0.
   InstallScheduleStartup2: PATH is programPath; 1 (a plain value, not a
   ResultCode) when it is NULL, empty, longer than 259 characters, holds a
   double quote or a control character, or is not a full path (X:\... or
   \\server\share\...), and nothing is written; otherwise 0. */
KESTRUNE_API int KESTRUNE_CALL InstallScheduleStartup(void);
KESTRUNE_API int KESTRUNE_CALL InstallScheduleStartup2(const char* programPath);

#ifdef __cplusplus
}
#endif

#endif /* KESTRUNE_H */
