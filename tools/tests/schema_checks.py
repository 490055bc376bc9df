#!/usr/bin/env python3
"""Validates feature documents against share/qvfm/feature-document.xsd with
xmllint, as an editor or a CI job would.

- `qvfm schema` prints the installed file byte for byte;
- the built-in document and every fixture the library reads meaningfully
  validate; the fixtures that are not feature documents do not;
- of the lint trap fixture, the structural traps (misspelt or misplaced
  elements and attributes, nameless features and properties, repeated
  lists and attributes) fail at their lines and the value traps (stage texts,
  platform words, marks) validate, since the schema leaves values open.
  Each top-level feature of the fixture is validated on its own, at its own
  line numbers, because a validator stops at the first error of a list.

usage: schema_checks.py --qvfm QVFM --xmllint XMLLINT --schema XSD
                        --builtin XML --fixtures DIR
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# The lint rules whose trap xmllint reports: the schema's structural rules,
# and an undeclared entity, which no XML parser but the library's accepts.
# lint_traps.expected names the rule of each trap.
STRUCTURAL_RULES = {"nameless-feature", "nameless-property", "unknown-attribute",
                    "unknown-element", "misplaced-element", "ignored-list",
                    "repeated-attribute", "entity-reference"}
# Fixtures that are not feature documents the library reads meaningfully.
NOT_DOCUMENTS = {"malformed.xml", "mismatched_tags.xml", "no_root.xml",
                 "lint_traps.xml"}
ERROR_LINE = re.compile(r"^[^:]+:(\d+): ")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def validate(xmllint, schema, path):
    """(exit code, set of line numbers of the errors reported)."""
    run = subprocess.run([xmllint, "--noout", "--schema", schema, path],
                         capture_output=True, text=True)
    lines = set()
    for line in run.stderr.splitlines():
        match = ERROR_LINE.match(line)
        if match and ("error" in line):
            lines.add(int(match.group(1)))
    return run.returncode, lines, run.stderr


def expected_traps(fixtures):
    """{line: {rules}} of lint_traps.xml."""
    traps = {}
    with open(os.path.join(fixtures, "lint_traps.expected")) as file:
        for line in file:
            match = re.match(r"lint_traps\.xml:(\d+):\d+ (\S+)", line)
            if match:
                traps.setdefault(int(match.group(1)), set()).add(match.group(2))
    return traps


def top_level_chunks(path):
    """(first line, last line, text) of each top-level element of the root,
    padded with empty lines so that its lines keep their numbers."""
    with open(path) as file:
        lines = file.read().split("\n")
    starts = [i for i, line in enumerate(lines)
              if re.match(r"^\t<[^/!]", line)]
    end_of_root = max(i for i, line in enumerate(lines)
                      if line.startswith("</Features>"))
    chunks = []
    for n, start in enumerate(starts):
        stop = starts[n + 1] if n + 1 < len(starts) else end_of_root
        padding = "\n" * (start - 1)
        text = padding + "<Features>\n" + "\n".join(lines[start:stop]) + \
            "\n</Features>\n"
        chunks.append((start + 1, stop, text))
    return chunks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--xmllint", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--builtin", required=True)
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()

    printed = subprocess.run([args.qvfm, "schema"], capture_output=True)
    with open(args.schema, "rb") as file:
        check(printed.returncode == 0 and printed.stdout == file.read(),
              "qvfm schema does not print the installed schema")

    code, lines, errors = validate(args.xmllint, args.schema, args.builtin)
    check(code == 0, "the built-in document does not validate:\n" + errors)
    for name in sorted(os.listdir(args.fixtures)):
        if not name.endswith(".xml"):
            continue
        code, lines, errors = validate(
            args.xmllint, args.schema, os.path.join(args.fixtures, name))
        if name in NOT_DOCUMENTS:
            check(code != 0, name + " validates, but is no feature document")
        else:
            check(code == 0, name + " does not validate:\n" + errors)

    # Each difference the schema's opening comment states: the library reads
    # the document, the schema refuses it.
    differences = {
        "xml:lang": '<Features><Feature xml:lang="en" name="A" enabled="1"/></Features>',
        "text content": '<Features>text<Feature name="A" enabled="1"/></Features>',
        "a nameless feature": '<Features><Feature enabled="1"/></Features>',
        "an empty name": '<Features><Feature name="" enabled="1"/></Features>',
        "a nameless property": '<Features><Feature name="A" enabled="1"><Properties>'
                               '<Property value="1"/></Properties></Feature></Features>',
        "a second Features list": '<Features><Feature name="A" enabled="1"><Features/>'
                                  '<Features/></Feature></Features>',
    }
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "difference.xml")
        for what, text in differences.items():
            with open(path, "w") as file:
                file.write(text)
            read = subprocess.run([args.qvfm, "list", "--runtime", path],
                                  capture_output=True, text=True)
            code, _, _ = validate(args.xmllint, args.schema, path)
            check(read.returncode == 0 and code != 0,
                  "%s: the library exits %d, the schema %d (the schema's "
                  "comment lists it as a difference)" % (what, read.returncode, code))

    traps = expected_traps(args.fixtures)
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "trap.xml")
        for first, last, text in top_level_chunks(
                os.path.join(args.fixtures, "lint_traps.xml")):
            with open(path, "w") as file:
                file.write(text)
            code, lines, errors = validate(args.xmllint, args.schema, path)
            wanted = {line for line, rules in traps.items()
                      if first <= line <= last and rules & STRUCTURAL_RULES}
            check(lines == wanted,
                  "lint_traps.xml lines %d-%d: schema errors on lines %s, "
                  "expected %s\n%s" % (first, last, sorted(lines),
                                       sorted(wanted), errors))
            check((code == 0) == (not wanted),
                  "lint_traps.xml lines %d-%d: xmllint exit %d" %
                  (first, last, code))

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
