#!/usr/bin/env python3
"""Checks of qvfm that read its JSON output back:

  json-shape       `list --json` parses and has the documented shape
  agreement        for every name of the built-in document (and of a runtime
                   document with overrides), the answer `explain` reports
                   equals IsFeatureEnabled (what `check` reports)
  lint-rules       the lint fixtures give exactly the expected findings,
                   every rule is covered, explained and documented
  color            --color always|never|auto (auto: never into a pipe)
  sarif            lint and refs as SARIF 2.1.0, member by member, and their
                   JSON members in the documented order
  baseline         refs --write-baseline and --baseline across unrelated edits
  memory           out of memory names the file (not under sanitizers)
"""
import argparse
import json
import os
import re
import subprocess
import sys


class Checker:
    def __init__(self, qvfm, fixtures, platform="linux", without=()):
        self.qvfm = qvfm  # the command that runs the tool, as a list
        self.fixtures = fixtures
        self.platform = platform  # the tool's default platform
        self.without = set(without)  # commands the build leaves out
        self.failures = 0
        self.checks = 0

    def run(self, *args, expect_exit=0):
        result = subprocess.run([*self.qvfm, *args], cwd=self.fixtures,
                                capture_output=True, text=True, timeout=120)
        self.expect(result.returncode == expect_exit,
                    f"qvfm {' '.join(args[:6])}... exited {result.returncode}, "
                    f"expected {expect_exit}: {result.stderr.strip()}")
        return result.stdout

    def json(self, *args, expect_exit=0):
        return json.loads(self.run(*args, expect_exit=expect_exit))

    def expect(self, condition, message):
        self.checks += 1
        if not condition:
            self.failures += 1
            print("FAIL " + message)


FEATURE_KEYS = {"name", "enabled", "stage", "source", "configurableInRelease",
                "properties"}
STAGES = {"Disabled", "Internal", "PublicBeta", "Release"}
SOURCES = {"override", "runtime", "built-in", "none"}


def check_exact_names(c):
    """Names with control characters and bytes that are not UTF-8 come back
    exact from JSON (surrogateescape), and escaped in text."""
    import tempfile
    name = b"Odd\xff\x01\n\xc3\xa9"
    with tempfile.NamedTemporaryFile(suffix=".xml", delete=False) as out:
        out.write(b'<Features><Feature name="' + name + b'" enabled="1" '
                  b'configurableInRelease="1"/></Features>')
    try:
        result = subprocess.run([*c.qvfm, "list", "--json", "--runtime", out.name,
                                 "--prefix", "Odd"], capture_output=True, timeout=60)
        names = [f["name"].encode("utf-8", "surrogateescape")
                 for f in json.loads(result.stdout)["features"]]
        c.expect(names == [name], f"JSON names are exact: {names}")
        text = subprocess.run([*c.qvfm, "list", "--runtime", out.name, "--prefix", "Odd"],
                              capture_output=True, timeout=60).stdout
        c.expect(b"Odd\\xff\\x01\\n\xc3\xa9 " in text,
                 f"text escapes controls and stray bytes: {text!r}")
    finally:
        os.unlink(out.name)


def check_json_shape(c):
    check_exact_names(c)
    out = c.json("list", "--json", "--runtime", "runtime.xml",
                 "--override", "Remote/Only=true", "--attribute", "Colour=blue")
    c.expect(out["tool"] == "qvfm" and out["platform"] == c.platform,
             f"header: {out}")
    c.expect(out["runtime"] == "runtime.xml", "runtime file in the header")
    c.expect(out["overrides"] == {"features": {"Remote/Only": True},
                                  "attributes": {"Colour": "blue"},
                                  "syncState": "synced"},
             f"overrides in the header: {out['overrides']}")
    features = {f["name"]: f for f in out["features"]}
    c.expect(len(features) == len(out["features"]), "names are listed once")
    c.expect(list(features) == sorted(features), "names in byte-wise order")
    for feature in out["features"]:
        c.expect(set(feature) == FEATURE_KEYS, f"keys of {feature}")
        c.expect(feature["stage"] in STAGES and feature["source"] in SOURCES,
                 f"stage and source of {feature}")
        c.expect(isinstance(feature["enabled"], bool), f"enabled of {feature}")
    c.expect(features["Editor"] == {
        "name": "Editor", "enabled": True, "stage": "Release",
        "source": "runtime", "configurableInRelease": True,
        "properties": [{"name": "Theme", "value": "dark"}]},
        f"Editor: {features.get('Editor')}")
    c.expect(features["Remote/Only"]["source"] == "override" and
             features["Remote/Only"]["enabled"], "an override-only name")
    c.expect(features["AutoSaveInterval"]["properties"] ==
             [{"name": "Seconds", "value": "300"}], "built-in properties")
    c.expect(features["Legacy/Import"]["enabled"] is False,
             "a runtime feature under a disabled parent")


def agreement(c, extra):
    names = [f["name"] for f in c.json("list", "--json", *extra)["features"]]
    names.append("")  # the empty name, too
    answers = {f["name"]: f for f in c.json("check", "--json", *extra, *names)["features"]}
    explained = c.json("explain", "--json", *extra, *names)["features"]
    c.expect(len(explained) == len(names), "one explanation per name")
    for e in explained:
        answer = answers[e["name"]]
        c.expect(e["enabled"] == answer["enabled"],
                 f"{e['name']!r}: explain says {e['enabled']}, "
                 f"IsFeatureEnabled says {answer['enabled']}")
        c.expect(e["source"] == answer["source"] and
                 e["stage"] == answer["stage"] and
                 e["properties"] == answer["properties"],
                 f"{e['name']!r}: explain and check differ: {e} / {answer}")
    return len(names)


def check_agreement(c):
    count = agreement(c, [])
    c.expect(count > 784, f"every built-in name was explained ({count})")
    agreement(c, ["--runtime", "runtime.xml", "--override", "Editor=false",
                  "--override", "ReviewMode/MarkupTools=true"])
    agreement(c, ["--runtime", "runtime.xml", "--platform", "mac"])


def check_schema(c, schema):
    """qvfm schema prints the schema file's bytes, line ends and all."""
    result = subprocess.run([*c.qvfm, "schema"], cwd=c.fixtures,
                            capture_output=True, timeout=120)
    with open(schema, "rb") as file:
        expected = file.read()
    c.expect(result.returncode == 0 and result.stdout == expected,
             f"schema: exit {result.returncode}, {len(result.stdout)} bytes "
             f"for the file's {len(expected)}")


def check_lint_rules(c, docs):
    lines = [line.split() for line in open(os.path.join(c.fixtures, "lint_traps.expected"))
             if line.strip() and not line.startswith("#")]
    expected = [(where, rule) for where, rule in lines]
    out = c.json("lint", "--json", "--platform", "darwin", "lint_traps.xml",
                 "no_root.xml", "mismatched_tags.xml", expect_exit=1)
    actual = [(f"{f['file']}:{f['line']}:{f['column']}", f["rule"])
              for f in out["findings"]]
    for item in sorted(set(expected) - set(actual)):
        c.expect(False, f"missing finding {item}")
    for item in sorted(set(actual) - set(expected)):
        c.expect(False, f"unexpected finding {item}")
    if set(actual) == set(expected):
        c.expect(actual == expected, "findings come in document order")
    for f in out["findings"]:
        c.expect(f["severity"] == "warning" and f["message"], f"finding {f}")
    rules = [line.split(":")[0] for line in c.run("lint", "--rules").splitlines()]
    docs_text = open(docs, encoding="utf-8").read()
    documented = set(re.findall(r"^## (\S+)", docs_text, re.M))
    squeezed_docs = " ".join(docs_text.split())
    covered = {rule for _, rule in expected}
    for rule in rules:
        c.expect(rule in covered, f"rule {rule} has no trap in the fixtures")
        c.expect(rule in documented, f"rule {rule} is not in docs/lint.md")
        explanation = c.run("lint", "--explain", rule)
        c.expect(explanation.startswith(rule + ": "), f"lint --explain {rule}")
        body = " ".join(explanation.partition("\n\n")[2].split())
        c.expect(body and body in squeezed_docs,
                 f"docs/lint.md lacks the explanation of {rule}")
    c.expect(len(rules) >= 20, f"the rule list ({len(rules)})")


def check_sarif_log(c, log, rules, findings):
    """One SARIF 2.1.0 log, member by member, against the findings as JSON."""
    c.expect(log.get("version") == "2.1.0", "SARIF version")
    c.expect(log.get("$schema", "").endswith("sarif-schema-2.1.0.json"), "SARIF $schema")
    c.expect(list(log) == ["version", "$schema", "runs"], f"SARIF members {list(log)}")
    c.expect(len(log["runs"]) == 1, "one run")
    run = log["runs"][0]
    driver = run["tool"]["driver"]
    c.expect(driver["name"] == "qvfm", "driver name")
    c.expect(re.fullmatch(r"\d+\.\d+\.\d+", driver["version"]) is not None, "driver version")
    ids = [rule["id"] for rule in driver["rules"]]
    c.expect(ids == rules, f"driver rules {ids[:3]}...")
    for rule in driver["rules"]:
        for member in ("shortDescription", "fullDescription", "help"):
            c.expect(isinstance(rule[member]["text"], str) and rule[member]["text"],
                     f"{rule['id']} {member}")
        # A link only where the build names a place for docs/lint.md.
        c.expect(rule.get("helpUri", "lint.md#" + rule["id"]).endswith("lint.md#" + rule["id"]),
                 f"{rule['id']} helpUri {rule.get('helpUri')}")
    c.expect(run["columnKind"] == "utf16CodeUnits", "columnKind")
    c.expect(run["invocations"] == [{"executionSuccessful": True}],
             f"invocations {run['invocations']}")
    results = run["results"]
    c.expect(len(results) == len(findings), f"one result per finding ({len(results)})")
    for result, finding in zip(results, findings):
        c.expect(result["ruleId"] == finding["rule"], f"ruleId {result['ruleId']}")
        c.expect(ids[result["ruleIndex"]] == finding["rule"], "ruleIndex")
        c.expect(result["level"] == "warning", "level")
        c.expect(result["message"]["text"] == finding["message"], "message.text")
        location = result["locations"][0]["physicalLocation"]
        c.expect(location["artifactLocation"] == {"uri": finding["file"],
                                                  "uriBaseId": "SRCROOT"},
                 f"artifactLocation {location['artifactLocation']}")
        c.expect(run["originalUriBaseIds"]["SRCROOT"]["uri"].endswith("/"),
                 "SRCROOT is a directory")
        if finding["line"]:
            c.expect(location["region"] == {"startLine": finding["line"],
                                            "startColumn": finding["column"]},
                     f"region {location.get('region')}")
        else:
            c.expect("region" not in location, "no region without a position")


def check_sarif(c):
    files = ["lint_traps.xml", "no_root.xml"]
    rules = [line.split(":")[0] for line in c.run("lint", "--rules").splitlines()]
    findings = c.json("lint", "--json", *files, expect_exit=1)["findings"]
    log = c.json("lint", "--format", "sarif", *files, expect_exit=1)
    check_sarif_log(c, log, rules, findings)
    c.expect(c.json("lint", "--format", "json", *files, expect_exit=1)["findings"] == findings,
             "--format json is --json")
    c.expect(list(c.json("lint", "--json", "clean.xml")) ==
             ["tool", "version", "platform", "findings", "errors"],
             "lint JSON members in order")
    # A file that cannot be read is reported in the output too, not only on
    # standard error.
    errors = c.json("lint", "--json", "clean.xml", "missing.xml", expect_exit=2)["errors"]
    c.expect([e["file"] for e in errors] == ["missing.xml"] and
             errors[0]["message"].startswith("missing.xml: error: cannot open"),
             f"lint --json errors {errors}")
    invocation = c.json("lint", "--format", "sarif", "clean.xml", "missing.xml",
                        expect_exit=2)["runs"][0]["invocations"][0]
    notes = invocation.get("toolExecutionNotifications", [])
    c.expect(invocation["executionSuccessful"] is False and len(notes) == 1 and
             notes[0]["level"] == "error" and
             notes[0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"] ==
             "missing.xml", f"SARIF invocation {invocation}")
    c.expect(list(findings[0]) == ["file", "line", "column", "severity", "rule", "message"],
             "finding members in order")
    refs = ["--runtime", "runtime.xml", "--function", "AppFlag:2", "refs"]
    refs_rules = ["undefined-feature", "unused-feature", "unexercised-feature",
                  "undefined-at-runtime"]
    findings = c.json("refs", "--json", *refs, expect_exit=1)["findings"]
    log = c.json("refs", "--format", "sarif", *refs, expect_exit=1)
    check_sarif_log(c, log, refs_rules, findings)
    out = c.json("refs", "--json", *refs, expect_exit=1)
    c.expect(list(out) == ["tool", "version", "runtime", "findings", "summary", "notes"],
             f"refs JSON members in order {list(out)}")
    # With usage files: findings without a position (the usage file is the
    # artifact), and the join's summary in the run's properties.
    usage = ["--usage", "usage/run1.json", *refs]
    out = c.json("refs", "--json", *usage, expect_exit=1)
    log = c.json("refs", "--format", "sarif", *usage, expect_exit=1)
    # SARIF shows a stray byte as a visible escape, JSON keeps it (\udcXX).
    shown = [dict(f, message=re.sub("[\udc80-\udcff]",
                                    lambda m: "\\x%02x" % (ord(m.group()) - 0xDC00),
                                    f["message"]))
             for f in out["findings"]]
    check_sarif_log(c, log, refs_rules, shown)
    c.expect({f["rule"] for f in out["findings"] if not f["line"]} == {"undefined-at-runtime"},
             "only undefined-at-runtime has no position")
    summary = {k: v for k, v in out["usage"].items() if k != "features"}
    c.expect(log["runs"][0]["properties"] == {"qvfmUsage": summary},
             f"SARIF usage summary {log['runs'][0].get('properties')}")


def check_baseline(c):
    """refs --write-baseline, then --baseline: nothing left, whatever the lines."""
    import shutil
    import tempfile
    with tempfile.TemporaryDirectory() as scratch:
        baseline = os.path.join(scratch, "baseline.json")
        tree = os.path.join(scratch, "refs")
        shutil.copytree(os.path.join(c.fixtures, "refs"), tree)
        args = ["--runtime", "runtime.xml", tree]
        main = os.path.join(tree, "app", "main.cc")
        # Two findings of one rule, file and name make one entry.
        open(main, "a").write('bool again = IsFeatureEnabled("Edtor");\n')
        written = subprocess.run([*c.qvfm, "refs", "--write-baseline", baseline, *args],
                                 cwd=c.fixtures, capture_output=True, text=True,
                                 timeout=120)
        keys = json.load(open(baseline))["findings"]
        c.expect(keys and all(list(k) == ["rule", "file", "name"] for k in keys),
                 "the baseline holds rule, file and name")
        c.expect(f"wrote {len(keys)} baseline entries for {len(keys) + 1} findings"
                 in written.stderr, f"the entries are counted: {written.stderr!r}")
        c.run("refs", "--baseline", baseline, *args)
        # The same tree spelt another way is the same tree.
        c.run("refs", "--baseline", baseline, "--runtime", "runtime.xml",
              os.path.join(scratch, ".", "refs", ""))
        text = open(main).read()
        open(main, "w").write("// a line more\n" + text)
        c.run("refs", "--baseline", baseline, *args)
        open(main, "a").write('bool n = IsFeatureEnabled("New/Typo");\n')
        out = c.run("refs", "--baseline", baseline, *args, expect_exit=1)
        c.expect(out.count("warning:") == 1 and "New/Typo" in out,
                 f"only the new finding is reported: {out!r}")


def check_memory(c):
    """Under a small address-space limit, a huge input is refused as out of
    memory with its name, never read cut short; a huge sparse file (NUL
    bytes) is refused as binary data at its first chunk, not read whole."""
    import resource
    import tempfile

    def limited():
        limit = 512 * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    with tempfile.TemporaryDirectory() as scratch:
        huge = os.path.join(scratch, "huge.cc")
        with open(huge, "wb") as out:
            out.truncate(2 * 1024 * 1024 * 1024)  # sparse: no disk used
        for args in (["list", "--runtime", huge], ["lint", huge]):
            result = subprocess.run([*c.qvfm, *args], capture_output=True, text=True,
                                    timeout=120, preexec_fn=limited)
            c.expect(result.returncode == 2 and
                     f"{huge}:1: error: binary data (a NUL byte)" in result.stderr,
                     f"{args[0]} on a huge sparse file: {result.returncode} "
                     f"{result.stderr!r}")
        # A name of 100,000 components (200 KB) needs no more memory than
        # its size: the commands keep no copy of each ancestor's path.
        long_name = os.path.join(scratch, "long-name.xml")
        with open(long_name, "w", encoding="ascii") as out:
            out.write('<Features><Feature name="%s" enabled="1" '
                      'configurableInRelease="1"/></Features>' % "/".join(["s"] * 100_000))
        for args, code in ((["list", "--runtime", long_name], 0),
                           # one argument holds at most 128 KB
                           (["check", "--runtime", long_name, "/".join(["s"] * 50_000)], 0),
                           (["tree", "--runtime", long_name], 0),
                           (["diff", "--builtin", long_name], 1)):
            result = subprocess.run([*c.qvfm, *args], capture_output=True, text=True,
                                    timeout=120, preexec_fn=limited)
            c.expect(result.returncode == code and not result.stderr,
                     f"{args[0]} on a name of 100,000 components: "
                     f"{result.returncode} {result.stderr[:200]!r}")
        # 300 MB of text: the string that holds it outgrows the limit.
        text = os.path.join(scratch, "text.xml")
        with open(text, "wb") as out:
            block = b" " * (1 << 20)
            for _ in range(300):
                out.write(block)
        for args in (["list", "--runtime", text], ["lint", text]):
            result = subprocess.run([*c.qvfm, *args], capture_output=True, text=True,
                                    timeout=120, preexec_fn=limited)
            c.expect(result.returncode == 2 and
                     f"{args[-1]}: error: out of memory" in result.stderr,
                     f"{args[0]} on a huge input: {result.returncode} {result.stderr!r}")
        # refs reads no source past its bound, and says so.
        result = subprocess.run([*c.qvfm, "refs", huge], capture_output=True,
                                text=True, timeout=120, preexec_fn=limited)
        c.expect(result.returncode == 2 and
                 f"{huge}: error: larger than 256 MiB, not read" in result.stderr,
                 f"refs on a huge input: {result.returncode} {result.stderr!r}")


def check_color(c):
    escape = "\x1b["
    always = c.run("check", "--color", "always", "AboutDialogCaching")
    c.expect(escape + "32menabled" in always, "--color always paints answers")
    c.expect(escape not in c.run("check", "--color", "never", "AboutDialogCaching"),
             "--color never")
    c.expect(escape not in c.run("check", "AboutDialogCaching"),
             "--color auto into a pipe")
    if "lint" not in c.without:
        lint = c.run("lint", "--color", "always", "lint_traps.xml", expect_exit=1)
        c.expect(escape + "1;35mwarning:" in lint, "lint paints warnings")
    c.expect(escape not in c.run("list", "--json", "--color", "always"),
             "JSON is never painted")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--docs", help="docs/lint.md, for lint-rules")
    parser.add_argument("--schema", help="the schema file, for schema")
    parser.add_argument("check", choices=["json-shape", "agreement", "lint-rules",
                                            "color", "sarif", "baseline", "memory",
                                            "schema"])
    parser.add_argument("--platform", default="linux",
                        help="the tool's default platform")
    parser.add_argument("--emulator", default="",
                        help="runs the tool (a ';'-separated command, as "
                             "CMake lists are), for a cross build")
    parser.add_argument("--without", action="append", default=[],
                        metavar="COMMAND", help="a command the build leaves out")
    options = parser.parse_args()
    qvfm = [part for part in options.emulator.split(";") if part] + [options.qvfm]
    c = Checker(qvfm, options.fixtures, options.platform, options.without)
    if options.check == "json-shape":
        check_json_shape(c)
    elif options.check == "agreement":
        check_agreement(c)
    elif options.check == "color":
        check_color(c)
    elif options.check == "sarif":
        check_sarif(c)
    elif options.check == "baseline":
        check_baseline(c)
    elif options.check == "memory":
        check_memory(c)
    elif options.check == "schema":
        check_schema(c, options.schema)
    else:
        check_lint_rules(c, options.docs)
    print(f"{c.checks - c.failures} passed, {c.failures} failed")
    return 1 if c.failures or not c.checks else 0


if __name__ == "__main__":
    sys.exit(main())
