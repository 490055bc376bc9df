// The generation of the library's answers: it changes whenever an answer
// handed out may change (SetFeatureEnabled(), initialisation, tear-down), so
// that a qv::Feature handle knows when its cached answer is stale.
#ifndef QVFM_MANAGER_ANSWER_GENERATION_H_
#define QVFM_MANAGER_ANSWER_GENERATION_H_

#include <atomic>
#include <cstdint>

namespace qv::detail {

// Starts at 1, so that 0 never matches.
extern std::atomic<std::uint64_t> g_answerGeneration;

// Relaxed, here and in AdvanceAnswerGeneration(), as are the handles' own
// loads and stores of their cached answers: the generation changes only
// where the host guarantees that no other call into the library runs, so
// whatever the host does to keep those calls apart (joining a thread,
// taking its own lock) already orders the change before every later query.
// The value is all a reader needs of it.
inline std::uint64_t AnswerGeneration() {
  return g_answerGeneration.load(std::memory_order_relaxed);
}

// Called only where the host guarantees no concurrent call into the library
// (initialisation, tear-down, SetFeatureEnabled()).
inline void AdvanceAnswerGeneration() {
  g_answerGeneration.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_ANSWER_GENERATION_H_
