#!/usr/bin/env python3
"""qvfm-prune as a user runs it, on a copy of the sample host.

For each answer (on, off): the dry run's diff and notes against the golden
files, then --apply, a rebuild of the pruned sample and its own test with
that answer. Then examples/host pruned, compiled and run. Then the errors: no compile database, a file that does not
parse, bad options. Write the golden files anew with --update.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

FEATURE = "Editor/FastSave"


def run(command, cwd, check=True):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if check and result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n"
                 f"{result.stdout}{result.stderr}")
    return result


def build(sample, args):
    run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja",
         f"-DCMAKE_CXX_COMPILER={args.compiler}",
         "-DQVFM_INCLUDE_DIRS=" + ";".join(args.include),
         f"-DQVFM_LIBRARY={args.library}"], sample)
    run(["cmake", "--build", "build"], sample)


def sample_test(sample, value, args):
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(args.library))
    result = subprocess.run([os.path.join(sample, "build", "sample_test"),
                             value], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"the sample's test fails with {value}:\n{result.stderr}")


def notes(stderr):
    # The last line gives counts and timings; the timings vary.
    lines = stderr.splitlines()
    assert lines and lines[-1].startswith("qvfm-prune: "), stderr
    summary = lines[-1].split(" translation unit")[0]
    return "\n".join(lines[:-1] + [summary]) + "\n"


def compare(name, actual, args, failures):
    path = os.path.join(args.expected, name)
    if args.update:
        with open(path, "w") as out:
            out.write(actual)
        return
    with open(path) as expected:
        wanted = expected.read()
    if actual != wanted:
        failures.append(f"{name} differs:\n--- expected\n{wanted}"
                        f"--- actual\n{actual}")


def prune(value, args, failures):
    with tempfile.TemporaryDirectory() as work:
        sample = os.path.join(work, "sample")
        shutil.copytree(args.sample, sample)
        build(sample, args)
        sample_test(sample, value, args)
        command = [args.prune, FEATURE, "--value", value, "-p", "build",
                   "--runtime", "features.xml", "--function", "CheckFeature:1"]
        dry = run(command, sample, check=False)
        if dry.returncode != 1:
            failures.append(f"--value {value}: exit {dry.returncode}, not 1 "
                            f"(checks are left for a person)\n{dry.stderr}")
        compare(f"expected_{value}.diff", dry.stdout, args, failures)
        compare(f"expected_{value}.notes", notes(dry.stderr), args, failures)
        # Through the qvfm tool, which runs qvfm-prune when it is beside it.
        through = run([args.qvfm, "prune"] + command[1:], sample, check=False)
        if through.stdout != dry.stdout:
            failures.append("qvfm prune differs from qvfm-prune")
        applied = run(command + ["--apply"], sample, check=False)
        if applied.returncode != 1 or applied.stdout:
            failures.append(f"--apply: exit {applied.returncode}, output "
                            f"{applied.stdout!r}")
        again = run(command, sample, check=False)
        if again.stdout:
            failures.append(f"a second run still changes:\n{again.stdout}")
        build(sample, args)
        sample_test(sample, value, args)


def host(args, failures):
    """examples/host: a real host, pruned and compiled and run."""
    with tempfile.TemporaryDirectory() as work:
        for name in os.listdir(args.host):
            if name.endswith((".cc", ".h")):
                shutil.copy(os.path.join(args.host, name), work)
        includes = ["-I" + folder for folder in args.include]
        arguments = ["c++", "-std=c++17"] + includes + ["-c", "main.cc"]
        with open(os.path.join(work, "compile_commands.json"), "w") as out:
            json.dump([{"directory": work, "file": "main.cc",
                        "arguments": arguments}], out)
        result = run([args.prune, "NewRulerOverlay", "--value", "on",
                      "-p", work, work, "--apply"], work, check=False)
        if result.returncode not in (0, 1):
            failures.append(f"examples/host: exit {result.returncode}\n"
                            f"{result.stderr}")
            return
        with open(os.path.join(work, "main.cc")) as pruned:
            text = pruned.read()
        if 'IsFeatureEnabled("NewRulerOverlay")' in text:
            failures.append("examples/host: the check is still there")
        run([args.compiler, "-std=c++17", "-Wall", "-Wextra", "-Werror"] +
            includes + ["main.cc", args.library, "-o", "host"], work)
        env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(args.library))
        ran = subprocess.run([os.path.join(work, "host")], capture_output=True,
                             text=True, env=env)
        if ran.returncode != 0:
            failures.append(f"the pruned examples/host fails:\n{ran.stderr}")


def errors(args, failures):
    with tempfile.TemporaryDirectory() as work:
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        cases = [
            ([FEATURE, "--value", "on", "-p", empty],
             "cannot read the compile database"),
            ([FEATURE, "--value", "maybe"], "--value"),
            ([FEATURE, "--value", "on", "--function", ""], "--function"),
            ([FEATURE, "--value", "on", "--function", "Check:x"], "--function"),
            (["", "--value", "on"], "FEATURE is empty"),
            ([FEATURE, "--value", "on", "--dry-run", "--apply"], "excludes"),
        ]
        broken = os.path.join(work, "broken.cc")
        with open(broken, "w") as out:
            out.write("int main() { return undeclared; }\n")
        with open(os.path.join(work, "compile_commands.json"), "w") as out:
            out.write('[{"directory": "%s", "file": "broken.cc", '
                      '"arguments": ["c++", "-c", "broken.cc"]}]' % work)
        cases.append(([FEATURE, "--value", "on", "-p", work, work],
                      "broken.cc: error: cannot be parsed, left unchanged: "
                      "broken.cc:1:21: use of undeclared identifier"))
        for arguments, message in cases:
            result = run([args.prune] + arguments, work, check=False)
            if result.returncode != 2 or message not in result.stderr:
                failures.append(f"{arguments}: exit {result.returncode}, "
                                f"wanted 2 and {message!r}:\n{result.stderr}")


def main():
    parser = argparse.ArgumentParser()
    for option in ("prune", "qvfm", "sample", "host", "expected", "library",
                   "compiler"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--include", action="append", required=True)
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    for option in ("prune", "qvfm", "sample", "host", "expected", "library"):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    failures = []
    for value in ("on", "off"):
        prune(value, args, failures)
    host(args, failures)
    errors(args, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
