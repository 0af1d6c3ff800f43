/*
 * c_host: a plain C host of Kestrune.dll. It uses nothing of the library but
 * kestrune.h and the import library, calls every exported function once (a
 * few twice) with harmless arguments and prints what each returned:
 *
 *   Name(arguments): result          ResultCode in hex, plain values in decimal
 *   Name(arguments): result = NAME   a refusal, compared with its name in
 *                                    kestrune_codes.h (!= NAME when it differs)
 *     detail                         what a callback or an output buffer got
 *
 * usage: c_host SCRATCH_FOLDER
 *
 * Files it wipes, scans or erases are made by it in SCRATCH_FOLDER, and it
 * points TEMP and TMP there before the temporary-folder calls. The cleaners
 * without arguments still work on the current user: they clear the run,
 * search and open/save lists, the recent documents, the recycle bin, the
 * clipboard and the browsers' caches, and they replace the stored account
 * values and the log-on entry. Run it in a scratch Windows account or Wine
 * prefix, or as the tests do, with the user's folders and keys pointed at
 * scratch copies first.
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "kestrune.h"

static char g_scratch[MAX_PATH];
static unsigned long g_items;
static unsigned long g_progress;

/* ---- Output ----------------------------------------------------------- */

static void Code(const char* call, ResultCode code) { printf("%s: 0x%08X\n", call, code); }
/* A call expected to give the named code. */
static void Named(const char* call, ResultCode code, ResultCode named, const char* name) {
    printf("%s: 0x%08X %s %s\n", call, code, code == named ? "=" : "!=", name);
}
static void Plain(const char* call, long value) { printf("%s: %ld\n", call, value); }
static void Text(const char* call, const char* text) { printf("%s: \"%s\"\n", call, text != NULL ? text : "(null)"); }
/* Cleaners that give back a count of reported items as well. */
static void Counted(const char* call, unsigned int result) { printf("%s: %u (%lu items)\n", call, result, g_items); }

/* ---- Callbacks: called on this thread, during the call only ------------ */

static unsigned int KESTRUNE_CALL OnItem(ScanItem item) {
    ++g_items;
    /* size is 64 bits, low half first: printed in hex, high half first. */
    printf("  item name=\"%s\" path=\"%s\" size=0x%08lX%08lX\n", item.name, item.path,
           (unsigned long)(item.size >> 32), (unsigned long)(item.size & 0xFFFFFFFFu));
    return 0; /* go on */
}

static unsigned char KESTRUNE_CALL OnProgress(WipeProgress* progress) {
    ++g_progress;
    printf("  progress %d%% %s\n", progress->percent, progress->path);
    return 0; /* go on; nonzero stops the wipe */
}

static int KESTRUNE_CALL OnApp(AppInfo info) {
    printf("  app name=\"%s\" version=%d description=\"%s\"\n", info.name, info.version, info.description);
    return 0;
}

/* ---- Scratch items ---------------------------------------------------- */

static void ScratchPath(char* out, const char* name) { snprintf(out, MAX_PATH, "%s\\%s", g_scratch, name); }

static int WriteScratchFile(const char* name, size_t size) {
    char path[MAX_PATH];
    FILE* file;
    size_t i;
    ScratchPath(path, name);
    file = fopen(path, "wb");
    if (file == NULL) return 0;
    for (i = 0; i < size; ++i) fputc('k', file);
    return fclose(file) == 0;
}

static int MakeScratch(void) {
    char path[MAX_PATH];
    const char* folders[] = {"", "temp", "scan"};
    size_t i;
    for (i = 0; i < sizeof folders / sizeof folders[0]; ++i) {
        ScratchPath(path, folders[i]);
        if (!CreateDirectoryA(path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    /* The temporary folder of this process, and so of the library in it. */
    ScratchPath(path, "temp");
    if (!SetEnvironmentVariableA("TEMP", path) || !SetEnvironmentVariableA("TMP", path)) return 0;
    return WriteScratchFile("temp\\left-over.tmp", 16) && WriteScratchFile("scan\\note.txt", 8) &&
           WriteScratchFile("wipe-in-process.bin", 100000) && WriteScratchFile("wipe-external.bin", 100000);
}

/* ---- Library frame ---------------------------------------------------- */

static void CallFrame(void) { Plain("IsVistaOrLater()", IsVistaOrLater()); }

/* ---- Secure deletion -------------------------------------------------- */

static void ReportWipe(const char* path) {
    printf("  %lu progress reports, the file is %s\n", g_progress,
           GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES ? "gone" : "still there");
}

static void CallSecureDeletion(void) {
    char path[MAX_PATH];
    ScratchPath(path, "wipe-in-process.bin");
    g_progress = 0;
    Code("Kestrune2(\"SCRATCH\\wipe-in-process.bin\", 1, OnProgress)", Kestrune2(path, 1, OnProgress));
    ReportWipe(path);
    /* The same through the wiper program kestrune.exe beside this program. */
    ScratchPath(path, "wipe-external.bin");
    g_progress = 0;
    Code("Kestrune(\"SCRATCH\\wipe-external.bin\", 1, OnProgress)", Kestrune(path, 1, OnProgress));
    ReportWipe(path);
    /* A real run fills the free space of the whole volume: here the pass
       count is refused before the wiper starts. */
    Named("SafeFree(\"SCRATCH\", 0, OnProgress)", SafeFree(g_scratch, 0, OnProgress), KESTRUNE_SAFE_FREE_BAD_PASSES,
          "KESTRUNE_SAFE_FREE_BAD_PASSES");
    /* Pass counts in options.ini beside this program. */
    Code("SetOptionWipeNum(3)", SetOptionWipeNum(3));
    Plain("GetOptionWipeNum()", GetOptionWipeNum());
    Code("SetOptionFreeNum(2)", SetOptionFreeNum(2));
    Plain("GetOptionFreeNum()", GetOptionFreeNum());
}

/* ---- Windows usage traces --------------------------------------------- */

static void CallUsageTraces(void) {
    char start[MAX_PATH];
    g_items = 0;
    Counted("ScanLocalUserInternetTypedUrls(OnItem)", ScanLocalUserInternetTypedUrls(OnItem));
    g_items = 0;
    Counted("ScanInternetTypedUrl(OnItem)", ScanInternetTypedUrl(OnItem));
    Plain("DeleteLocalUserRun(0)", (long)DeleteLocalUserRun(0));
    Plain("DeleteLocalUserFindFiles(0)", (long)DeleteLocalUserFindFiles(0));
    Plain("DeleteLocalUserOpenSave(0)", (long)DeleteLocalUserOpenSave(0));
    Plain("DeleteLocalUserAppPaintList()", (long)DeleteLocalUserAppPaintList());
    Plain("DeleteLocalUserAppNotePadList()", (long)DeleteLocalUserAppNotePadList());

    ScratchPath(start, "scan\\*.*");
    g_items = 0;
    Counted("ScanInternetTempFiles(\"SCRATCH\\scan\\*.*\", OnItem)", ScanInternetTempFiles(start, OnItem));
    g_items = 0;
    Counted("DeleteLocalUserDocument(OnItem)", DeleteLocalUserDocument(OnItem));
    /* Records TEMP (the scratch folder, see MakeScratch) in UserPath.ini
       beside this program; the cleaner then empties that folder. */
    Code("SaveUserPathCfg()", SaveUserPathCfg());
    g_items = 0;
    Counted("DeleteLocalUserTmpFiles(OnItem)", DeleteLocalUserTmpFiles(OnItem));
    Plain("DeleteLocalUserRecyleBin()", (long)DeleteLocalUserRecyleBin());
    Plain("DeleteLocalUserClipBoard()", (long)DeleteLocalUserClipBoard());
}

/* ---- Browser traces --------------------------------------------------- */

static void CallBrowserTraces(void) {
    Plain("Cancel_Delete_History()", Cancel_Delete_History());
    Named("IE_Delete_History(NULL)", IE_Delete_History(NULL), KESTRUNE_IE_DELETE_HISTORY_NO_ITEM,
          "KESTRUNE_IE_DELETE_HISTORY_NO_ITEM");
    Code("IE_Delete_History(\"IndexDat\")", IE_Delete_History("IndexDat"));
    Code("Firefox_Delete_History(\"BrownHistory\")", Firefox_Delete_History("BrownHistory"));
    Code("Google_Delete_History(\"TempDir\")", Google_Delete_History("TempDir"));
    Plain("DeleteLocalUserInternetTmpFiles()", (long)DeleteLocalUserInternetTmpFiles());
    Plain("DeleteLocalUserInternetBroHistory()", (long)DeleteLocalUserInternetBroHistory());
    g_items = 0;
    Counted("ScanLocalUserInternetCookies(OnItem)", ScanLocalUserInternetCookies(OnItem));
    Plain("DeleteLocalUserInternetCookies()", (long)DeleteLocalUserInternetCookies());
    Plain("DeleteLocalUserInternetTypedUrls()", (long)DeleteLocalUserInternetTypedUrls());
    Plain("DeleteLocalUserInternetIndexFiles()", (long)DeleteLocalUserInternetIndexFiles());
    Plain("DeleteLocalUserAppMediaPlayList()", (long)DeleteLocalUserAppMediaPlayList());
}

/* ---- Application traces ----------------------------------------------- */

static void CallApplicationTraces(void) {
    /* The definitions in Plug-Ins beside this program; the samples of the
       package name only places below "Kestrune Samples". */
    Plain("ScanAppInfo(OnApp)", (long)ScanAppInfo(OnApp));
    Code("EraseAppInfo(\"Brightquill Notes\")", EraseAppInfo("Brightquill Notes"));
    Named("EraseAppInfo(\"no such application\")", EraseAppInfo("no such application"), KESTRUNE_ERASE_APP_INFO_UNKNOWN,
          "KESTRUNE_ERASE_APP_INFO_UNKNOWN");
}

/* ---- Private disk ----------------------------------------------------- */

static void CallPrivateDisk(void) {
    char letter = '?';
    char drives[KESTRUNE_DRIVES_SIZE] = "";
    char path[KESTRUNE_PATH_SIZE] = "";
    /* Sets the five private folders up in the documents folder and writes
       mount.ini and options.ini into the current directory: run this program
       from its own folder, where the other calls look for them. */
    Code("InstallMountDisk()", InstallMountDisk());
    Code("GetOptionPrivateDriveDefault(0, &letter)", GetOptionPrivateDriveDefault(0, &letter));
    printf("  letter='%c'\n", letter); /* one byte, no terminator */
    Code("SetOptionPrivateDrive(0, \"P\")", SetOptionPrivateDrive(0, "P"));
    Code("GetOptionPrivateDrive(0, &letter)", GetOptionPrivateDrive(0, &letter));
    printf("  letter='%c'\n", letter);
    /* The drive helper, started through the launcher, lists the drives. */
    Code("GetUsingDrive(drives)", GetUsingDrive(drives));
    printf("  drives=\"%s\"\n", drives);
    Code("GetUnUseDrive(drives)", GetUnUseDrive(drives));
    printf("  drives=\"%s\"\n", drives);
    Code("GetMountDiskPath(0, path)", GetMountDiskPath(0, path));
    printf("  path=\"%s\"\n", path);
    letter = '?';
    Named("GetMountDiskLetter(0, &letter)", GetMountDiskLetter(0, &letter), KESTRUNE_GET_MOUNT_DISK_LETTER_NOT_MAPPED,
          "KESTRUNE_GET_MOUNT_DISK_LETTER_NOT_MAPPED");
    printf("  letter='%c'\n", letter);
    /* Mapping a drive and opening a window change what the user sees: the
       folder index 5 and an empty target are refused before anything starts. */
    Named("MountDisk(5)", MountDisk(5), KESTRUNE_MOUNT_DISK_BAD_INDEX, "KESTRUNE_MOUNT_DISK_BAD_INDEX");
    Named("MountDisk2(5, 'P')", MountDisk2(5, 'P'), KESTRUNE_MOUNT_DISK2_BAD_INDEX, "KESTRUNE_MOUNT_DISK2_BAD_INDEX");
    Named("UnMountDisk(5)", UnMountDisk(5), KESTRUNE_UN_MOUNT_DISK_BAD_INDEX, "KESTRUNE_UN_MOUNT_DISK_BAD_INDEX");
    Named("ShellExecuteNonElevated(\"\")", ShellExecuteNonElevated(""), KESTRUNE_SHELL_EXECUTE_NON_ELEVATED_NO_TARGET,
          "KESTRUNE_SHELL_EXECUTE_NON_ELEVATED_NO_TARGET");
    Code("SetUnmountDiskFlag(0)", SetUnmountDiskFlag(0));
    Code("CheckUnmountDisk()", CheckUnmountDisk());
}

/* ---- Account and start-up settings ------------------------------------ */

static void CallSettings(void) {
    char user[KESTRUNE_PATH_SIZE] = "";
    char password[KESTRUNE_PATH_SIZE] = "";
    char address[KESTRUNE_PATH_SIZE] = "";
    ResultCode code;

    Code("SetUserPw(\"c-host user\", \"c-host password\")", SetUserPw("c-host user", "c-host password"));
    code = GetUserPw(user, password);
    Code("GetUserPw(user, password)", code);
    printf("  user=\"%s\" password=\"%s\"\n", user, password);
    /* Texts of the library, valid until the next call of the same function. */
    Text("GetUser()", GetUser());
    Text("GetPw()", GetPw());
    Code("SetUserEmail(\"host@example.invalid\")", SetUserEmail("host@example.invalid"));
    code = GetUserEmail(address);
    Code("GetUserEmail(address)", code);
    printf("  address=\"%s\"\n", address);
    Code("DeleteUserPw()", DeleteUserPw());
    Plain("InstallScheduleStartup()", InstallScheduleStartup());
    Plain("InstallScheduleStartup2(\"\")", InstallScheduleStartup2(""));
}

/* One row per part of the header; a new part of the library is a new row. */
static const struct {
    const char* title;
    void (*call)(void);
} kParts[] = {
    {"Library frame", CallFrame},
    {"Secure deletion", CallSecureDeletion},
    {"Windows usage traces", CallUsageTraces},
    {"Browser traces", CallBrowserTraces},
    {"Application traces", CallApplicationTraces},
    {"Private disk", CallPrivateDisk},
    {"Account and start-up settings", CallSettings},
};

int main(int argc, char** argv) {
    size_t i;
    if (argc != 2 || strlen(argv[1]) >= sizeof g_scratch - 32) {
        fprintf(stderr, "usage: c_host SCRATCH_FOLDER\n");
        return 2;
    }
    strcpy(g_scratch, argv[1]);
    if (!MakeScratch()) {
        fprintf(stderr, "c_host: cannot prepare %s (error %lu)\n", g_scratch, (unsigned long)GetLastError());
        return 2;
    }
    for (i = 0; i < sizeof kParts / sizeof kParts[0]; ++i) {
        printf("-- %s\n", kParts[i].title);
        kParts[i].call();
        fflush(stdout);
    }
    return 0;
}
