#!/usr/bin/env python3
"""The report viewer of qntmenu beside less, in a pseudo-terminal, on one large report.

Usage: report_viewer_vs_less.py BUILD_DIR [REPORT] [--runs N]

BUILD_DIR holds programs/qntmenu and tools/qntsetup. REPORT defaults to the report the
report_viewer_bench program makes ($TMPDIR/qnt-bench-report/QUINTRA.REP, /tmp without
TMPDIR: about 216 MB, 2.6 million lines, each line's number at both of its ends); it is
made here when missing.

Both programs are measured the same way, in an 80x25 pseudo-terminal
(TERM=xterm-256color), in turn, pair by pair (bench/bench_rows.py prints the medians and
the median of the pair-by-pair ratios qntmenu / less with their spread):
  first screen  from the start of the process to the report's line 24 on the screen:
                qntmenu is started and "L" (Last Report) and "S" (Screen Copy) are typed as
                soon as the main menu and then the box show; less -S is started on the
                report. Also, without a peer, the viewer alone: from "S" to line 24.
  End           from the End key to the last line with the top line's number: the viewer
                counts the lines, and so does less -N (G); plain less -S, whose G only
                reads the end of the file, is shown beside it.
  search        a text near the end (line 2 599 990, typed in upper case: the report has it
                in lower case) and a text that is nowhere, from the first screen: F7 in
                the viewer, "/" in less -S -I (case-blind); from Enter to the match on the
                screen, or to the bell (viewer) or "Pattern not found" (less).
Peak memory (VmHWM) of each program is read after End.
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

from bench_rows import row

LINES = 2600000


WORDS = ["hot", "cold", "skip", "wait", "drawn", "pair", "lotto"]


def report_line(i):
    words = WORDS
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


FOUND_LINE = 2599990
FOUND_TEXT = ("%07d %s" % (FOUND_LINE, WORDS[FOUND_LINE % 7])).upper().encode()
MISSING_TEXT = b"JACKPOT 7777777"
F7 = b"\x1b[18~"  # the viewer's search key, as xterm sends it


def start_qntmenu(build, suite):
    """qntmenu up to the viewer's first screen: (process, seconds from start, from "S")."""
    t0 = time.perf_counter()
    p = Pty([os.path.join(build, "programs", "qntmenu")], suite, env())
    try:
        p.wait_for([b"Main Menu"])
        mark = len(p.out)
        p.send(b"L")  # the "Last Report" box
        p.wait_for([b"Have a look at the last report"], start=mark)
        mark = len(p.out)
        t_key = time.perf_counter()
        p.send(b"S")  # Screen Copy
        p.wait_for([b"0000024"], start=mark)
        t_end = time.perf_counter()
        return p, t_end - t0, t_end - t_key
    except BaseException:
        p.close()
        raise


def start_less(argv, suite):
    """less up to its first screen: (process, seconds from start)."""
    t0 = time.perf_counter()
    p = Pty(argv, suite, env())
    try:
        p.wait_for([b"0000024"])
        return p, time.perf_counter() - t0
    except BaseException:
        p.close()
        raise


def timed(p, keys, enter, markers):
    """Types `keys`, then `enter`; seconds from `enter` to every marker on the screen."""
    p.drain(0.05)
    p.send(keys)
    p.drain(0.05)
    mark = len(p.out)
    p.send(enter)
    return p.wait_for(markers, timeout=120.0, start=mark)


def qntmenu_runs(build, suite):
    p, first, from_key = start_qntmenu(build, suite)
    try:
        end = timed(p, b"", b"\x1bOF", [b"2600000", b"2599977"])  # End, as xterm sends it
        peak = p.peak_kb()
    finally:
        p.close()
    p, _, _ = start_qntmenu(build, suite)
    try:
        missing = timed(p, F7 + MISSING_TEXT, b"\r", [b"\x07"])  # the bell
        found = timed(p, F7 + FOUND_TEXT, b"\r", [b"%d" % FOUND_LINE])
    finally:
        p.close()
    return {"first": first, "from_key": from_key, "end": end, "found": found,
            "missing": missing, "peak": peak}


def less_runs(suite):
    p, first = start_less(["less", "-S", "-N", "QUINTRA.REP"], suite)
    try:
        end = timed(p, b"", b"G", [b"2600000"])
        peak = p.peak_kb()
    finally:
        p.close()
    p, _ = start_less(["less", "-S", "QUINTRA.REP"], suite)
    try:
        end_plain = timed(p, b"", b"G", [b"2600000"])
    finally:
        p.close()
    p, _ = start_less(["less", "-S", "-I", "QUINTRA.REP"], suite)
    try:
        missing = timed(p, b"/" + MISSING_TEXT, b"\r", [b"Pattern not found"])
        p.send(b"\r")  # leave the message
        found = timed(p, b"/" + FOUND_TEXT, b"\r", [b"%d" % FOUND_LINE])
    finally:
        p.close()
    return {"first": first, "end": end, "end_plain": end_plain, "found": found,
            "missing": missing, "peak": peak}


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
    report = args[1] if len(args) > 1 else os.path.join(tempfile.gettempdir(),
                                                       "qnt-bench-report", "QUINTRA.REP")
    make_report(report)
    suite = tempfile.mkdtemp(prefix="qnt-bench-suite-")
    try:
        subprocess.run([os.path.join(build, "tools", "qntsetup"), suite], check=True,
                       stdout=subprocess.DEVNULL)
        os.remove(os.path.join(suite, "QUINTRA.REP"))
        os.symlink(os.path.abspath(report), os.path.join(suite, "QUINTRA.REP"))
        size = os.path.getsize(report)
        q, l = [], []
        for i in range(runs):  # in turn, so that both see the same machine
            if i % 2 == 0:
                q.append(qntmenu_runs(build, suite))
                l.append(less_runs(suite))
            else:
                l.append(less_runs(suite))
                q.append(qntmenu_runs(build, suite))
        print("report: %s, %.1f MB, %d lines; %d pairs of runs" % (report, size / 1e6, LINES, runs))
        ms = lambda rs, k: [r[k] * 1000 for r in rs]
        row("report: first screen from process start", "qntmenu", ms(q, "first"), "less -S",
            ms(l, "first"), "ms")
        print("report: the viewer alone, from its key to the first screen: %.1f ms (median)"
              % statistics.median(ms(q, "from_key")))
        row("report: End, lines counted", "qntmenu", ms(q, "end"), "less -N", ms(l, "end"), "ms")
        row("report: End", "qntmenu", ms(q, "end"), "less -S", ms(l, "end_plain"), "ms",
            to_table=False)
        row("report: search, found near the end", "qntmenu", ms(q, "found"), "less -I",
            ms(l, "found"), "ms")
        row("report: search, not found", "qntmenu", ms(q, "missing"), "less -I",
            ms(l, "missing"), "ms")
        row("report: peak memory after End", "qntmenu", [r["peak"] / 1024 for r in q], "less -N",
            [r["peak"] / 1024 for r in l], "MB")
    finally:
        shutil.rmtree(suite, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
