/*
 * msvc_host: a host built the way Microsoft's tools build one (the MSVC ABI,
 * an MSVC-compatible linker with /SAFESEH, no C runtime), linked with the
 * package's Kestrune.lib alone. It calls a few exports (__cdecl, ANSI texts,
 * callbacks, named result codes) and prints one line per result, paths below
 * its scratch folder written as SCRATCH:
 *
 *   usage: msvc_host SCRATCH_FOLDER
 *
 * SCRATCH_FOLDER holds scan\ (files to report) and wipe.bin (to wipe).
 */
#include "kestrune.h"

/* The few system functions it needs, declared here: no SDK headers. */
typedef void* HANDLE;
__declspec(dllimport) HANDLE __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(HANDLE file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) const char* __stdcall GetCommandLineA(void);
__declspec(dllimport) unsigned long __stdcall GetFileAttributesA(const char* path);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

/* What the compiler calls for copies of records (every ScanItem callback
   copies its argument), as a C runtime would give it. -fno-builtin, and
   for Microsoft's compiler the pragma, keep these loops from becoming calls
   of themselves. */
#if defined(_MSC_VER) && !defined(__clang__)
#pragma function(memcpy, memset)
#endif
void* __cdecl memcpy(void* out, const void* in, size_t size) {
    unsigned char* to = (unsigned char*)out;
    const unsigned char* from = (const unsigned char*)in;
    while (size-- != 0) *to++ = *from++;
    return out;
}

void* __cdecl memset(void* out, int value, size_t size) {
    unsigned char* to = (unsigned char*)out;
    while (size-- != 0) *to++ = (unsigned char)value;
    return out;
}

static char g_scratch[KESTRUNE_PATH_SIZE];
static unsigned long g_scratchLength;
static unsigned long g_reports;
static int g_lastPercent = -1;
static char g_lastPath[KESTRUNE_PATH_SIZE];

static unsigned long Length(const char* text) {
    unsigned long n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

static void Copy(char* out, const char* text, unsigned long size) {
    unsigned long n = 0;
    for (; text[n] != '\0' && n + 1 < size; ++n) out[n] = text[n];
    out[n] = '\0';
}

static void Put(const char* text) {
    unsigned long written = 0;
    WriteFile(GetStdHandle((unsigned long)-11), text, Length(text), &written, 0);
}

static void PutHex(unsigned long long value, int digits) {
    char text[17];
    int i;
    for (i = digits - 1; i >= 0; --i, value >>= 4) text[i] = "0123456789ABCDEF"[value & 15];
    text[digits] = '\0';
    Put("0x");
    Put(text);
}

static void PutDecimal(long value) {
    char text[16];
    int i = 15;
    unsigned long magnitude = value < 0 ? (unsigned long)-value : (unsigned long)value;
    text[i] = '\0';
    do {
        text[--i] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text[--i] = '-';
    Put(text + i);
}

/* A path of the library, SCRATCH in place of the scratch folder. */
static void PutPath(const char* path) {
    unsigned long i = 0;
    while (i < g_scratchLength && path[i] == g_scratch[i]) ++i;
    if (i == g_scratchLength) {
        Put("SCRATCH");
        path += i;
    }
    Put(path);
}

static void PutCode(const char* call, ResultCode code, ResultCode named, const char* name) {
    Put(call);
    Put(": ");
    PutHex(code, 8);
    Put(code == named ? " " : " not ");
    Put(name);
    Put("\r\n");
}

static unsigned int KESTRUNE_CALL OnItem(ScanItem item) {
    Put("  item name=\"");
    Put(item.name);
    Put("\" path=\"");
    PutPath(item.path);
    Put("\" size=");
    PutHex(item.size, 16);
    Put("\r\n");
    return 0;
}

static unsigned char KESTRUNE_CALL OnProgress(WipeProgress* progress) {
    ++g_reports;
    g_lastPercent = progress->percent;
    Copy(g_lastPath, progress->path, sizeof g_lastPath);
    return 0;
}

/* The first argument of the command line, quoted or not. */
static int ScratchFromCommandLine(void) {
    const char* line = GetCommandLineA();
    char end = ' ';
    if (*line == '"') {
        ++line;
        while (*line != '\0' && *line != '"') ++line;
        if (*line == '"') ++line;
    } else {
        while (*line != '\0' && *line != ' ' && *line != '\t') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    if (*line == '"') {
        end = '"';
        ++line;
    }
    for (g_scratchLength = 0; line[g_scratchLength] != '\0' && line[g_scratchLength] != end; ++g_scratchLength) {
        if (g_scratchLength + 32 >= sizeof g_scratch) return 0;
        g_scratch[g_scratchLength] = line[g_scratchLength];
    }
    g_scratch[g_scratchLength] = '\0';
    return g_scratchLength > 0;
}

static void Join(char* out, const char* name) {
    Copy(out, g_scratch, KESTRUNE_PATH_SIZE);
    Copy(out + g_scratchLength, name, KESTRUNE_PATH_SIZE - g_scratchLength);
}

void __cdecl HostMain(void) {
    char path[KESTRUNE_PATH_SIZE];
    unsigned int error;
    ResultCode code;
    char letter;
    char shown[2];
    if (!ScratchFromCommandLine()) {
        Put("usage: msvc_host SCRATCH_FOLDER\r\n");
        ExitProcess(2);
    }

    Put("IsVistaOrLater(): ");
    PutDecimal(IsVistaOrLater());
    Put("\r\n");

    /* ScanItem by value through a __cdecl callback; texts in and out. */
    Join(path, "\\scan\\*.*");
    error = ScanInternetTempFiles(path, OnItem);
    Put("ScanInternetTempFiles(\"SCRATCH\\scan\\*.*\", OnItem): ");
    PutDecimal((long)error);
    Put("\r\n");

    /* WipeProgress by pointer, one byte of answer. */
    Join(path, "\\wipe.bin");
    code = Kestrune2(path, 1, OnProgress);
    PutCode("Kestrune2(\"SCRATCH\\wipe.bin\", 1, OnProgress)", code, KESTRUNE_SUCCESS, "KESTRUNE_SUCCESS");
    Put("  reports=");
    PutDecimal((long)g_reports);
    Put(" last=");
    PutDecimal(g_lastPercent);
    Put("% ");
    PutPath(g_lastPath);
    Put(GetFileAttributesA(path) == 0xFFFFFFFFul ? " gone\r\n" : " still there\r\n");

    /* Refusals a host compares with the names of kestrune_codes.h. */
    PutCode("SafeFree(\"SCRATCH\", 0, OnProgress)", SafeFree(g_scratch, 0, OnProgress),
            KESTRUNE_SAFE_FREE_BAD_PASSES, "KESTRUNE_SAFE_FREE_BAD_PASSES");
    PutCode("IE_Delete_History(NULL)", IE_Delete_History(0), KESTRUNE_IE_DELETE_HISTORY_NO_ITEM,
            "KESTRUNE_IE_DELETE_HISTORY_NO_ITEM");
    PutCode("MountDisk2(5, 'P')", MountDisk2(5, 'P'), KESTRUNE_MOUNT_DISK2_BAD_INDEX, "KESTRUNE_MOUNT_DISK2_BAD_INDEX");
    /* A text in, one byte out (options.ini beside this program). */
    PutCode("SetOptionPrivateDrive(0, \"Q\")", SetOptionPrivateDrive(0, "Q"), KESTRUNE_SUCCESS, "KESTRUNE_SUCCESS");
    letter = '?';
    PutCode("GetOptionPrivateDrive(0, &letter)", GetOptionPrivateDrive(0, &letter), KESTRUNE_SUCCESS,
            "KESTRUNE_SUCCESS");
    shown[0] = letter;
    shown[1] = '\0';
    Put("  letter='");
    Put(shown);
    Put("'\r\n");
    ExitProcess(0);
}
