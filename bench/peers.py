#!/usr/bin/env python3
"""zqhost against its peers on the same work, measured in one run.

Each row of ROWS names a program, a peer and the peer's command for it;
PROGRAMS gives zqhost's arguments for each program, and STARTUP each runner's
command for an empty program. For every row zqhost and the peer run in
turn, REPEATS times each, alternating, and the cpu time (user + system) of
each child comes from wait4. A runner's time is its fastest run less its
fastest empty run, so that start-up (Emacs's is tens of milliseconds) is
not counted as work; the ratio is zqhost's time over the peer's, below 1
where zqhost is faster.

The group functions run on one drawing of GROUP_LINES lines in groups of
five, made once with ezdxf and kept in the temporary folder. zqhost's
start-up there is the drawing's opening (an empty script on it); ezdxf
times its own work with process_time after reading the file, as its read
alone takes seconds and varies by more than the work. The scaling rows
run a script that makes lines in groups by entmake and the module, at
10,000, 100,000 and 1,000,000 lines, and then (zq_explodegroupall (ssget
"X")), which times itself in the same session with MILLISECS (the
release is a tenth of the build, less than the build's noise on a busy
machine): the release's time per line as N grows x10, and the peak memory
per line over an empty session. The DXF rows come
from dxf_bench beside zqhost, whose ratios are measured in one run
against the limits of the same work (bench/dxf_bench.cpp).

    bench/peers.py ZQHOST   (make bench-peers)
"""
import json
import os
import platform
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPEATS = 5
GROUP_LINES = 100000
GROUP_DRAWING = os.path.join(tempfile.gettempdir(), "zq_peers_groups_%d.dxf" % GROUP_LINES)


def program(name):
    return os.path.join(HERE, "peers", name)


CLISP = ["clisp", "-q", "-norc"]
EMACS = ["emacs", "--batch", "-Q", "-l"]
GUILE = ["guile", "--no-auto-compile", "-q"]  # the evaluator, not the compiler
EZDXF = ["/usr/bin/python3", program("groups.py"), GROUP_DRAWING]
ON_GROUPS = ["--open", GROUP_DRAWING]

# zqhost's arguments for each program.
PROGRAMS = {
    "5 x fib(25)": [program("fib.lsp")],
    "build and reverse 100,000": [program("reverse.lsp")],
    "100,000 assoc in 1,000": [program("assoc.lsp")],
    "mapcar of a lambda over 100,000": [program("mapcar.lsp")],
    "5 x zq_getGroupEnts of each of 20,000 groups": ON_GROUPS + [program("getgroupents.lsp")],
    "5 x zq_grpenamlistfrom over 100,000 entities": ON_GROUPS + [program("grpenamlistfrom.lsp")],
}

# Each runner's command for an empty program; zqhost's are its arguments.
STARTUP = {
    "zqhost": [program("empty.lsp")],
    "zqhost on the groups": ON_GROUPS + [program("empty.lsp")],
    "CLISP": CLISP + [program("empty.lisp")],
    "Emacs Lisp": EMACS + [program("empty.el")],
    "Guile's evaluator": GUILE + [program("empty.scm")],
}

# ezdxf times its own work: it has no start-up to take off.
SELF_TIMED = {"ezdxf"}

# (program, peer, the peer's command for it)
ROWS = [
    ("5 x fib(25)", "CLISP", CLISP + [program("fib.lisp")]),
    ("5 x fib(25)", "Emacs Lisp", EMACS + [program("fib.el")]),
    ("5 x fib(25)", "Guile's evaluator", GUILE + [program("fib.scm")]),
    ("build and reverse 100,000", "CLISP", CLISP + [program("reverse.lisp")]),
    ("build and reverse 100,000", "Emacs Lisp", EMACS + [program("reverse.el")]),
    ("100,000 assoc in 1,000", "CLISP", CLISP + [program("assoc.lisp")]),
    ("100,000 assoc in 1,000", "Guile's evaluator", GUILE + [program("assoc.scm")]),
    ("mapcar of a lambda over 100,000", "CLISP", CLISP + [program("mapcar.lisp")]),
    ("mapcar of a lambda over 100,000", "Emacs Lisp", EMACS + [program("mapcar.el")]),
    ("5 x zq_getGroupEnts of each of 20,000 groups", "ezdxf", EZDXF + ["get"]),
    ("5 x zq_grpenamlistfrom over 100,000 entities", "ezdxf", EZDXF + ["list"]),
]

# The rows dxf_bench measures: (work, limit, its benchmark, its counter).
DXF_ROWS = [
    ("DXF open, 66 MB", "split into code/value pairs", "Load", "x_split"),
    ("DXF open: memory / file", "the file", "Load", "mem_x"),
    ("DXF unchanged save (fsync)", "split and re-emit (fsync)", "SaveUnchanged", "x_reemit"),
    ("DXF regrouped save (fsync)", "split and re-emit (fsync)", "SaveRegrouped", "x_reemit"),
]


def cpu_seconds(command):
    """The child's user + system time, or the time it prints itself on its
    last line as "cpu SECONDS"; exits the run when the command fails."""
    with tempfile.TemporaryFile() as shown:
        child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=shown, stderr=subprocess.PIPE)
        errors = child.stderr.read().decode(errors="replace")
        _, status, usage = os.wait4(child.pid, 0)
        child.stderr.close()
        shown.seek(0)
        words = shown.read().decode(errors="replace").split()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("bench-peers: %s failed:\n%s" % (" ".join(command), errors))
    if len(words) >= 2 and words[-2] == "cpu":
        return float(words[-1])
    return usage.ru_utime + usage.ru_stime


def fastest_pair(first, second, repeats=REPEATS):
    """The fastest cpu time of each command, the two run in turn."""
    a, b = [], []
    for _ in range(repeats):
        a.append(cpu_seconds(first))
        b.append(cpu_seconds(second))
    return min(a), min(b)


def machine():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, %s" % (model, os.cpu_count() or 0, platform.platform())


def building_script(lines):
    """A script that makes the lines in groups of five, each also in a group of ten."""
    path = os.path.join(tempfile.gettempdir(), "zq_peers_build_%d.lsp" % lines)
    with open(path, "w") as script:
        script.write("(setq i 0)\n(while (< i %d)\n"
                     "  (if (= (rem i 10) 0) (setq shared (zq_makeunnamedgrp)))\n"
                     "  (if (= (rem i 5) 0) (setq own (zq_makeunnamedgrp)))\n"
                     "  (entmake (list '(0 . \"LINE\") (list 10 (* 1.0 i) 0.0 0.0) (list 11 (* 1.0 i) 1.0 0.0)))\n"
                     "  (setq line (entlast))\n  (zq_regentitytogrp line own)\n"
                     "  (zq_regentitytogrp line shared)\n  (setq i (1+ i)))\n" % lines)
    return path


def peak_bytes(command):
    """The child's peak resident size."""
    with open(os.devnull, "wb") as sink:
        child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=sink)
        _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss * 1024.0


def scaling_rows(zqhost):
    """zq_explodegroupall's time per line as N grows, and the memory a line takes."""
    release = program("explodegroupall.lsp")
    empty = peak_bytes(zqhost + [program("empty.lsp")])
    per_line = []
    for lines in (10000, 100000, 1000000):
        build = building_script(lines)
        # A million lines take seconds a run: twice is enough.
        released = min(cpu_seconds(zqhost + [build, release]) for _ in range(2 if lines >= 1000000 else REPEATS))
        per_line.append(released / lines)
        if len(per_line) > 1:
            print("| zq_explodegroupall per line, %d to %d lines | linear | %.2f us | %.2f us | %.2f |" %
                  (lines // 10, lines, per_line[-2] * 1e6, per_line[-1] * 1e6, per_line[-1] / per_line[-2]))
        sys.stdout.flush()
    memory = (peak_bytes(zqhost + [build]) - empty) / lines
    print("| zqhost's memory per line at %d lines made by script | 400 bytes | | | %.0f bytes |" % (lines, memory))


def dxf_rows(zqhost):
    """dxf_bench's ratios, one run of it beside zqhost."""
    bench = os.path.join(os.path.dirname(zqhost), "dxf_bench")
    filter = "|".join(sorted(set(row[2] for row in DXF_ROWS)))
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_filter=^(%s)/" % filter],
                         capture_output=True, check=True)
    text = run.stdout.decode()
    counters = {b["name"].split("/")[0]: b for b in json.loads(text[text.index("{"):])["benchmarks"]}
    for work, limit, name, counter in DXF_ROWS:
        print("| %s | %s | | | %.2f |" % (work, limit, counters[name][counter]))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench/peers.py ZQHOST")
    zqhost = [os.path.abspath(sys.argv[1])]
    if not os.path.exists(GROUP_DRAWING):
        print("making %s with ezdxf, once" % GROUP_DRAWING)
        subprocess.run(EZDXF + ["make"], check=True)
    startup = {}
    for runner, command in STARTUP.items():
        command = zqhost + command if runner.startswith("zqhost") else command
        startup[runner] = min(cpu_seconds(command) for _ in range(REPEATS))
    print("machine: " + machine())
    print("cpu seconds, the fastest of %d, less each runner's start-up (%s)" %
          (REPEATS, ", ".join("%s %.3f" % (r, s) for r, s in startup.items())))
    print()
    print("| work | peer | zqhost s | peer s | zqhost / peer |")
    print("|---|---|---|---|---|")
    for name, peer, command in ROWS:
        ours, theirs = fastest_pair(zqhost + PROGRAMS[name], command)
        ours = max(ours - startup["zqhost on the groups" if ON_GROUPS[1] in PROGRAMS[name] else "zqhost"], 0.001)
        theirs = max(theirs - (0 if peer in SELF_TIMED else startup[peer]), 0.001)
        print("| %s | %s | %.3f | %.3f | %.2f |" % (name, peer, ours, theirs, ours / theirs))
        sys.stdout.flush()
    scaling_rows(zqhost)
    dxf_rows(zqhost[0])


if __name__ == "__main__":
    main()
