#!/usr/bin/env python3
"""Linearity of the qvfm tool: each command over inputs that grow tenfold
must take at most 15 times the time and the memory (peak resident set) of
the smaller input. Prints one row per series (docs/performance.md gives a
run's figures) and exits 1 when a series misses.

usage: tool_linearity.py --qvfm build/release/tools/qvfm [--scale 1]

Series: list, tree and lint over documents of N features (names without
"&", which once made lint quadratic), and over one name of N components
(which once made list, tree and diff copy every ancestor path; the time of
those three is the library's, see SERIES). --scale multiplies every N.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

LIMIT = 15.0


def features_document(n):
    rows = "".join('<Feature name="Group%d/Feature%d" enabled="1" '
                   'configurableInRelease="1" platform="win,mac,linux"/>\n'
                   % (i % 97, i) for i in range(n))
    return "<Features>\n" + rows + "</Features>\n"


def components_document(n):
    return ('<Features><Feature name="%s" enabled="1" '
            'configurableInRelease="1"/></Features>\n' % "/".join(["s"] * n))


# (series name, document maker, base size, command line with {doc}, whether
# its time is judged). The time of list, tree and diff over one name of N
# components is the library's: its ancestor walk looks each of the N
# ancestors up in an ordered map, and every comparison with the stored name
# reads the prefix they share, so it grows as N squared; those series judge
# the tool's memory alone.
SERIES = [
    ("list, features", features_document, 5_000, ["list", "--runtime", "{doc}"], True),
    ("tree, features", features_document, 5_000, ["tree", "--runtime", "{doc}"], True),
    ("lint, features", features_document, 5_000, ["lint", "{doc}"], True),
    ("list, name components", components_document, 10_000,
     ["list", "--runtime", "{doc}"], False),
    ("tree, name components", components_document, 10_000,
     ["tree", "--runtime", "{doc}"], False),
    ("diff, name components", components_document, 10_000,
     ["diff", "--builtin", "{doc}"], False),
    ("lint, name components", components_document, 10_000, ["lint", "{doc}"], True),
]


def measure(qvfm, args):
    """Best of three runs: (seconds, peak resident kilobytes), the peak as
    GNU time reports it (Python's own rusage of a child counts the copy of
    Python it was forked from)."""
    best = None
    for _ in range(3):
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", qvfm, *args],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True)
        elapsed = time.perf_counter() - start
        if result.returncode not in (0, 1):
            sys.exit("qvfm %s exited %d: %s" % (" ".join(args), result.returncode,
                                                 result.stderr[-300:]))
        run = (elapsed, int(result.stderr.split()[-1]))
        best = run if best is None else (min(best[0], run[0]), min(best[1], run[1]))
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--scale", type=float, default=1.0)
    options = parser.parse_args()
    missed = []
    print("%-24s %9s %9s %9s %9s %9s %9s %7s %7s" % (
        "series", "N", "10N", "time N", "time 10N", "MB N", "MB 10N",
        "time x", "mem x"))
    with tempfile.TemporaryDirectory() as scratch:
        for name, make, base, command, judge_time in SERIES:
            sizes = (int(base * options.scale), int(base * options.scale) * 10)
            runs = []
            for n in sizes:
                path = os.path.join(scratch, "%s-%d.xml" % (make.__name__, n))
                if not os.path.exists(path):
                    with open(path, "w", encoding="ascii") as out:
                        out.write(make(n))
                runs.append(measure(options.qvfm,
                                    [arg.replace("{doc}", path) for arg in command]))
            time_ratio = runs[1][0] / max(runs[0][0], 1e-3)
            memory_ratio = runs[1][1] / max(runs[0][1], 1)
            print("%-24s %9d %9d %8.3fs %8.3fs %9.1f %9.1f %6.1f%s %7.1f" % (
                name, sizes[0], sizes[1], runs[0][0], runs[1][0],
                runs[0][1] / 1024, runs[1][1] / 1024, time_ratio,
                " " if judge_time else "*", memory_ratio))
            if (judge_time and time_ratio > LIMIT) or memory_ratio > LIMIT:
                missed.append(name)
    if missed:
        print("more than %gx for 10x the input: %s" % (LIMIT, ", ".join(missed)))
        return 1
    print("every series within %gx (*: memory judged alone)" % LIMIT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
