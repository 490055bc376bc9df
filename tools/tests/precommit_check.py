#!/usr/bin/env python3
"""Runs the qvfm-lint hook of .pre-commit-hooks.yaml the way a user's
repository does, with `pre-commit try-repo` (Debian pre-commit), offline.

A scratch repository holds feature documents: a clean one, one with traps
and an XML file that is no feature document by the hook's default pattern.
The hook must pass the clean one, fail the trapped one with the lint's
findings, leave the other file alone and take lint options from `args`.

usage: precommit_check.py --qvfm QVFM --hooks .pre-commit-hooks.yaml
                          --fixtures DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def git(directory, *args):
    subprocess.run(["git", "-C", directory, "-c", "user.name=qvfm",
                    "-c", "user.email=qvfm@localhost", "-c",
                    "commit.gpgsign=false", *args],
                   check=True, capture_output=True)


def make_repository(directory, files):
    os.makedirs(directory)
    git(directory, "init", "-q")
    for name, source in files.items():
        target = os.path.join(directory, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(source, target)
    git(directory, "add", "-A")
    git(directory, "commit", "-q", "-m", "fixtures")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--hooks", required=True)
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        hooks = os.path.join(scratch, "hooks")
        make_repository(hooks, {".pre-commit-hooks.yaml": args.hooks})
        documents = os.path.join(scratch, "documents")
        fixture = lambda name: os.path.join(args.fixtures, name)
        make_repository(documents, {
            "config/features.xml": fixture("clean.xml"),
            "config/features_traps.xml": fixture("lint_traps.xml"),
            "config/other.xml": fixture("lint_traps.xml"),
        })
        bin_dir = os.path.join(scratch, "bin")
        os.makedirs(bin_dir)
        os.symlink(os.path.abspath(args.qvfm), os.path.join(bin_dir, "qvfm"))
        environment = dict(os.environ,
                           PATH=bin_dir + os.pathsep + os.environ["PATH"],
                           PRE_COMMIT_HOME=os.path.join(scratch, "cache"),
                           PRE_COMMIT_COLOR="never")

        def run(*files):
            command = ["pre-commit", "try-repo", hooks, "qvfm-lint",
                       "--verbose", "--files", *files]
            return subprocess.run(command, cwd=documents, env=environment,
                                  capture_output=True, text=True)

        clean = run("config/features.xml")
        check(clean.returncode == 0,
              "the clean document fails the hook:\n" + clean.stdout +
              clean.stderr)
        check("Passed" in clean.stdout, "no Passed line:\n" + clean.stdout)

        trapped = run("config/features.xml", "config/features_traps.xml")
        check(trapped.returncode == 1,
              "the trapped document passes the hook:\n" + trapped.stdout)
        check("config/features_traps.xml:4:27: warning:" in trapped.stdout and
              "[enabled-value]" in trapped.stdout and
              "[platform-substring]" not in trapped.stdout,
              "the lint's findings are not shown:\n" + trapped.stdout)

        other = run("config/other.xml")
        check(other.returncode == 0 and "no files to check" in other.stdout,
              "a file outside the pattern was linted:\n" + other.stdout)

        # `args` of a user's configuration reach the lint: the platform
        # option turns on the rule that needs it.
        revision = subprocess.run(["git", "-C", hooks, "rev-parse", "HEAD"],
                                  capture_output=True, text=True,
                                  check=True).stdout.strip()
        with open(os.path.join(documents, ".pre-commit-config.yaml"), "w") as f:
            f.write("repos:\n  - repo: %s\n    rev: %s\n    hooks:\n"
                    "      - id: qvfm-lint\n        args: [--platform, darwin]\n"
                    % (hooks, revision))
        configured = subprocess.run(
            ["pre-commit", "run", "--files", "config/features_traps.xml"],
            cwd=documents, env=environment, capture_output=True, text=True)
        check(configured.returncode == 1 and
              "[platform-substring]" in configured.stdout,
              "args do not reach the lint:\n" + configured.stdout +
              configured.stderr)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
