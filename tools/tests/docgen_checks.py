#!/usr/bin/env python3
"""Checks the generated man pages and shell completions of qvfm.

  man    every command of `qvfm --help` has a page; `man --warnings -l`
         renders each page without a warning; every option of
         `qvfm COMMAND --help` is in the page; the installed .gz copies hold
         the same pages
  bash   the bash completion, loaded with bash-completion, completes a
         partial command, a partial option, an option's values (also after
         "=") and file arguments, as compgen results in COMPREPLY
  zsh    the zsh completion parses (`zsh -n`), when zsh is installed
  fish   the fish completion names every command and long option, and
         parses (`fish --no-execute`) when fish is installed

usage: docgen_checks.py --qvfm QVFM --man DIR --completions DIR
                        [--bash-completion FILE] --fixtures DIR CHECK
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def commands(qvfm):
    help_text = subprocess.run([qvfm, "--help"], capture_output=True,
                               text=True).stdout
    section = help_text.split("Subcommands:")[1].split("\n\n")[0]
    return [line.split()[0] for line in section.strip().splitlines()]


def options_of(qvfm, command):
    help_text = subprocess.run([qvfm, command, "--help"], capture_output=True,
                               text=True).stdout
    return set(re.findall(r"(?<![\w-])(--?[a-z][\w-]*)", help_text.split(
        "Options:")[1].split("\n\n")[0]))


def check_man(args):
    environment = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    pages = {"qvfm": "qvfm.1"}
    for command in commands(args.qvfm):
        pages[command] = "qvfm-%s.1" % command
    for command, page in pages.items():
        path = os.path.join(args.man, page)
        if not os.path.exists(path):
            check(False, "no man page " + page)
            continue
        rendered = subprocess.run(["man", "--warnings", "-l", path],
                                  capture_output=True, text=True,
                                  env=environment)
        check(rendered.returncode == 0 and not rendered.stderr.strip(),
              "man --warnings -l %s:\n%s" % (page, rendered.stderr))
        text = rendered.stdout.replace("\u2010", "-").replace("\u2212", "-")
        text = re.sub(r"-\n\s+", "-", text)
        if command != "qvfm":
            for option in options_of(args.qvfm, command):
                check(re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(option),
                                text) is not None,
                      "%s does not document %s" % (page, option))
        with open(path, "rb") as file, gzip.open(
                os.path.join(args.man, "gz", page + ".gz")) as compressed:
            check(file.read() == compressed.read(),
                  page + ".gz differs from " + page)


def complete(args, line):
    """COMPREPLY for the command line `line`, completing its last word."""
    script = r"""
source "$1"
source "$2"
read -ra COMP_WORDS <<< "$3"
[[ $3 == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
COMP_LINE=$3
COMP_POINT=${#COMP_LINE}
complete -p qvfm
_qvfm qvfm "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""
    result = subprocess.run(
        ["bash", "-c", script, "complete", args.bash_completion,
         os.path.join(args.completions, "qvfm"), line],
        capture_output=True, text=True, cwd=args.fixtures)
    check(result.returncode == 0 and not result.stderr.strip(),
          "completing %r: %s" % (line, result.stderr))
    lines = result.stdout.splitlines()
    check(lines[:1] == ["complete -F _qvfm qvfm"],
          "the completion is not registered: %r" % lines[:1])
    return sorted(word for word in lines[1:] if word)


def check_bash(args):
    cases = [
        ("qvfm li", ["lint", "list"]),
        ("qvfm t", ["tree"]),
        ("qvfm --ver", ["--version"]),
        ("qvfm tree --for", ["--format"]),
        ("qvfm tree --format ", ["dot", "json", "mermaid", "text"]),
        ("qvfm tree --format m", ["mermaid"]),
        ("qvfm list --sync-state s", ["sync-stopped", "synced"]),
        ("qvfm list --sync-state=l", ["local-read"]),
        ("qvfm check -", None),  # checked below
        ("qvfm lint cle", ["clean.xml"]),
        ("qvfm list --runtime runtime", ["runtime.xml", "runtime_new.xml"]),
        ("qvfm list --prefix ", []),
    ]
    for line, expected in cases:
        got = complete(args, line)
        if expected is None:
            check("--quiet" in got and "-q" in got and "--runtime" in got,
                  "%r completes to %s" % (line, got))
        else:
            check(got == expected, "%r completes to %s, expected %s" %
                  (line, got, expected))
    shellcheck = shutil.which("shellcheck")
    if shellcheck is not None:
        lint = subprocess.run([shellcheck, "-s", "bash",
                               os.path.join(args.completions, "qvfm")],
                              capture_output=True, text=True)
        check(lint.returncode == 0, "shellcheck:\n" + lint.stdout)
    # Every option of every command is offered after a dash.
    for command in commands(args.qvfm):
        got = complete(args, "qvfm %s --" % command)
        for option in options_of(args.qvfm, command):
            if option.startswith("--"):
                check(option in got, "qvfm %s --<TAB> lacks %s" % (command, option))


def check_zsh(args):
    zsh = shutil.which("zsh")
    if zsh is None:
        print("zsh is not installed: its completion is not parsed")
        return
    result = subprocess.run([zsh, "-n", os.path.join(args.completions, "_qvfm")],
                            capture_output=True, text=True)
    check(result.returncode == 0, "zsh -n _qvfm: " + result.stderr)


def check_fish(args):
    path = os.path.join(args.completions, "qvfm.fish")
    with open(path) as file:
        lines = file.read().splitlines()
    # Every command and every long option of each command has its line.
    for command in commands(args.qvfm):
        check(any("-a %s " % command in line for line in lines),
              "qvfm.fish does not offer the command " + command)
        for option in options_of(args.qvfm, command):
            if option.startswith("--"):
                check(any("__fish_seen_subcommand_from %s'" % command in line
                          and " -l %s" % option[2:] in line for line in lines),
                      "qvfm.fish lacks %s of %s" % (option, command))
    fish = shutil.which("fish")
    if fish is None:
        print("fish is not installed: its completion is not parsed")
        return
    result = subprocess.run([fish, "--no-execute", path],
                            capture_output=True, text=True)
    check(result.returncode == 0, "fish --no-execute qvfm.fish: " + result.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--man", required=True)
    parser.add_argument("--completions", required=True)
    parser.add_argument("--bash-completion",
                        default="/usr/share/bash-completion/bash_completion")
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("check", choices=["man", "bash", "zsh", "fish"])
    args = parser.parse_args()
    args.qvfm = os.path.abspath(args.qvfm)
    args.completions = os.path.abspath(args.completions)
    args.man = os.path.abspath(args.man)
    {"man": check_man, "bash": check_bash, "zsh": check_zsh,
     "fish": check_fish}[args.check](args)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
