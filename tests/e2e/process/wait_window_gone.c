/* Waits for a window to go from the screen (unmapped or destroyed) and prints the moment it went, in
 * milliseconds since the epoch: the program's own sign that it has taken an answer, timed without a
 * tool's start-up in it. Prints "watching" once it listens, so the caller acts only after that.
 * Usage: wait_window_gone WINDOW-ID SECONDS (the window id decimal or 0x hexadecimal). Uses $DISPLAY.
 * Exit status 0 when the window went, 1 when it did not within SECONDS or was never there. */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* A window destroyed before it is looked at is an error reply, not the end of this program. */
static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int gone(const XEvent* event, Window window) {
    return (event->type == UnmapNotify && event->xunmap.window == window) ||
           (event->type == DestroyNotify && event->xdestroywindow.window == window);
}

int main(int argc, char* argv[]) {
    if (argc != 3) {
        fputs("usage: wait_window_gone WINDOW-ID SECONDS\n", stderr);
        return 2;
    }
    char* end = NULL;
    const Window window = (Window)strtoul(argv[1], &end, 0);
    const long seconds = strtol(argv[2], NULL, 10);
    if (end == argv[1] || *end != '\0' || seconds <= 0) {
        fputs("usage: wait_window_gone WINDOW-ID SECONDS\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fputs("wait_window_gone: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, window, StructureNotifyMask);
    XWindowAttributes attributes;
    /* Listening first, then looking: a window that goes in between is seen either way. */
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        fputs("wait_window_gone: the window is not on the screen\n", stderr);
        XCloseDisplay(display);
        return 1;
    }
    puts("watching");
    fflush(stdout);
    const long long deadline = nowMs() + seconds * 1000;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (gone(&event, window)) {
                printf("%lld\n", nowMs());
                XCloseDisplay(display);
                return 0;
            }
        }
        const long long left = deadline - nowMs();
        if (left <= 0) {
            fputs("wait_window_gone: the window is still there\n", stderr);
            XCloseDisplay(display);
            return 1;
        }
        struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, (int)(left < 100 ? left : 100));
    }
}
