/* Asks a top-level window to close the way a window manager's close button does: a WM_PROTOCOLS
 * client message carrying WM_DELETE_WINDOW, sent only when the window takes part in that protocol
 * (a window manager would otherwise kill the client instead).
 * Usage: send_window_close WINDOW-ID (decimal or 0x hexadecimal). Uses $DISPLAY. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

static int takesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (protocols[i] == deleteWindow) {
            found = 1;
        }
    }
    XFree(protocols);
    return found;
}

int main(int argc, char* argv[]) {
    if (argc != 2) {
        fputs("usage: send_window_close WINDOW-ID\n", stderr);
        return 2;
    }
    char* end = NULL;
    const Window window = (Window)strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        fprintf(stderr, "send_window_close: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fputs("send_window_close: cannot open the display\n", stderr);
        return 1;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!takesDeleteWindow(display, window, deleteWindow)) {
        fprintf(stderr, "send_window_close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
