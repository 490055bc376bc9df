#!/usr/bin/env python3
"""Runs the qvfm binary on the cases of a table and checks exit codes and
output lines, as a user would see them.

A case in the table:

    case: what the case shows
    run: list --runtime runtime.xml       (arguments, split like a shell)
    stdin: runtime.xml                    (optional: a fixture fed as input)
    cwd: lsp                              (optional: a folder of the fixtures
                                           to run in, instead of their root)
    exit: 0
    out: a line that stdout must hold     (in this order, not necessarily
    err: a line that stderr must hold      adjacent; runs of blanks in a
    not-out: a line stdout must not hold  line compare equal)
    no-out                                (stdout must be empty)
    no-err
    platform: linux                       (optional: only where the tool's
                                           default platform is this one)
    wine: no                              (optional: not under Wine)

"{version}" in expected lines stands for the tool's version, "{platform}" for
its default platform (--platform: linux, or win for the Windows build). A
case whose command the build leaves out (--without lint) is skipped.
Arguments may name generated inputs: {deep} (a million nested elements),
{deep-declaration} and {deep-name} (a hundred thousand nested elements behind
markup that a naive scan skips), {deep-strict} (nested features that only
strict XML parsers see), {binary} (a file with NUL bytes), {dir} (a
directory), {crlines} (CR, CRLF and LF line ends), {linktree} (a source tree
with a symbolic link out of it), {srctree} (a plain source tree), {aux} (a
file of a name Windows reserves), {utf8} (a document whose name is not
ASCII), {long-name} (a name of 100,000 components), {odd-names} (names with
control characters, a stray byte, a backtick, a Mermaid directive,
characters above U+FFFF before a finding, and names with Unicode white space
or only blanks), {bom} (a finding on line 1 after a UTF-8 byte order mark),
{utf16} (a document saved as UTF-16), {strict} (XML that the library reads
and strict parsers refuse), {big-usage} (a usage file of 17 MiB, valid but
for its size).

Run from anywhere: fixtures are looked up in --fixtures, which is also the
working directory of every run, so messages show the fixtures' plain names.

--wine (a Windows tool under Wine): the generated inputs are named as
Windows gives paths, with drive letter Z: (Wine's name for the root) and
backslashes, a backslash in the output compares equal to a slash, and the
cases marked "wine: no" are skipped: Wine shows a Unix symbolic link as
the file or folder it points to, where Windows would show a link.
"""
import argparse
import os
import shlex
import subprocess
import sys
import tempfile


def parse_cases(path):
    cases = []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        key, _, value = line.partition(":")
        key = key.strip()
        value = value[1:] if value.startswith(" ") else value
        if line.strip() in ("no-out", "no-err"):
            cases[-1][line.strip()] = True
            continue
        if key == "case":
            cases.append({"name": value, "line": number, "out": [], "err": [],
                          "not-out": []})
        elif key in ("run", "stdin", "exit", "platform", "wine", "cwd"):
            cases[-1][key] = value
        elif key in ("out", "err", "not-out"):
            cases[-1][key].append(value)
        else:
            sys.exit(f"{path}:{number}: unknown key {key!r}")
    return cases


def generated_inputs(directory):
    deep = os.path.join(directory, "deep.xml")
    with open(deep, "w", encoding="ascii") as out:
        out.write("<Features>" * 1_000_000)
    inputs = {"deep": deep}
    levels = 100_000
    nested = "<a>" * levels + "]>" + "</a>" * levels
    behind_markup = {
        # An unknown declaration ends at its first '>', brackets or not.
        "deep-declaration": "<Features><!x[>" + nested + "</Features>",
        # Quotes are name characters in element names.
        "deep-name": "<Features><x'>" + "<a>" * levels + "'>" +
                     "</a>" * levels + "</x'></Features>",
        # The library's reader counts the quoted '[' and skips everything up
        # to the second ']'; strict parsers see the nested features.
        "deep-strict": "<!DOCTYPE a [ '[' ]>" +
                       '<Features><Feature name="x">' * levels +
                       " ]><Features/>",
    }
    for key, text in behind_markup.items():
        inputs[key] = os.path.join(directory, key + ".xml")
        with open(inputs[key], "w", encoding="ascii") as out:
            out.write(text)
    binary = os.path.join(directory, "binary.xml")
    with open(binary, "wb") as out:
        out.write(b"<Features>\x00\x01\x02\xff</Features>")
    # A runtime document whose name is not ASCII (Latin, CJK).
    utf8 = os.path.join(directory, "d\u00f6k\u00fcman \u6587\u66f8.xml")
    with open(utf8, "w", encoding="utf-8") as out:
        out.write('<Features><Feature name="Editor" enabled="1" '
                  'configurableInRelease="1"/></Features>')
    # A file whose name Windows reserves for a device.
    aux = os.path.join(directory, "aux.xml")
    with open(aux, "w", encoding="ascii") as out:
        out.write("<Features/>")
    crlines = os.path.join(directory, "crlines.xml")
    with open(crlines, "wb") as out:
        out.write(b'<Features>\r<!-- a CR alone ends a line -->\r'
                  b'<Feature name="A" enabled="true" configurableInRelease="1" />'
                  b'\r\n<Feature name="B" enabled="yes" configurableInRelease="1" />'
                  b'\n</Features>\r')
    linktree = os.path.join(directory, "linktree")
    outside = os.path.join(directory, "outside")
    os.makedirs(linktree)
    os.makedirs(outside)
    with open(os.path.join(linktree, "in.cc"), "w", encoding="ascii") as out:
        out.write('bool a = IsFeatureEnabled("Inside/Tree");\n')
    with open(os.path.join(outside, "out.cc"), "w", encoding="ascii") as out:
        out.write('bool b = IsFeatureEnabled("Outside/Tree");\n')
    # A plain source tree, given by its absolute path (under Wine: a drive
    # letter and backslashes).
    srctree = os.path.join(directory, "srctree")
    os.makedirs(os.path.join(srctree, "sub"))
    with open(os.path.join(srctree, "sub", "in.cc"), "w", encoding="ascii") as out:
        out.write('bool c = IsFeatureEnabled("Source/Tree");\n')
    os.symlink(outside, os.path.join(linktree, "link"))
    os.symlink(os.path.join(outside, "out.cc"), os.path.join(linktree, "file.cc"))
    long_name = os.path.join(directory, "long-name.xml")
    with open(long_name, "w", encoding="ascii") as out:
        out.write('<Features><Feature name="%s" enabled="1" '
                  'configurableInRelease="1"/></Features>' % "/".join(["s"] * 100_000))
    odd_names = os.path.join(directory, "odd-names.xml")
    with open(odd_names, "wb") as out:
        out.write(b'<Features>\n'
                  b'<Feature name="Forged&#10;x.xml:1:1: warning: fake" enabled="true" '
                  b'configurableInRelease="1"/>\n'
                  b'<Feature name="Title\x1b]0;owned\x07" enabled="1" '
                  b'configurableInRelease="1"/>\n'
                  b'<Feature name="Stray\xff" enabled="1" configurableInRelease="1"/>\n'
                  b'<Feature name="`tick" enabled="1" configurableInRelease="1"/>\n'
                  b'<Feature name="%%{init: {}}%%" enabled="1" configurableInRelease="1"/>\n'
                  b'<Feature name="\xe4\xb8\xad\xf0\x9f\x98\x80" enabled="yes" '
                  b'configurableInRelease="1"/>\n'
                  b'<Feature name="\xc2\xa0Nbsp" enabled="1" configurableInRelease="1"/>\n'
                  b'<Feature name="Ideographic\xe3\x80\x80" enabled="1" '
                  b'configurableInRelease="1"/>\n'
                  b'<Feature name="  " enabled="1" configurableInRelease="1"/>\n'
                  b'</Features>\n')
    bom = os.path.join(directory, "bom.xml")
    with open(bom, "wb") as out:
        out.write(b'\xef\xbb\xbf<Features><Feature name="A" enabled="yes" '
                  b'configurableInRelease="1"/></Features>\n')
    inputs["bom"] = bom
    utf16 = os.path.join(directory, "utf16.xml")
    with open(utf16, "wb") as out:
        out.write('<Features><Feature name="A" enabled="1"/></Features>'.encode("utf-16"))
    inputs["utf16"] = utf16
    strict = os.path.join(directory, "strict.xml")
    with open(strict, "w", encoding="ascii") as out:
        out.write('<Features>\n'
                  '<Feature name="A&B" enabled="1" configurableInRelease="1"/>\n'
                  '<Feature name="A<B" enabled="1" configurableInRelease="1"/>\n'
                  '<Feature name="Nul&#0;" enabled="1" configurableInRelease="1"/>\n'
                  '<Feature name="Half&#xD800;" enabled="1" configurableInRelease="1"/>\n'
                  'loose text &bogus;\n'
                  '<?xml version="1.0"?>\n'
                  '</Features>\n')
    inputs["strict"] = strict
    big_usage = os.path.join(directory, "big-usage.json")
    with open(big_usage, "w", encoding="ascii") as out:
        out.write('{"format": 1, "platform": "linux", "queried": [], '
                  '"unknown": [], "unknownDropped": 0, "neverQueried": []}')
        out.write(" " * (17 << 20))
    inputs["big-usage"] = big_usage
    inputs.update({"long-name": long_name, "odd-names": odd_names})
    inputs.update({"binary": binary, "dir": directory, "utf8": utf8,
                   "linktree": linktree, "srctree": srctree, "aux": aux,
                   "crlines": crlines})
    return inputs


def substitute(text, substitutions):
    for key, value in substitutions.items():
        text = text.replace("{" + key + "}", value)
    return text


def squeeze(text, windows_paths=False):
    if windows_paths:
        text = text.replace("\\", "/")
    return " ".join(text.split())


def windows_path(path):
    """A path of the build machine as a program under Wine names it."""
    return "Z:" + path.replace("/", "\\")


def holds_in_order(actual, expected, windows_paths):
    """Whether the lines `expected` appear among `actual` in this order."""
    lines = [squeeze(line, windows_paths) for line in actual.splitlines()]
    position = 0
    for want in expected:
        want = squeeze(want, windows_paths)
        while position < len(lines) and lines[position] != want:
            position += 1
        if position == len(lines):
            return want
        position += 1
    return None


def run_case(case, qvfm, fixtures, substitutions, windows_paths):
    """qvfm: the command that runs the tool (an emulator may come first)."""
    args = [substitute(arg, substitutions) for arg in shlex.split(case["run"])]
    stdin = None
    if "stdin" in case:
        stdin = open(os.path.join(fixtures, case["stdin"]), "rb").read()
    cwd = os.path.join(fixtures, case["cwd"]) if "cwd" in case else fixtures
    result = subprocess.run(qvfm + args, cwd=cwd, input=stdin,
                            capture_output=True, timeout=60)
    out = result.stdout.decode("utf-8", "replace")
    err = result.stderr.decode("utf-8", "replace")
    problems = []
    if str(result.returncode) != case.get("exit", "0"):
        problems.append(f"exit code {result.returncode}, expected {case.get('exit', '0')}")
    for stream, text in (("out", out), ("err", err)):
        expected = [substitute(line, substitutions) for line in case[stream]]
        missing = holds_in_order(text, expected, windows_paths)
        if missing is not None:
            problems.append(f"std{stream} lacks the line (in order): {missing!r}")
        if case.get("no-" + stream) and text:
            problems.append(f"std{stream} should be empty")
    present = {squeeze(line, windows_paths) for line in out.splitlines()}
    for unwanted in case["not-out"]:
        if squeeze(substitute(unwanted, substitutions), windows_paths) in present:
            problems.append(f"stdout holds the line {unwanted!r}")
    if "Traceback" in err or "terminate called" in err:
        problems.append("stderr shows a crash")
    if problems:
        print(f"FAIL {case['name']} (line {case['line']}): qvfm {' '.join(args)}")
        for problem in problems:
            print("    " + problem)
        print("  --- stdout ---\n" + out + "  --- stderr ---\n" + err)
    return not problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--platform", default="linux",
                        help="the tool's default platform")
    parser.add_argument("--emulator", default="",
                        help="runs the tool (a ';'-separated command, as "
                             "CMake lists are), for a cross build")
    parser.add_argument("--without", action="append", default=[],
                        metavar="COMMAND", help="a command the build leaves out")
    parser.add_argument("--wine", action="store_true",
                        help="the tool runs under Wine (see above)")
    options = parser.parse_args()
    qvfm = [part for part in options.emulator.split(";") if part] + [options.qvfm]
    cases = []
    skipped = 0
    for case in parse_cases(options.cases):
        words = shlex.split(case.get("run", ""))
        if (words and words[0] in options.without) or \
                case.get("platform", options.platform) != options.platform or \
                (options.wine and case.get("wine") == "no"):
            skipped += 1
        else:
            cases.append(case)
    with tempfile.TemporaryDirectory() as scratch:
        substitutions = generated_inputs(scratch)
        if options.wine:
            substitutions = {key: windows_path(path)
                             for key, path in substitutions.items()}
        substitutions["version"] = options.version
        substitutions["platform"] = options.platform
        results = [run_case(case, qvfm, options.fixtures, substitutions,
                            options.wine)
                   for case in cases]
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed, {skipped} skipped")
    return 0 if all(results) and results else 1


if __name__ == "__main__":
    sys.exit(main())
