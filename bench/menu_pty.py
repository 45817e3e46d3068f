#!/usr/bin/env python3
"""Side by side on a pseudo-terminal of 80x25: Debian's `dialog --menu` with 8 items and
`qntmenu` on a suite made by `qntsetup`.

For each program and run it measures
  - start to first full screen: from the start of the program to the last byte of its first
    screen (the output has then been quiet for 50 ms; the quiet time is not counted),
  - bytes sent per Down (the highlight moves one item) and the time to the last byte,
  - resident memory (VmRSS) after the first screen and its peak (VmHWM) at the end,
  - time from Esc to the end of the program.
The two programs run in turn, pair by pair (dialog then qntmenu, then qntmenu then dialog,
...), so that a machine whose speed drifts weighs on both alike. For each figure it prints
the median of each program and the median of the pair-by-pair ratios qntmenu / dialog with
their smallest and largest (bench/bench_rows.py). Not part of ./test.

    bench/menu_pty.py [BUILD_DIR] [RUNS]      (default: build, 5)

Needs `dialog` (apt-get install dialog).
"""
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

from bench_rows import row

QUIET = 0.05  # seconds without output that end a screen update
ITEMS = ["Winning Numbers", "Reports, Hot/Cold", "Tickets and Wheeling", "QUINTRA DazizEdez",
         "Bet Slip Printing", "Miscellaneous", "Last Report", "Quit to DOS"]


def env_for_terminal():
    env = dict(os.environ)
    env.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "ESCDELAY": "25"})
    for name in ("LC_ALL", "LC_CTYPE", "NO_COLOR", "LINES", "COLUMNS"):
        env.pop(name, None)
    return env


class Pty:
    def __init__(self, argv, cwd):
        self.t0 = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                os.execve(argv[0], argv, env_for_terminal())
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.out = b""
        self.closed = False

    def burst(self, timeout=5.0):
        """Reads until QUIET seconds pass without output; returns (bytes, time of last byte)."""
        got = b""
        last = time.monotonic()
        deadline = last + timeout
        while not self.closed and time.monotonic() < deadline:
            r, _, _ = select.select([self.fd], [], [], QUIET if got else timeout)
            if not r:
                if got:
                    break
                continue
            try:
                d = os.read(self.fd, 65536)
            except OSError:
                d = b""
            if not d:
                self.closed = True
                break
            got += d
            last = time.monotonic()
        self.out += got
        return got, last

    def send(self, data):
        os.write(self.fd, data)

    def down_key(self):
        # Application cursor mode (DECCKM) when the program switched it on.
        on, off = self.out.rfind(b"\x1b[?1h"), self.out.rfind(b"\x1b[?1l")
        return b"\x1bOB" if on > off else b"\x1b[B"

    def memory(self):
        fields = {}
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    k, _, v = line.partition(":")
                    fields[k] = v.strip()
        except OSError:
            pass
        kb = lambda k: int(fields.get(k, "0 kB").split()[0])
        return kb("VmRSS"), kb("VmHWM")

    def finish(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while not self.closed and time.monotonic() < deadline:
            self.burst(timeout=deadline - time.monotonic())
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return status


def run_once(argv, cwd, ready_marker):
    p = Pty(argv, cwd)
    last = p.t0
    while ready_marker not in p.out and not p.closed:
        got, t = p.burst()
        if not got:
            break
        last = t
    start_ms = (last - p.t0) * 1000
    first_bytes = len(p.out)
    rss, _ = p.memory()
    downs = []
    for _ in range(len(ITEMS) - 1):
        t_send = time.monotonic()
        p.send(p.down_key())
        got, t = p.burst()
        downs.append((len(got), (t - t_send) * 1000))
    _, peak = p.memory()
    t_esc = time.monotonic()
    p.send(b"\x1b")
    status = p.finish()
    end_ms = (time.monotonic() - t_esc) * 1000
    return {
        "start_ms": start_ms,
        "first_screen_bytes": first_bytes,
        "down_bytes": statistics.mean(d[0] for d in downs),
        "down_bytes_max": max(d[0] for d in downs),
        "down_ms": statistics.median(d[1] for d in downs),
        "rss_kb": rss,
        "peak_kb": peak,
        "esc_ms": end_ms,
        "status": status,
    }


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    qntmenu = os.path.join(build, "programs", "qntmenu")
    qntsetup = os.path.join(build, "tools", "qntsetup")
    dialog = shutil.which("dialog")
    if not dialog:
        sys.exit("dialog is not installed (apt-get install dialog)")
    for p in (qntmenu, qntsetup):
        if not os.access(p, os.X_OK):
            sys.exit(f"{p} is not built")

    suite = tempfile.mkdtemp(prefix="qnt_bench_")
    try:
        subprocess.run([qntsetup, suite], check=True, stdout=subprocess.DEVNULL)
        dialog_argv = [dialog, "--menu", "Main Menu", "16", "40", "8"]
        for i, item in enumerate(ITEMS, 1):
            dialog_argv += [str(i), item]
        programs = [
            ("dialog --menu", dialog_argv, b"Cancel"),
            ("qntmenu", [qntmenu], b"Enter Winning Numbers"),
        ]
        results = {name: [] for name, _, _ in programs}
        for i in range(n):
            for name, argv, marker in (programs if i % 2 == 0 else programs[::-1]):
                results[name].append(run_once(argv, suite, marker))
    finally:
        shutil.rmtree(suite, ignore_errors=True)

    rows = [  # label, key, unit, format, a row of compare.sh's table
        ("start to first full screen", "start_ms", "ms", "{:.1f}", True),
        ("bytes of the first screen", "first_screen_bytes", "bytes", "{:.0f}", False),
        ("bytes per Down (mean of 7)", "down_bytes", "bytes", "{:.0f}", False),
        ("bytes per Down (largest)", "down_bytes_max", "bytes", "{:.0f}", False),
        ("time per Down to last byte", "down_ms", "ms", "{:.2f}", True),
        ("resident memory after start", "rss_kb", "kB", "{:.0f}", False),
        ("peak resident memory", "peak_kb", "kB", "{:.0f}", True),
        ("Esc to exit", "esc_ms", "ms", "{:.1f}", False),
    ]
    print(f"{n} pairs of runs, 80x25, TERM=xterm-256color, LANG=C.UTF-8, ESCDELAY=25")
    for label, key, unit, fmt, in_table in rows:
        row("menu: " + label, "qntmenu", [r[key] for r in results["qntmenu"]],
            "dialog --menu", [r[key] for r in results["dialog --menu"]], unit, fmt, in_table)
    bad = [r["status"] for r in results["qntmenu"] if r["status"] != 0]
    if bad:
        print(f"qntmenu: unexpected exit statuses {bad}")


if __name__ == "__main__":
    main()
