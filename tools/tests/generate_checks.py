#!/usr/bin/env python3
"""Checks `qvfm generate` as a build uses it.

- for the built-in document and every fixture the library reads, the C++
  header compiles warning-free (-Wall -Wextra -Wpedantic -Werror, C++17)
  with each C++ compiler given, the C header (C11, trigraphs on) with each
  C compiler, and the Python module imports;
- the names of generate/odd_names.xml (quotes, backslashes, control bytes,
  "??" sequences, bytes that are not UTF-8, a NUL) come back byte for byte
  from the C++ handles and name constants, the C macros and the Python
  constants;
- the output is the same on every run, and the file is written only when
  its text changes; the checked-in generate/prefixed.h is today's output.

usage: generate_checks.py --qvfm QVFM --fixtures DIR --include DIR...
       --library LIBQVFM --cxx CXX... --cc CC...
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

failures = []

WARNINGS = ["-Wall", "-Wextra", "-Wpedantic", "-Werror"]

# The names of generate/odd_names.xml, as the library reads them.
ODD_NAMES = sorted([
    b'Quote"d', b"Back\\\\slash\\\\", b"Tab\tAnd\nNewline",
    b"What??/Trigraph??=", "Caf\u00e9/Cr\u00e8me".encode(),
    b"Not\xffUtf8\xfe", b"Octal\x017", b"Star*/Slash/*", b"Nul\x00Inside",
])


def check(condition, message):
    if not condition:
        failures.append(message)


def generate(args, documents, fmt, header):
    return subprocess.run([args.qvfm, "generate", *documents, "--format", fmt,
                           "--header", header], cwd=args.fixtures,
                          capture_output=True)


def compile_ok(command, what):
    result = subprocess.run(command, capture_output=True, text=True)
    check(result.returncode == 0,
          "%s: %s failed:\n%s" % (what, " ".join(command), result.stderr[:3000]))
    return result.returncode == 0


def identifiers(header, pattern):
    with open(header) as file:
        return re.findall(pattern, file.read(), re.MULTILINE)


def check_document_sets(args, document_sets, scratch):
    """Generates all three formats for each set of documents (each in a
    namespace or with a prefix of its own) and compiles every header in one
    unit per language and compiler; returns how many sets generated."""
    cpp_headers, c_headers = [], []
    for index, documents in enumerate(document_sets):
        what = " ".join(documents)
        cpp = os.path.join(scratch, "gen_%d.h" % index)
        c = os.path.join(scratch, "gen_%d_c.h" % index)
        py = os.path.join(scratch, "gen_%d.py" % index)
        results = [
            generate(args, [*documents, "--namespace", "set%d" % index],
                     "cpp", cpp),
            generate(args, [*documents, "--prefix", "SET%d_" % index], "c", c),
            generate(args, documents, "python", py)]
        if results[0].returncode == 2 and b"error:" in results[0].stderr:
            continue  # a document the library refuses
        for result in results:
            check(result.returncode == 0 and not result.stdout,
                  "%s: generate exited %d: %s" %
                  (what, result.returncode, result.stderr))
        cpp_headers.append(cpp)
        c_headers.append(c)
        with open(py, "rb") as file:
            source = file.read()
        check(source.isascii(), what + ": the Python module is not ASCII")
        try:
            exec(compile(source, py, "exec"), {})
        except SyntaxError as error:
            check(False, "%s: the Python module does not compile: %s" %
                  (what, error))
    includes = ["-I" + d for d in [scratch, *args.include]]
    # Each header twice: its include guard holds.
    for headers, suffix, compilers, standard in (
            (cpp_headers, ".cc", args.cxx, ["-std=c++17"]),
            (c_headers, ".c", args.cc, ["-std=c11", "-Wtrigraphs"])):
        unit = os.path.join(scratch, "use" + suffix)
        with open(unit, "w") as file:
            for header in headers * 2:
                file.write('#include "%s"\n' % os.path.basename(header))
            file.write("int main(void) { return 0; }\n")
        for compiler in compilers:
            compile_ok([compiler, *standard, *WARNINGS, *includes, "-c", unit,
                        "-o", os.devnull], "the generated headers")
    return len(cpp_headers)


def as_bytes(value):
    return value if isinstance(value, bytes) else value.encode("utf-8")


def check_odd_names(args, scratch):
    """Each language gives back the odd names byte for byte."""
    documents = ["--runtime", os.path.join("generate", "odd_names.xml")]
    cpp = os.path.join(scratch, "generated_features.h")
    c = os.path.join(scratch, "generated_features_c.h")
    py = os.path.join(scratch, "features_py.py")
    for fmt, out in (("cpp", cpp), ("c", c), ("python", py)):
        generate(args, documents, fmt, out)
    handles = identifiers(cpp, r"^inline const ::qv::Feature (\w+)\{")
    macros = identifiers(c, r"^#define (QVFM_FEATURE_\w+) ")
    includes = ["-I" + d for d in [scratch, *args.include]]
    # Each name as hex, from the handle and from the name constant.
    program = os.path.join(scratch, "names.cc")
    with open(program, "w") as file:
        file.write('#include <cstdio>\n#include "generated_features.h"\n'
                   "static void Hex(std::string_view s) {\n"
                   "  for (char c : s) std::printf(\"%02x\", (unsigned char)c);\n"
                   "  std::printf(\"\\n\");\n}\nint main() {\n")
        for handle in handles:
            file.write("  Hex(features::%s.name());\n"
                       "  Hex(features::%sName);\n" % (handle, handle))
        file.write("}\n")
    binary = os.path.join(scratch, "names")
    library = os.path.abspath(args.library)
    if compile_ok([args.cxx[0], "-std=c++17", *WARNINGS, *includes, program,
                   library, "-Wl,-rpath," + os.path.dirname(library),
                   "-o", binary], "odd names (C++ program)"):
        lines = subprocess.run([binary], capture_output=True,
                               text=True).stdout.split()
        names = [bytes.fromhex(line) for line in lines]
        check(names[0::2] == ODD_NAMES and names[1::2] == ODD_NAMES,
              "the C++ handles and names are not the document's: %r" % names)
    program_c = os.path.join(scratch, "names.c")
    with open(program_c, "w") as file:
        file.write('#include <stdio.h>\n#include "generated_features_c.h"\n'
                   "static void Hex(const char* s, size_t n) {\n"
                   "  for (size_t i = 0; i < n; ++i)"
                   " printf(\"%02x\", (unsigned char)s[i]);\n"
                   "  printf(\"\\n\");\n}\nint main(void) {\n")
        for macro in macros:
            file.write("  Hex(%s, sizeof %s - 1);\n" % (macro, macro))
        file.write("  return 0;\n}\n")
    binary_c = os.path.join(scratch, "names_c")
    if compile_ok([args.cc[0], "-std=c11", *WARNINGS, *includes, program_c,
                   "-o", binary_c], "odd names (C program)"):
        lines = subprocess.run([binary_c], capture_output=True,
                               text=True).stdout.split()
        check([bytes.fromhex(line) for line in lines] == ODD_NAMES,
              "the C macros are not the document's names: %r" % lines)
    module = {}
    with open(py, "rb") as file:
        exec(compile(file.read(), py, "exec"), module)
    values = [as_bytes(v) for k, v in sorted(module.items())
              if k.startswith("FEATURE_")]
    check(sorted(values) == ODD_NAMES,
          "the Python constants are not the document's names: %r" % values)


def check_written_once(args, scratch):
    """Same text every run; the file is left alone when it would not change."""
    header = os.path.join(scratch, "stable.h")
    documents = ["--runtime", "runtime.xml", "--builtin"]
    generate(args, documents, "cpp", header)
    with open(header, "rb") as file:
        first = file.read()
    os.utime(header, (1000000000, 1000000000))
    generate(args, documents, "cpp", header)
    check(os.stat(header).st_mtime == 1000000000,
          "generate rewrote a header whose text did not change")
    with open(header, "rb") as file:
        check(file.read() == first, "generate wrote different text twice")
    generate(args, ["--runtime", "runtime.xml"], "cpp", header)
    check(os.stat(header).st_mtime != 1000000000,
          "generate did not rewrite a header whose text changed")
    check(not [n for n in os.listdir(scratch) if n.endswith(".qvfm-tmp")],
          "generate left its temporary file behind")


def check_fixture_current(args, scratch):
    """generate/prefixed.h, which the refs cases read, is today's output."""
    header = os.path.join(scratch, "prefixed.h")
    subprocess.run([args.qvfm, "generate", "--runtime", "runtime.xml",
                    "--prefix", "f", "--namespace", "app", "--header", header],
                   cwd=args.fixtures, capture_output=True)
    with open(header, "rb") as new, \
            open(os.path.join(args.fixtures, "generate", "prefixed.h"),
                 "rb") as fixture:
        check(new.read() == fixture.read(),
              "generate/prefixed.h is not what qvfm generate writes today "
              "(in tools/tests/fixtures: qvfm generate --runtime runtime.xml "
              "--prefix f --namespace app --header generate/prefixed.h)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qvfm", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--include", nargs="+", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--cxx", nargs="+", required=True)
    parser.add_argument("--cc", nargs="+", required=True)
    args = parser.parse_args()

    document_sets = [["--builtin"]]
    for name in sorted(os.listdir(args.fixtures)):
        if name.endswith(".xml"):
            document_sets.append(["--runtime", name])
    document_sets.append(["--runtime", os.path.join("generate",
                                                    "odd_names.xml")])
    with tempfile.TemporaryDirectory() as scratch:
        compiled = check_document_sets(args, document_sets, scratch)
        check(compiled >= 8, "only %d document sets generated" % compiled)
        check_odd_names(args, scratch)
        check_written_once(args, scratch)
        check_fixture_current(args, scratch)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
