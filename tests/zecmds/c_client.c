/* A plain-C caller of the library: the header compiles as C and the shared library links. */
#include "zecmds.h"

#include <stdio.h>

int main(void) {
    const int32_t version = DLLVersion();
    if (version != 0x10) {
        fprintf(stderr, "DLLVersion returned %ld, expected 16\n", (long)version);
        return 1;
    }
    /* A call on a port that cannot be opened reports failure rather than crashing. */
    if (OpenPort(0) != -1) {
        fprintf(stderr, "OpenPort(0) did not fail\n");
        return 1;
    }
    printf("zecmds interface version %lX\n", (unsigned long)version);
    return 0;
}
