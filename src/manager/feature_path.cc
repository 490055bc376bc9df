#include "manager/feature_path.h"

#include <cstring>

namespace qv::detail {

void AncestorBuffer::Assign(std::string_view text) {
  size_ = 0;
  on_heap_ = false;
  Append('\0', text);
}

void AncestorBuffer::Append(char separator, std::string_view component) {
  const std::size_t extra = component.size() + (separator != '\0' ? 1 : 0);
  if (!on_heap_ && size_ + extra > kInlineSize) {
    heap_.assign(inline_, size_);
    on_heap_ = true;
  }
  if (on_heap_) {
    if (separator != '\0') heap_.push_back(separator);
    heap_.append(component);
    size_ = heap_.size();
    return;
  }
  if (separator != '\0') inline_[size_++] = separator;
  std::memcpy(inline_ + size_, component.data(), component.size());
  size_ += component.size();
}

std::string_view AncestorBuffer::View() const {
  return on_heap_ ? std::string_view(heap_) : std::string_view(inline_, size_);
}

}  // namespace qv::detail
