#!/usr/bin/env python3
"""Checks `qvfm tree` as a user sees it.

- every name `list` reports appears once in the tree, at the path it names,
  with the answer `list` gives (built-in document, and tree.xml with an
  override);
- each disabled feature of tree.xml is blocked by what the document says;
- --depth and --prefix limit the tree; bad values are usage errors; a name
  of very many components cannot exhaust the stack;
- the dot output renders with Graphviz (`dot -Tsvg`), also for names that
  need quoting, and the Mermaid output keeps every label closed;
- the README's picture source (docs/images/tree.dot) is what the tool
  prints today (scripts/draw-tree-picture regenerates it).

usage: tree_checks.py --qvfm QVFM --dot DOT --fixtures DIR --picture FILE
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(args, qvfm, fixtures, expect=0, stdin=None):
    result = subprocess.run([qvfm, *args], cwd=fixtures, capture_output=True,
                            text=True, input=stdin)
    check(result.returncode == expect,
          "qvfm %s exited %d, expected %d: %s" %
          (" ".join(args), result.returncode, expect, result.stderr))
    return result.stdout


def flatten(nodes, out):
    for node in nodes:
        out.append(node)
        flatten(node["children"], out)
    return out


# tree.xml: path -> (enabled, blocking reason, blocking path)
EXPECTED_TREE = {
    "Editor": (True, None, None),
    "Editor/FastSave": (True, None, None),
    "Editor/AutoSave": (False, "stage", "Editor/AutoSave"),
    "Editor/ShellMenu": (False, "platform", "Editor/ShellMenu"),
    "Editor/Inspector": (False, "config", "Editor/Inspector"),
    "Editor/Inspector/Layout": (False, "config", "Editor/Inspector"),
    "Editor/Export": (False, "stage", "Editor/Export"),
    "Editor/Export/Pdf": (False, "ancestor", "Editor/Export"),
    "Editor/Collab": (False, "not-configurable", "Editor/Collab"),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--dot", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--picture", required=True)
    args = parser.parse_args()
    qvfm = os.path.abspath(args.qvfm)
    q = lambda *a, **k: run(list(a), qvfm, args.fixtures, **k)

    for extra in ([], ["--runtime", "tree.xml", "--override",
                       "Editor/AutoSave=true"]):
        listed = json.loads(q("list", "--json", *extra))["features"]
        tree = flatten(json.loads(q("tree", "--format", "json", *extra))
                       ["features"], [])
        features = [node for node in tree if node["feature"]]
        check(sorted(node["path"] for node in features) ==
              sorted(row["name"] for row in listed),
              "tree and list know different names %s" % extra)
        answers = {row["name"]: row["enabled"] for row in listed}
        for node in features:
            check(node["enabled"] == answers.get(node["path"]),
                  "tree answers %s for %s" % (node["enabled"], node["path"]))
            check((node["blockedBy"] is None) == node["enabled"],
                  "blocker of %s does not match its answer" % node["path"])
            check(node["path"].split("/")[-1] == node["name"],
                  "node %s is not named for its path" % node["path"])

    tree = {node["path"]: node for node in flatten(json.loads(
        q("tree", "--runtime", "tree.xml", "--prefix", "Editor", "--json"))
        ["features"], [])}
    check(set(tree) == set(EXPECTED_TREE), "tree.xml gives %s" % sorted(tree))
    for path, (enabled, reason, by) in EXPECTED_TREE.items():
        node = tree.get(path)
        if node is None:
            continue
        blocked = node["blockedBy"] or {}
        check((node["enabled"], blocked.get("reason"), blocked.get("path")) ==
              (enabled, reason, by),
              "%s: %s, blocked by %s" % (path, node["enabled"], blocked))
    # On Windows the platform filter passes and the override decides first.
    windows = {node["path"]: node for node in flatten(json.loads(
        q("tree", "--runtime", "tree.xml", "--prefix", "Editor", "--json",
          "--platform", "win", "--override", "Editor/FastSave=false"))
        ["features"], [])}
    check(windows["Editor/ShellMenu"]["enabled"], "ShellMenu off on win")
    check(windows["Editor/FastSave"]["blockedBy"]["reason"] == "override",
          "an override is no blocker")

    text = q("tree", "--runtime", "tree.xml", "--prefix", "Editor",
             "--depth", "2", "--color", "never")
    check("├── FastSave  enabled  Internal" in text, "text output:\n" + text)
    check("Layout" not in text and "Pdf" not in text,
          "--depth 2 shows a third level:\n" + text)
    check("└── ShellMenu  disabled  Disabled  (blocked by: platform filter "
          "platform=\"win\")" in text, "text output:\n" + text)
    top = q("tree", "--depth", "1", "--prefix", "ReviewMode/Markup")
    check("ReviewMode  disabled" in top and "MarkupTools" not in top,
          "--depth 1 with a deeper prefix:\n" + top)
    check(json.loads(q("tree", "--json", "--format", "json"))["features"],
          "--json --format json")
    for bad in (["--depth", "-1"], ["--depth", "x"], ["--format", "svg"],
                ["--json", "--format", "dot"]):
        q("tree", *bad, expect=2)

    with tempfile.TemporaryDirectory() as scratch:
        odd = os.path.join(scratch, "odd.xml")
        with open(odd, "w") as file:
            file.write('<Features><Feature name="Quote&quot;s\\back" '
                       'enabled="1" configurableInRelease="1"><Features>'
                       '<Feature name="&lt;b&gt;#1&amp;" enabled="0" '
                       'configurableInRelease="1"/></Features></Feature>'
                       '<Feature name="a//b" enabled="1"/></Features>')
        for document, prefix in (("tree.xml", "Editor"), (odd, ""),
                                 ("tree.xml", "")):
            dot = q("tree", "--runtime", document, "--prefix", prefix,
                    "--format", "dot")
            svg = subprocess.run([args.dot, "-Tsvg"], input=dot,
                                 capture_output=True, text=True)
            check(svg.returncode == 0 and "<svg" in svg.stdout and
                  not svg.stderr.strip(),
                  "dot cannot render the tree of %s: %s" %
                  (document, svg.stderr))
        odd_svg = subprocess.run(
            [args.dot, "-Tsvg"], capture_output=True, text=True,
            input=q("tree", "--runtime", odd, "--prefix", "Q",
                    "--format", "dot")).stdout
        check("Quote&quot;s\\back" in odd_svg and "&lt;b&gt;#1&amp;" in odd_svg,
              "names are not drawn as written:\n" + odd_svg)
        mermaid = q("tree", "--runtime", odd, "--format", "mermaid",
                    "--prefix", "Q")
        for line in mermaid.splitlines()[4:]:
            label = re.fullmatch(r'  n\d+\["([^"]*)"\]:::\w+|  n\d+ --> n\d+',
                                 line)
            check(label is not None and "<b>" not in line,
                  "Mermaid line not closed or not escaped: " + line)

        # A name of 100,000 components draws at most 256 levels.
        slashes = os.path.join(scratch, "slashes.xml")
        with open(slashes, "w") as file:
            file.write('<Features><Feature name="%s" enabled="1"/></Features>'
                       % "/".join(["a"] * 100000))
        deep = json.loads(q("tree", "--runtime", slashes, "--prefix", "a/",
                            "--json"))["features"]
        levels = 0
        while deep:
            levels += 1
            deep = deep[0]["children"]
        check(levels == 256, "a 100,000-component name gives %d levels" % levels)
        q("tree", "--runtime", slashes, "--prefix", "a/", "--format", "dot")

    with open(args.picture) as file:
        check(file.read() == q("tree", "--runtime", "tree.xml", "--prefix",
                               "Editor", "--platform", "linux",
                               "--format", "dot"),
              "docs/images/tree.dot is out of date: run "
              "scripts/draw-tree-picture")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
