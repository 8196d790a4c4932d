/* Loaded into Wine (LD_PRELOAD) for the tests against the simulator. A pseudo-terminal keeps no
 * parity: when a change of settings asks for parity and changes nothing else, the C library reports
 * the whole change as invalid ("tcsetattr error 'Invalid argument'" in Wine's log), so every
 * SetCommState after the first fails on the simulator's terminal where a serial port would take it.
 * As the library's own Linux layer does, such a change counts as made when re-reading the terminal
 * shows every setting but the character format taken. Built for the host, not for Windows. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

typedef int (*SetAttributes)(int fd, int when, const struct termios* wanted);

static int isPseudoTerminal(int fd) {
    char link[64];
    char target[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return 0;
    }
    target[n] = '\0';
    return strncmp(target, "/dev/pts/", 9) == 0;
}

static int takenExceptCharacterFormat(const struct termios* wanted, const struct termios* applied) {
    const tcflag_t format = CSIZE | PARENB | PARODD | CMSPAR;
    return applied->c_iflag == wanted->c_iflag && applied->c_oflag == wanted->c_oflag &&
           applied->c_lflag == wanted->c_lflag &&
           (applied->c_cflag & ~format) == (wanted->c_cflag & ~format) &&
           cfgetispeed(applied) == cfgetispeed(wanted) && cfgetospeed(applied) == cfgetospeed(wanted) &&
           memcmp(applied->c_cc, wanted->c_cc, sizeof applied->c_cc) == 0;
}

int tcsetattr(int fd, int when, const struct termios* wanted) {
    static SetAttributes next;
    if (next == NULL) {
        void* found = dlsym(RTLD_NEXT, "tcsetattr");
        memcpy(&next, &found, sizeof next);
    }
    if (next(fd, when, wanted) == 0) {
        return 0;
    }
    const int error = errno;
    struct termios applied;
    if (error == EINVAL && isPseudoTerminal(fd) && tcgetattr(fd, &applied) == 0 &&
        takenExceptCharacterFormat(wanted, &applied)) {
        return 0;
    }
    errno = error;
    return -1;
}
