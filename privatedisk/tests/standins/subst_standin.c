/* A stand-in for the system's subst.exe in the Wine test prefix (Wine's own
   maps nothing). It records every call's command-line tail, one line each,
   in the file named by KT_SUBST_LOG, and makes a mapping visible to the drive
   list (GetLogicalDrives, QueryDosDevice) with DefineDosDevice, as subst does
   on Windows. Files are not reachable through such a drive under Wine.

     subst                 lists the mappings
     subst X: FOLDER       maps X: to FOLDER (X: must be free, FOLDER a folder)
     subst X: /d           removes the mapping of X:
   Exit status 0, or 1 with a message as subst gives it. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static const char* Tail(const char* line) {
    if (*line == '"') {
        const char* close = strchr(line + 1, '"');
        line = close ? close + 1 : line + strlen(line);
    }
    while (*line && *line != ' ' && *line != '\t') ++line;
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

static void Record(void) {
    char log[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("KT_SUBST_LOG", log, sizeof log);
    if (n == 0 || n >= sizeof log) return;
    /* Several processes may record at once: append under a short retry. */
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            const char* tail = Tail(GetCommandLineA());
            DWORD written;
            WriteFile(file, tail, (DWORD)strlen(tail), &written, NULL);
            WriteFile(file, "\r\n", 2, &written, NULL);
            CloseHandle(file);
            return;
        }
        Sleep(20);
    }
}

static int IsDrive(const char* text) {
    return text[0] != '\0' && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z') && text[1] == ':' && text[2] == '\0';
}

static int Fail(const char* what, const char* text) {
    printf("%s - %s\n", what, text);
    return 1;
}

int main(int argc, char** argv) {
    Record();
    if (argc == 1) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            char drive[3] = {letter, ':', '\0'};
            char target[1024];
            if (QueryDosDeviceA(drive, target, sizeof target) && strncmp(target, "\\??\\", 4) == 0)
                printf("%s\\: => %s\n", drive, target + 4);
        }
        return 0;
    }
    if (argc != 3 || !IsDrive(argv[1])) return Fail("Invalid parameter", argc > 1 ? argv[1] : "");
    char drive[3] = {(char)(argv[1][0] & ~0x20), ':', '\0'};
    const DWORD bit = 1u << (drive[0] - 'A');
    if (_stricmp(argv[2], "/d") == 0) {
        if ((GetLogicalDrives() & bit) == 0 || !DefineDosDeviceA(DDD_REMOVE_DEFINITION, drive, NULL))
            return Fail("Invalid parameter", argv[1]);
        return 0;
    }
    const DWORD attributes = GetFileAttributesA(argv[2]);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return Fail("Path not found", argv[2]);
    if ((GetLogicalDrives() & bit) != 0) return Fail("Drive already SUBSTed", argv[1]);
    if (!DefineDosDeviceA(0, drive, argv[2])) return Fail("Invalid parameter", argv[1]);
    return 0;
}
