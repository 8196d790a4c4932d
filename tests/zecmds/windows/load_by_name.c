/* A caller that loads zecmds.dll at run time, as programs without its import library do, and finds
 * every export by its plain name. */
#include "exported_names.h"
#include "zecmds.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef int32_t (*VersionCall)(void);
typedef int32_t (*PortCall)(int32_t port);

int main(void) {
    HMODULE dll = LoadLibraryA("zecmds.dll");
    if (dll == NULL) {
        fprintf(stderr, "zecmds.dll did not load (error %lu)\n", (unsigned long)GetLastError());
        return 1;
    }
    int missing = 0;
    for (size_t i = 0; i < sizeof kExportedNames / sizeof kExportedNames[0]; ++i) {
        if (GetProcAddress(dll, kExportedNames[i]) == NULL) {
            fprintf(stderr, "no export named %s\n", kExportedNames[i]);
            ++missing;
        }
    }
    /* A function pointer of another type is copied, not cast: ISO C has no such conversion. */
    FARPROC found = GetProcAddress(dll, "DLLVersion");
    VersionCall version = NULL;
    memcpy(&version, &found, sizeof version);
    found = GetProcAddress(dll, "OpenPort");
    PortCall openPort = NULL;
    memcpy(&openPort, &found, sizeof openPort);
    if (missing != 0 || version == NULL || openPort == NULL) {
        return 1;
    }
    if (version() != 0x10 || openPort(0) != -1) {
        fprintf(stderr, "DLLVersion gave %ld, OpenPort(0) %ld\n", (long)version(), (long)openPort(0));
        return 1;
    }
    printf("%u exports found by name; interface version %lX\n",
           (unsigned)(sizeof kExportedNames / sizeof kExportedNames[0]), (unsigned long)version());
    FreeLibrary(dll);
    return 0;
}
