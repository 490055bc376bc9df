/*
 * Defines the counter, constant-initialized so that it reads 1 even during other static
 * initialization.
 */
#include "manager/answer_generation.h"

namespace qv::detail {

std::atomic<std::uint64_t> g_answerGeneration{1};

}  // namespace qv::detail
