// The C names' buffers.
#include "api/c_name.h"

namespace qv::detail {

namespace {

// What a default string holds without allocating.
const std::size_t kInlineCapacity = std::string().capacity();

// The calling thread's buffer for long names, reached through one call so
// that the thread-local lookups happen once per name, not once per use.
[[gnu::noinline]] std::string& LongNameBuffer() {
  thread_local std::string buffer;
  return buffer;
}

std::string_view IfShort(std::string_view bytes) {
  return bytes.size() <= kInlineCapacity ? bytes : std::string_view();
}

}  // namespace

CName::CName(const char* data, std::size_t length)
    : inline_(IfShort(CBytes(data, length))), name_(&inline_) {
  if (length > kInlineCapacity && data != nullptr) {
    std::string& buffer = LongNameBuffer();
    buffer.assign(data, length);
    name_ = &buffer;
  }
}

}  // namespace qv::detail
