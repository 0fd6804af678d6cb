// SPDX-License-Identifier: GPL-3.0-or-later
/* A small X client for bench/versus-peer.sh: starts a program and times its first mapped
 * window, clicks through XTEST and times the first changed pixels of a screen rectangle, and
 * hashes or waits on a rectangle of the screen. Times are printed in milliseconds.
 *
 *   xprobe launch LOG PROGRAM [ARG]...   prints "PID MS": MS until a viewable window of PID
 *   xprobe hash X Y W H                  prints the rectangle's hash
 *   xprobe click X Y RX RY RW RH TIMEOUT clicks at X,Y; prints MS from the button release
 *                                        until rectangle R changes, or "timeout"
 *   xprobe wait X Y W H HASH same|differ TIMEOUT [EVERY]
 *                                        polls every EVERY ms (10) until the rectangle's hash
 *                                        is (or is not) HASH; prints MS or "timeout"
 *   xprobe move X Y                      moves the pointer
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
    struct timespec t = {(time_t)(ms / 1e3), (long)((ms - (double)(time_t)(ms / 1e3) * 1e3) * 1e6)};
    nanosleep(&t, NULL);
}

static Display* open_display(void) {
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "xprobe: cannot open display\n");
        exit(2);
    }
    return d;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* windows come and go while the tree is walked */
}

static long window_pid(Display* d, Window w, Atom pid_atom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != NULL) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = (long)*(unsigned long*)data;
        }
        XFree(data);
    }
    return pid;
}

/* Whether a viewable window below w carries _NET_WM_PID pid. */
static int has_mapped_window(Display* d, Window w, Atom pid_atom, long pid) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) {
        return 0;
    }
    int found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) {
            continue;
        }
        found = window_pid(d, children[i], pid_atom) == pid || has_mapped_window(d, children[i], pid_atom, pid);
    }
    if (children != NULL) {
        XFree(children);
    }
    return found;
}

static int launch(int argc, char** argv) {
    if (argc < 4) {
        return 2;
    }
    Display* d = open_display();
    XSetErrorHandler(ignore_errors);
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 2;
    }
    if (pid == 0) {
        const int log = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
            close(log);
        }
        setpgid(0, 0);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    const Window root = DefaultRootWindow(d);
    while (now_ms() - start < 60000.0) {
        if (has_mapped_window(d, root, pid_atom, pid)) {
            printf("%d %.1f\n", (int)pid, now_ms() - start);
            return 0;
        }
        sleep_ms(1.0);
    }
    printf("%d timeout\n", (int)pid);
    return 1;
}

static uint64_t rect_hash(Display* d, int x, int y, int w, int h) {
    XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (img == NULL) {
        return 0;
    }
    uint64_t hash = 1469598103934665603ull;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            hash = (hash ^ (uint64_t)(XGetPixel(img, col, row) & 0xFFFFFFu)) * 1099511628211ull;
        }
    }
    XDestroyImage(img);
    return hash;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: see the head of xprobe.c\n");
        return 2;
    }
    const char* cmd = argv[1];
    if (strcmp(cmd, "launch") == 0) {
        return launch(argc, argv);
    }
    Display* d = open_display();
    if (strcmp(cmd, "hash") == 0 && argc == 6) {
        printf("%016llx\n",
               (unsigned long long)rect_hash(d, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5])));
        return 0;
    }
    if (strcmp(cmd, "move") == 0 && argc == 4) {
        XTestFakeMotionEvent(d, -1, atoi(argv[2]), atoi(argv[3]), CurrentTime);
        XSync(d, False);
        return 0;
    }
    if (strcmp(cmd, "click") == 0 && argc == 9) {
        const int rx = atoi(argv[4]), ry = atoi(argv[5]), rw = atoi(argv[6]), rh = atoi(argv[7]);
        const double timeout = atof(argv[8]);
        XTestFakeMotionEvent(d, -1, atoi(argv[2]), atoi(argv[3]), CurrentTime);
        XSync(d, False);
        sleep_ms(30.0); /* let the pointer's own effects (cursor, hover) settle */
        const uint64_t before = rect_hash(d, rx, ry, rw, rh);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XSync(d, False);
        sleep_ms(20.0);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
        const double start = now_ms();
        while (now_ms() - start < timeout) {
            if (rect_hash(d, rx, ry, rw, rh) != before) {
                printf("%.2f\n", now_ms() - start);
                return 0;
            }
        }
        printf("timeout\n");
        return 1;
    }
    if (strcmp(cmd, "wait") == 0 && (argc == 9 || argc == 10)) {
        const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
        const uint64_t ref = strtoull(argv[6], NULL, 16);
        const int same = strcmp(argv[7], "same") == 0;
        const double timeout = atof(argv[8]);
        const double every = argc == 10 ? atof(argv[9]) : 10.0;
        const double start = now_ms();
        while (now_ms() - start < timeout) {
            if ((rect_hash(d, x, y, w, h) == ref) == same) {
                printf("%.1f\n", now_ms() - start);
                return 0;
            }
            sleep_ms(every);
        }
        printf("timeout\n");
        return 1;
    }
    fprintf(stderr, "xprobe: bad arguments\n");
    return 2;
}
