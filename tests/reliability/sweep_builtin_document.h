// The out-of-memory sweeps' small built-in document: built with
// QVFM_SWEEP_BUILTIN_DOCUMENT (the path of sweep_builtin_features.xml), a
// test program reads that file in place of the real built-in document from
// before main() to its end, so a whole initialisation is a few hundred
// allocations instead of some 30,000.
#ifndef QVFM_TESTS_RELIABILITY_SWEEP_BUILTIN_DOCUMENT_H_
#define QVFM_TESTS_RELIABILITY_SWEEP_BUILTIN_DOCUMENT_H_

#include "documents/builtin_document.h"
#include "support/test_support.h"

namespace qv::testing {

#ifdef QVFM_SWEEP_BUILTIN_DOCUMENT
inline const detail::ScopedBuiltinDocument g_sweepBuiltinDocument(
    ReadFile(QVFM_SWEEP_BUILTIN_DOCUMENT));
#endif

}  // namespace qv::testing

#endif  // QVFM_TESTS_RELIABILITY_SWEEP_BUILTIN_DOCUMENT_H_
