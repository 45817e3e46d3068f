#!/usr/bin/env python3
"""The report viewer of qntmenu beside less, in a pseudo-terminal, on one large report.

Usage: report_viewer_vs_less.py BUILD_DIR [REPORT] [--runs N]

BUILD_DIR holds programs/qntmenu and tools/qntsetup. REPORT defaults to the report the
report_viewer_bench program makes (/tmp/qnt-bench-report/QUINTRA.REP, about 216 MB, 2.6
million lines, each line's number at both of its ends); it is made here when missing.

For each run, in an 80x25 pseudo-terminal (TERM=xterm-256color):
  qntmenu  first screen: from the key of "Screen Copy" (the "Last Report" box is open) to
           the report's line 24 on the screen;
           End: from the End key to the last line and the top line's number (2599977) in
           the status line.
  less     first screen: from the start of `less -S -N` to line 24;
           End: from "G" to the last line with its line number (less -N counts the lines);
           also `less -S` (no line numbers), whose G only reads the end of the file.
Peak memory (VmHWM) of each program is read after End. Medians of the runs are printed.
"""
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

LINES = 2600000


def report_line(i):
    words = ["hot", "cold", "skip", "wait", "drawn", "pair", "lotto"]
    head = "%07d " % i
    line = head
    w = 0
    while len(line) < 72:
        line += words[(i + w) % 7] + " "
        w += 1
    line = (line + " " * 73)[:73] + head[:-1] + "|"
    return line + "\r\n"


def make_report(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path) and os.path.getsize(path) == LINES * 83:
        return
    with open(path, "w", newline="") as f:
        chunk = []
        for i in range(1, LINES + 1):
            chunk.append(report_line(i))
            if len(chunk) == 100000:
                f.write("".join(chunk))
                chunk = []
        f.write("".join(chunk))


class Pty:
    """A program in a pseudo-terminal; its output is searched as raw bytes."""

    def __init__(self, argv, cwd, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.out = b""

    def send(self, data):
        os.write(self.fd, data)

    def wait_for(self, markers, timeout=30.0, start=0):
        """Reads until every marker shows in the output after `start`; the time it took."""
        t0 = time.perf_counter()
        while True:
            if all(self.out.find(m, start) >= 0 for m in markers):
                return time.perf_counter() - t0
            left = timeout - (time.perf_counter() - t0)
            if left <= 0:
                raise TimeoutError("no %r in output" % (markers,))
            r, _, _ = select.select([self.fd], [], [], left)
            if r:
                try:
                    data = os.read(self.fd, 1 << 16)
                except OSError:
                    data = b""
                if not data:
                    raise EOFError("program ended before %r" % (markers,))
                self.out += data

    def drain(self, quiet=0.1):
        while True:
            r, _, _ = select.select([self.fd], [], [], quiet)
            if not r:
                return
            try:
                data = os.read(self.fd, 1 << 16)
            except OSError:
                return
            if not data:
                return
            self.out += data

    def peak_kb(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def env():
    e = dict(os.environ)
    e.update(TERM="xterm-256color", LANG="C.UTF-8", ESCDELAY="25", LESS="", LESSOPEN="")
    return e


def run_qntmenu(build, suite):
    p = Pty([os.path.join(build, "programs", "qntmenu")], suite, env())
    try:
        p.wait_for([b"Main Menu"])
        p.drain()
        p.send(b"L")  # the "Last Report" box
        p.drain()
        mark = len(p.out)
        p.send(b"S")  # Screen Copy
        first = p.wait_for([b"0000024"], start=mark)
        p.drain()
        mark = len(p.out)
        p.send(b"\x1bOF")  # End, as xterm sends it in keypad mode
        end = p.wait_for([b"2600000", b"2599977"], start=mark)
        peak = p.peak_kb()
        return first, end, peak
    finally:
        p.close()


def run_less(suite, numbers):
    # -S: long lines are cut, one line a row, as the viewer shows them.
    argv = ["less", "-S", "-N", "QUINTRA.REP"] if numbers else ["less", "-S", "QUINTRA.REP"]
    t0 = time.perf_counter()
    p = Pty(argv, suite, env())
    try:
        p.wait_for([b"0000024"])
        first = time.perf_counter() - t0
        p.drain()
        mark = len(p.out)
        p.send(b"G")
        markers = [b"2600000"]
        end = p.wait_for(markers, start=mark)
        peak = p.peak_kb()
        return first, end, peak
    finally:
        p.close()


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    runs = 5
    if "--runs" in sys.argv:
        runs = int(sys.argv[sys.argv.index("--runs") + 1])
        args = [a for a in args if a != str(runs)]
    if not args:
        print(__doc__)
        return 2
    build = os.path.abspath(args[0])
    report = args[1] if len(args) > 1 else "/tmp/qnt-bench-report/QUINTRA.REP"
    make_report(report)
    suite = tempfile.mkdtemp(prefix="qnt-bench-suite-")
    try:
        subprocess.run([os.path.join(build, "tools", "qntsetup"), suite], check=True,
                       stdout=subprocess.DEVNULL)
        os.remove(os.path.join(suite, "QUINTRA.REP"))
        os.symlink(os.path.abspath(report), os.path.join(suite, "QUINTRA.REP"))
        size = os.path.getsize(report)
        results = {"qntmenu": [], "less -N": [], "less": []}
        for _ in range(runs):  # interleaved, so that both see the same machine
            results["qntmenu"].append(run_qntmenu(build, suite))
            results["less -N"].append(run_less(suite, True))
            results["less"].append(run_less(suite, False))
        print("report: %s, %.1f MB, %d lines; %d runs, medians" %
              (report, size / 1e6, LINES, runs))
        print("%-8s %14s %12s %12s" % ("program", "first screen", "End", "peak memory"))
        med = {}
        for name, rs in results.items():
            first = statistics.median(r[0] for r in rs) * 1000
            end = statistics.median(r[1] for r in rs) * 1000
            peak = max(r[2] for r in rs) / 1024
            med[name] = (first, end)
            print("%-8s %11.1f ms %9.1f ms %9.1f MB" % (name, first, end, peak))
        q, l = med["qntmenu"], med["less -N"]
        print("qntmenu / less -N: first screen %.2fx, End %.2fx" % (q[0] / l[0], q[1] / l[1]))
    finally:
        shutil.rmtree(suite, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
