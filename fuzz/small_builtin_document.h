// A small built-in document for the harnesses, so that an execution does not
// spend its time decoding and reading the 784 features of the shipped one:
// the tests' fixture (tests/support/builtin_fixture.xml), compiled in by the
// build. It has every construct of a built-in document and the built-in
// names the harnesses ask for.
#ifndef QVFM_FUZZ_SMALL_BUILTIN_DOCUMENT_H_
#define QVFM_FUZZ_SMALL_BUILTIN_DOCUMENT_H_

#include <string_view>

namespace qv::fuzz {

std::string_view SmallBuiltinDocument();

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_SMALL_BUILTIN_DOCUMENT_H_
