/* Stands in for the desktop session that Windows always has. Wine starts
   its desktop process on demand and ends it some seconds after its last
   user: started inside a test, that process (and the console hosts that
   wait on it) inherit the test's output and keep the test runner waiting.
   Started once per prefix with no output of its own, this program keeps one
   window on the desktop until the wine server ends, after a first hidden
   start of cmd.exe has brought up what a console needs. argv[1]: a file
   written when that is done. */
#include <windows.h>
#include <shellapi.h>

int main(int argc, char** argv) {
    HWND window = CreateWindowExA(0, "STATIC", "kt desktop session", 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    (void)window;
    SHELLEXECUTEINFOA info = {sizeof info};
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = "cmd.exe";
    info.lpParameters = "/c exit";
    info.nShow = SW_HIDE;
    if (ShellExecuteExA(&info) && info.hProcess) {
        WaitForSingleObject(info.hProcess, 30000);
        CloseHandle(info.hProcess);
    }
    if (argc > 1) {
        HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    }
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, NULL, FALSE, INFINITE, QS_ALLINPUT);
    }
}
