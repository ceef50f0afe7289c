#!/usr/bin/env python3
"""Searches every book in the real app as a user would, and watches the window.

Starts its own Xvfb, the Release `zelvik` on a home folder prepared by the
startup benchmark (a copy: the app writes to it), and ui_probe beside it. Then:
home, search page, Books, Select all, Confirm, wait for the whole list and its
summary, type "coffee" with human pauses, scroll with the wheel and drag the
scroll bar to the end, and go back. Screenshots of every step go to --out.

Per step it prints the longest time the window took to answer a ping (pings
that overlapped a screenshot, which holds the X server, are left out), the
longest stretch the main thread was seen running, the process's memory and
the load average. The window coordinates are those of the default 1200x700
window on a 1280x800 screen.

  cp -a build/release/bench/data/startup-home /tmp/trial-home
  tools/user_trial/search_trial.py --app build/release/src/app/zelvik --home /tmp/trial-home --out /tmp/trial
"""
import argparse
import json
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def now_ms():
    return time.time() * 1000


def load():
    return float(open("/proc/loadavg").read().split()[0])


class Trial:
    def __init__(self, args):
        self.args = args
        self.env = dict(os.environ, DISPLAY=args.display)
        self.marks = []  # (name, ms, load)
        self.shots = []  # (start ms, end ms)
        self.pid = None
        self.win = None
        self.rng = random.Random(args.seed)

    # -- the X side --------------------------------------------------------
    def xdo(self, *a):
        subprocess.run(["xdotool", *map(str, a)], check=True, env=self.env)

    def at(self, x, y):
        """A point given inside the window, on the screen."""
        return self.wx + x, self.wy + y

    def click(self, x, y):
        sx, sy = self.at(x, y)
        self.xdo("mousemove", sx, sy)
        time.sleep(0.12)
        self.xdo("click", 1)

    def shot(self, name):
        t = now_ms()
        subprocess.run(["import", "-display", self.args.display, "-window", "root",
                        os.path.join(self.args.out, name + ".png")], check=True)
        self.shots.append((t, now_ms()))

    def mark(self, name):
        self.marks.append((name, now_ms(), load()))
        print(f"  {name}", flush=True)

    # -- the main thread ---------------------------------------------------
    def cpu_ms(self):
        with open(f"/proc/{self.pid}/task/{self.pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e6

    def settle(self, quiet_ms=2000, limit_s=600):
        """Waits until the main thread used under 3 % of a core for quiet_ms
        (the probe's pings wake it briefly 20 times a second)."""
        start = time.time()
        samples = []
        while time.time() - start < limit_s:
            samples.append((now_ms(), self.cpu_ms()))
            while samples[-1][0] - samples[0][0] > quiet_ms:
                if samples[-1][1] - samples[0][1] < 0.03 * quiet_ms:
                    return True
                samples.pop(0)
            time.sleep(0.05)
        return False

    def type_human(self, text):
        for ch in text:
            self.xdo("type", "--delay", "0", ch)
            time.sleep(self.rng.uniform(0.15, 0.30))

    # -- the steps ---------------------------------------------------------
    def run(self):
        a = self.args
        os.makedirs(a.out, exist_ok=True)
        probe = os.path.join(a.out, "ui_probe")
        subprocess.run(["cc", "-O2", "-o", probe, os.path.join(HERE, "ui_probe.c"), "-lX11"], check=True)
        xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = watcher = None
        try:
            time.sleep(1.5)
            h = a.home
            env = dict(self.env, HOME=h, XDG_DATA_HOME=h + "/data", XDG_CONFIG_HOME=h + "/config",
                       XDG_CACHE_HOME=h + "/cache", XDG_RUNTIME_DIR=h + "/runtime",
                       QT_QPA_PLATFORM="xcb", TZ=a.tz)
            for name in ("ZELVIK_EXIT_AFTER_FIRST_PAINT", "ZELVIK_REPORT_FIRST_PAINT", "ZELVIK_DEPLOYMENT"):
                env.pop(name, None)
            self.mark("start")
            app = subprocess.Popen([a.app], env=env, stdout=open(os.path.join(a.out, "app.log"), "w"),
                                   stderr=subprocess.STDOUT)
            self.pid = app.pid
            out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.pid)],
                                 env=self.env, capture_output=True, text=True, check=True)
            self.win = out.stdout.split()[0]
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.win], env=self.env,
                                 capture_output=True, text=True, check=True).stdout
            g = dict(line.split("=") for line in geo.split())
            self.wx, self.wy = int(g["X"]), int(g["Y"])
            print(f"window {self.win} at {self.wx},{self.wy} size {g['WIDTH']}x{g['HEIGHT']}")
            watcher = subprocess.Popen([probe, str(self.pid), self.win, os.path.join(a.out, "probe.txt")],
                                       env=self.env)
            self.settle()
            # The change log shown on a build's first start.
            self.xdo("key", "Escape")
            self.settle()
            self.shot("01-home")

            self.mark("open search")
            self.click(828, 28)
            self.settle()
            self.shot("02-search")

            self.mark("books")
            self.click(837, 72)
            time.sleep(1.0)
            c0 = self.cpu_ms()
            time.sleep(3.0)
            self.chooser_cpu = self.cpu_ms() - c0
            self.shot("03-chooser")

            self.mark("select all")
            self.click(662, 231)
            time.sleep(0.8)
            self.shot("04-selected")

            self.mark("confirm")
            self.click(775, 231)
            time.sleep(1.0)
            self.shot("05-first-screen")
            time.sleep(a.count_wait)
            self.settle()
            self.shot("06-all-books")

            if not a.leave_after_books:
                self.search_and_scroll()
            self.leave()
        finally:
            if app:
                app.terminate()
                app.wait()
            if watcher:
                watcher.wait()  # it ends with the app, before its display
            xvfb.terminate()
            xvfb.wait()
        self.report()

    def search_and_scroll(self):
        a = self.args
        self.mark("type coffee")
        self.click(600, 123)
        time.sleep(0.5)
        self.type_human("coffee")
        self.mark("last key")
        time.sleep(1.0)
        self.shot("07-coffee-first")
        time.sleep(a.count_wait / 2)
        self.settle()
        self.shot("08-coffee-all")

        self.mark("scroll")
        sx, sy = self.at(600, 450)
        self.xdo("mousemove", sx, sy)
        for _ in range(60):
            self.xdo("click", 5)
            time.sleep(self.rng.uniform(0.04, 0.10))
        time.sleep(1.0)
        self.shot("09-scrolled")
        bx, by = self.at(1197, 102)
        self.xdo("mousemove", bx, by, "mousedown", 1)
        for y in list(range(102, 700, 40)) + [699]:
            self.xdo("mousemove", bx, self.wy + y)
            time.sleep(0.08)
        self.xdo("mouseup", 1)
        self.settle()
        self.shot("10-end")

    def leave(self):
        self.mark("leave")
        self.click(28, 28)
        time.sleep(8.0)
        self.shot("11-left")
        self.mark("end")

    # -- the figures -------------------------------------------------------
    def report(self):
        rows = [l.split() for l in open(os.path.join(self.args.out, "probe.txt"))]
        pings = [(float(r[1]), float(r[2])) for r in rows if r[0] == "P"]
        busy = [(float(r[1]), float(r[2]), float(r[3])) for r in rows if r[0] == "B"]
        mem = [(float(r[1]), int(r[2]), int(r[3])) for r in rows if r[0] == "M"]
        waits = [(float(r[1]), float(r[2]), r[3]) for r in rows if r[0] == "W"]

        def in_shot(t0, t1):
            return any(t0 < e and t1 > s for s, e in self.shots)

        result = {"chooser_main_thread_cpu_ms_in_3s": round(self.chooser_cpu, 1), "steps": []}
        print(f"\nmain thread CPU while the chooser stood open 3 s: {self.chooser_cpu:.0f} ms")
        print(f"{'step':<14}{'load':>6}{'ping max':>10}{'>100ms':>8}{'busy max':>10}{'its CPU':>9}"
              f"{'RSS max':>9}{'RSS end':>9}{'HWM':>7}  (ms, MiB)")
        for (name, t0, ld), (_, t1, _) in zip(self.marks, self.marks[1:]):
            ps = [d for s, d in pings if t0 <= s < t1 and not in_shot(s, s + d)]
            bs = [(l, c) for s, l, c in busy if t0 <= s < t1]
            ms = [(r, h) for t, r, h in mem if t0 <= t < t1]
            if not ms:
                continue
            step = {
                "step": name, "load": ld,
                "ping_max_ms": max(ps, default=0), "pings_over_100ms": sum(d > 100 for d in ps),
                "busy_max_ms": max(bs, default=(0, 0))[0], "busy_max_cpu_ms": max(bs, default=(0, 0))[1],
                "rss_max_mib": max(r for r, _ in ms) / 1024, "rss_end_mib": ms[-1][0] / 1024,
                "hwm_mib": ms[-1][1] / 1024,
            }
            result["steps"].append(step)
            print(f"{name:<14}{ld:>6.1f}{step['ping_max_ms']:>10.0f}{step['pings_over_100ms']:>8}"
                  f"{step['busy_max_ms']:>10.0f}{step['busy_max_cpu_ms']:>9.0f}{step['rss_max_mib']:>9.0f}"
                  f"{step['rss_end_mib']:>9.0f}{step['hwm_mib']:>7.0f}")
        longest_wait = max(waits, key=lambda w: w[1], default=None)
        if longest_wait:
            print(f"longest sleep outside the event loop: {longest_wait[1]:.0f} ms in {longest_wait[2]}")
        print("pings answered after more than 100 ms, with what the main thread did meanwhile:")
        starts = {t: n for n, t, _ in self.marks}
        for s, d in pings:
            if d <= 100:
                continue
            step = max((t for t in starts if t <= s), default=None)
            where = f"{starts[step]} +{s - step:.0f} ms" if step else "before the start"
            ran = sum(c for b, l, c in busy if b < s + d and b + l > s)
            slept = [w for b, l, w in waits if b < s + d and b + l > s]
            print(f"  {d:6.0f} ms at {where}: main thread ran {ran:.0f} ms"
                  f"{', slept in ' + ' '.join(slept) if slept else ''}{', screenshot' if in_shot(s, s + d) else ''}")
        with open(os.path.join(self.args.out, "figures.json"), "w") as f:
            json.dump({"marks": self.marks, "shots": self.shots, **result}, f, indent=1)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--app", required=True)
    p.add_argument("--home", required=True, help="a copy of the startup benchmark's home folder")
    p.add_argument("--out", required=True)
    p.add_argument("--display", default=":57")
    p.add_argument("--tz", default="Asia/Shanghai", help="the zone the book's totals were kept for")
    p.add_argument("--count-wait", type=float, default=40.0,
                   help="seconds to wait for the whole list to be counted")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--leave-after-books", action="store_true",
                   help="go back once every bill is listed, without typing")
    Trial(p.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
