// Watches a running Qt (xcb) program as its user would feel it:
//  - every 50 ms sends _NET_WM_PING to its window; Qt answers it on the main
//    thread's event loop (to the root window, with the structure masks), so
//    the delay is how long the window did not answer, X server included;
//  - every 10 ms reads the main thread's state (R = running or waiting for a
//    core) and its CPU time (schedstat), and writes each stretch seen in R;
//    it also writes each stretch seen asleep elsewhere than in the event
//    loop's poll (a lock, the disk), with where it slept (wchan);
//  - every 100 ms reads VmRSS and VmHWM.
// Lines: "P <sent_ms> <delay_ms>", "B <start_ms> <len_ms> <cpu_ms>",
// "W <start_ms> <len_ms> <state>:<wchan>", "M <ms> <rss_kB> <hwm_kB>", in ms
// since the epoch so that a driver's own moments can be matched. Stops when
// the process ends.
// Usage: ui_probe <pid> <window-id> <out-file>   (needs DISPLAY)
// Build: cc -O2 -o ui_probe ui_probe.c -lX11
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <poll.h>

static double now_ms(void) { struct timespec t; clock_gettime(CLOCK_REALTIME, &t); return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }

static int read_state(int pid, char* state, unsigned long long* cpu_ns, char* wchan, size_t wlen)
{
    char path[128], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/task/%d/stat", pid, pid);
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    size_t n = fread(buf, 1, sizeof buf - 1, f); fclose(f); buf[n] = 0;
    char* p = strrchr(buf, ')');
    if (!p) return 0;
    *state = p[2];
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, pid);
    f = fopen(path, "r");
    if (!f) return 0;
    if (fscanf(f, "%llu", cpu_ns) != 1) *cpu_ns = 0;
    fclose(f);
    wchan[0] = 0;
    snprintf(path, sizeof path, "/proc/%d/task/%d/wchan", pid, pid);
    if ((f = fopen(path, "r"))) {
        n = fread(wchan, 1, wlen - 1, f);
        wchan[n] = 0;
        fclose(f);
    }
    return 1;
}

static void read_mem(int pid, long* rss, long* hwm)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", pid);
    FILE* f = fopen(path, "r");
    *rss = *hwm = -1;
    if (!f) return;
    while (fgets(line, sizeof line, f)) {
        if (!strncmp(line, "VmRSS:", 6)) *rss = atol(line + 6);
        if (!strncmp(line, "VmHWM:", 6)) *hwm = atol(line + 6);
    }
    fclose(f);
}

int main(int argc, char** argv)
{
    if (argc != 4) { fprintf(stderr, "usage: ui_probe pid window out\n"); return 2; }
    int pid = atoi(argv[1]);
    Window win = strtoul(argv[2], 0, 0);
    FILE* out = fopen(argv[3], "w");
    Display* d = XOpenDisplay(0);
    if (!d || !out) return 1;
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    long serial = 0, outstanding = 0;
    double sentAt = 0, nextPing = 0, nextState = 0, nextMem = 0;
    double busyStart = -1; unsigned long long busyCpu0 = 0, lastCpu = 0;
    double waitStart = -1; char waitOn[64] = "";
    for (;;) {
        double t = now_ms();
        if (t >= nextState) {
            char st, wchan[64]; unsigned long long cpu;
            if (!read_state(pid, &st, &cpu, wchan, sizeof wchan)) break;
            // Asleep anywhere but in the event loop's poll: waiting for a lock, the disk...
            const int waiting = st != 'R' && !strstr(wchan, "poll");
            if (waiting && waitStart < 0) {
                waitStart = t;
                snprintf(waitOn, sizeof waitOn, "%c:%s", st, wchan[0] ? wchan : "-");
            } else if (!waiting && waitStart >= 0) {
                fprintf(out, "W %.1f %.1f %s\n", waitStart, t - waitStart, waitOn);
                waitStart = -1;
            }
            if (!lastCpu)
                lastCpu = cpu;
            if (st == 'R') {
                if (busyStart < 0) { busyStart = t; busyCpu0 = lastCpu; }
            } else if (busyStart >= 0) {
                fprintf(out, "B %.1f %.1f %.1f\n", busyStart, t - busyStart, (cpu - busyCpu0) / 1e6);
                busyStart = -1;
            }
            lastCpu = cpu;
            nextState = t + 10;
        }
        if (t >= nextMem) {
            long rss, hwm; read_mem(pid, &rss, &hwm);
            fprintf(out, "M %.1f %ld %ld\n", t, rss, hwm);
            fflush(out);
            nextMem = t + 100;
        }
        if (!outstanding && t >= nextPing) {
            XEvent e; memset(&e, 0, sizeof e);
            e.xclient.type = ClientMessage;
            e.xclient.window = win;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = ping;
            e.xclient.data.l[1] = ++serial;
            e.xclient.data.l[2] = win;
            XSendEvent(d, win, False, NoEventMask, &e);
            XFlush(d);
            outstanding = serial; sentAt = t; nextPing = t + 50;
        }
        while (XPending(d)) {
            XEvent e; XNextEvent(d, &e);
            if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                (Atom)e.xclient.data.l[0] == ping && e.xclient.data.l[1] == outstanding) {
                double r = now_ms();
                fprintf(out, "P %.1f %.1f\n", sentAt, r - sentAt);
                outstanding = 0;
            }
        }
        struct pollfd pf = { ConnectionNumber(d), POLLIN, 0 };
        poll(&pf, 1, 2);
    }
    if (outstanding) fprintf(out, "P %.1f %.1f unanswered\n", sentAt, now_ms() - sentAt);
    fclose(out);
    return 0;
}
