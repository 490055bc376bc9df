// Links into a test program to put tests/support/builtin_fixture.xml in
// place of the shipped built-in document from before main() to the end, so
// that the program's managers do not depend on data/builtin_features.xml.
// Only data/builtin_features_test.cc checks the shipped document (reading it
// directly, not through a manager).
#include "documents/builtin_document.h"
#include "support/test_support.h"

namespace qv::testing {
namespace {

const detail::ScopedBuiltinDocument g_builtinFixture(
    ReadFile(SourcePath("tests/support/builtin_fixture.xml")));

}  // namespace
}  // namespace qv::testing
