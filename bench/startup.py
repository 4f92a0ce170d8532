#!/usr/bin/env python3
"""Start-up cost of the program against a bare window with the same controls.

Starts one virtual X display (Xvfb), then runs the program and the baseline
(bench/baseline_window.cpp, a bare Qt window) in turns, several times each,
and measures for every run:

  map   the time from starting the process to the X server mapping the first
        top-level window with an area (wider and higher than one pixel): the
        window the user sees, not a hidden helper window that a toolkit may
        map before it (under Wine the Windows program's application window,
        which owns the taskbar button, is mapped as a 1x1 window first).
        It is what a client watching the root window sees (CreateNotify,
        ConfigureNotify and MapNotify; both programs are observed the same
        way from outside, by the same rule);
  peak  the peak resident memory (VmHWM of /proc/PID/status), read once the
        window has been up for a moment, before the process is ended.

It prints the medians side by side and the ratio of the program to the
baseline. A benchmark to run by hand, not a test:

  make build-gcc
  python3 bench/startup.py                 # 15 runs of each, after a warm-up
  python3 bench/startup.py --runs 30 --program build/gcc/ui/manevr \\
      --baseline build/gcc/bench/manevr_baseline_window

With --windows it measures the Windows program of build/windows against a
bare Win32 window with the same controls, font and manifest
(bench/baseline_window_win32.cpp), both under Wine (through
cmake/wine_run.sh, in a Wine prefix of its own in build/windows/bench, whose
server runs throughout), and prints the sizes of both files too:

  make build-windows
  python3 bench/startup.py --windows --runs 30

Needs Xvfb (xvfb), xev (x11-utils) and xprop (x11-utils).
"""

import argparse
import os
import queue
import re
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAP_LINE = re.compile(r"window (0x[0-9a-f]+), override (YES|NO)")
# CreateNotify and ConfigureNotify: the window, its place, then its size.
SIZE_TEXT = re.compile(r"window (0x[0-9a-f]+),\s*\(-?\d+,-?\d+\), width (\d+), height (\d+)")


def start_display():
    """A private Xvfb on a free display number; returns (process, ":N")."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        server.kill()
        sys.exit("startup.py: Xvfb did not start")
    return server, ":" + number


class MapWatcher:
    """Reports every top-level window with an area that the X server maps, with the time."""

    def __init__(self, display):
        env = dict(os.environ, DISPLAY=display)
        # Line-buffered, so that each event reaches us as it happens.
        self.xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                    env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.maps = queue.Queue()
        self.sizes = {}  # window -> (width, height), as last created or configured
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.3)  # let xev select its events before the first run

    def _read(self):
        # xev writes a blank line before each event, whose text runs over
        # two or three lines; an event is taken once its text holds what is
        # needed of it. A map is timed at its event's first line.
        kind, text, started = None, "", None
        for line in self.xev.stdout:
            if line.strip() == "":
                kind = None
                continue
            if kind is None:
                kind, text, started = line.split(" ", 1)[0], line, time.monotonic()
            else:
                text += line
            if kind in ("CreateNotify", "ConfigureNotify"):
                match = SIZE_TEXT.search(text)
                if match:
                    self.sizes[match.group(1)] = (int(match.group(2)), int(match.group(3)))
                    kind = ""
            elif kind == "MapNotify":
                match = MAP_LINE.search(text)
                if match:
                    width, height = self.sizes.get(match.group(1), (0, 0))
                    if match.group(2) == "NO" and width > 1 and height > 1:
                        self.maps.put((started, match.group(1)))
                    kind = ""

    def drain(self):
        while not self.maps.empty():
            self.maps.get_nowait()

    def close(self):
        self.xev.terminate()
        self.xev.wait()


def window_pid(display, window):
    out = subprocess.run(["xprop", "-display", display, "-id", window, "_NET_WM_PID"],
                         capture_output=True, text=True).stdout
    match = re.search(r"= (\d+)", out)
    return int(match.group(1)) if match else None


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def run_once(path, display, watcher, settle, launcher=()):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    watcher.drain()
    started = time.monotonic()
    # The launcher execs the program, which keeps its process id.
    process = subprocess.Popen([*launcher, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            mapped, window = watcher.maps.get(timeout=60)
            if window_pid(display, window) == process.pid:
                break
        time.sleep(settle)  # first paint and whatever follows the mapping
        peak = peak_kib(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return (mapped - started) * 1000.0, peak / 1024.0


def wine_launcher(build):
    """cmake/wine_run.sh with the build's Wine and a prefix of the benchmark's own."""
    cache = {}
    with open(os.path.join(build, "CMakeCache.txt")) as entries:
        for line in entries:
            match = re.match(r"(MANEVR_WINE|MANEVR_WINESERVER):[A-Z]+=(.*)", line.strip())
            if match:
                cache[match.group(1)] = match.group(2)
    prefix = os.path.join(build, "bench", "wineprefix")
    return [os.path.join(ROOT, "cmake", "wine_run.sh"), cache["MANEVR_WINE"], cache["MANEVR_WINESERVER"], prefix]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15, help="measured runs of each program")
    parser.add_argument("--windows", action="store_true", help="the Windows program and a bare Win32 window, under Wine")
    parser.add_argument("--program")
    parser.add_argument("--baseline")
    parser.add_argument("--settle", type=float, default=0.5, help="seconds between mapping and reading memory")
    args = parser.parse_args()
    build = os.path.join(ROOT, "build/windows" if args.windows else "build/gcc")
    if args.windows:
        args.program = args.program or os.path.join(build, "ui/win32/manevr.exe")
        args.baseline = args.baseline or os.path.join(build, "bench/manevr_baseline_window.exe")
    else:
        args.program = args.program or os.path.join(build, "ui/manevr")
        args.baseline = args.baseline or os.path.join(build, "bench/manevr_baseline_window")
    for path in (args.program, args.baseline):
        if not os.access(path, os.X_OK):
            sys.exit(f"startup.py: {path} is not built (make build-{os.path.basename(build)})")
    for tool, package in (("Xvfb", "xvfb"), ("xev", "x11-utils"), ("xprop", "x11-utils"), ("stdbuf", "coreutils")):
        if shutil.which(tool) is None:
            sys.exit(f"startup.py: {tool} is missing (Debian package {package})")

    server, display = start_display()
    launcher = []
    if args.windows:
        launcher = wine_launcher(build)
        if not os.path.exists(os.path.join(launcher[3], "system.reg")):
            subprocess.run([*launcher, "--create-prefix"], check=True)
        subprocess.run([*launcher, "--start-server"], check=True, env=dict(os.environ, DISPLAY=display))
    watcher = MapWatcher(display)
    programs = {"baseline": args.baseline, "manevr": args.program}
    results = {name: [] for name in programs}
    try:
        for name, path in programs.items():  # warm-up: page cache, font cache
            run_once(path, display, watcher, args.settle, launcher)
        for _ in range(args.runs):
            for name, path in programs.items():  # in turns, so drift hits both
                results[name].append(run_once(path, display, watcher, args.settle, launcher))
    finally:
        if launcher:
            subprocess.run([*launcher, "--stop-server"])
        watcher.close()
        server.terminate()
        server.wait()

    def medians(name):
        maps = [m for m, _ in results[name]]
        peaks = [p for _, p in results[name]]
        return statistics.median(maps), min(maps), max(maps), statistics.median(peaks)

    print(f"{args.runs} runs each, Xvfb {display}, median (min-max)")
    print(f"{'':10}{'to mapped window':>26}{'peak resident':>18}")
    rows = {name: medians(name) for name in programs}
    for name, (m, lo, hi, peak) in rows.items():
        print(f"{name:10}{m:10.1f} ms ({lo:.1f}-{hi:.1f}){peak:14.1f} MiB")
    base, prog = rows["baseline"], rows["manevr"]
    print(f"{'ratio':10}{prog[0] / base[0]:10.3f}{'':16}{prog[3] / base[3]:10.3f}")
    if args.windows:
        for name, path in programs.items():
            print(f"{name:10}{os.path.getsize(path):10d} bytes  {path}")


if __name__ == "__main__":
    main()
