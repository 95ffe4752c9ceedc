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

    bench/peers.py ZQHOST   (make bench-peers)
"""
import os
import platform
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPEATS = 5


def program(name):
    return os.path.join(HERE, "peers", name)


CLISP = ["clisp", "-q", "-norc"]
EMACS = ["emacs", "--batch", "-Q", "-l"]
GUILE = ["guile", "--no-auto-compile", "-q"]  # the evaluator, not the compiler

# zqhost's arguments for each program.
PROGRAMS = {
    "5 x fib(25)": [program("fib.lsp")],
    "build and reverse 100,000": [program("reverse.lsp")],
    "100,000 assoc in 1,000": [program("assoc.lsp")],
    "mapcar of a lambda over 100,000": [program("mapcar.lsp")],
}

# Each runner's command for an empty program; zqhost's are its arguments.
STARTUP = {
    "zqhost": [program("empty.lsp")],
    "CLISP": CLISP + [program("empty.lisp")],
    "Emacs Lisp": EMACS + [program("empty.el")],
    "Guile's evaluator": GUILE + [program("empty.scm")],
}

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
]


def cpu_seconds(command):
    """The child's user + system time; exits the run when the command fails."""
    with open(os.devnull, "wb") as sink:
        child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=sink, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        errors = child.stderr.read().decode(errors="replace")
        child.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("bench-peers: %s failed:\n%s" % (" ".join(command), errors))
    return usage.ru_utime + usage.ru_stime


def fastest_pair(first, second):
    """The fastest cpu time of each command, the two run in turn."""
    a, b = [], []
    for _ in range(REPEATS):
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


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench/peers.py ZQHOST")
    zqhost = [os.path.abspath(sys.argv[1])]
    startup = {}
    for runner, command in STARTUP.items():
        command = zqhost + command if runner == "zqhost" else command
        startup[runner] = min(cpu_seconds(command) for _ in range(REPEATS))
    print("machine: " + machine())
    print("cpu seconds, the fastest of %d, less each runner's start-up (%s)" %
          (REPEATS, ", ".join("%s %.3f" % (r, s) for r, s in startup.items())))
    print()
    print("| work | peer | zqhost s | peer s | zqhost / peer |")
    print("|---|---|---|---|---|")
    for name, peer, command in ROWS:
        ours, theirs = fastest_pair(zqhost + PROGRAMS[name], command)
        ours = max(ours - startup["zqhost"], 0.001)
        theirs = max(theirs - startup[peer], 0.001)
        print("| %s | %s | %.3f | %.3f | %.2f |" % (name, peer, ours, theirs, ours / theirs))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
