/*
 * Builds the joined form of a name in a fixed array, switching to a heap string when the next
 * piece would not fit.
 */
#include "manager/feature_path.h"

#include <cstring>

namespace qv::detail {

AncestorBuffer::AncestorBuffer(std::string_view name) {
  ForEachPathComponent(name, [this](std::string_view component) {
    if (size_ != 0) Append("/");
    Append(component);
  });
}

void AncestorBuffer::Append(std::string_view text) {
  if (!onHeap_ && size_ + text.size() > kInlineSize) {
    // Carries over what is already joined; from here on only heap_ grows and is viewed.
    heap_.assign(inline_, size_);
    onHeap_ = true;
  }
  if (onHeap_) {
    heap_.append(text);
    size_ = heap_.size();
    return;
  }
  std::memcpy(inline_ + size_, text.data(), text.size());
  size_ += text.size();
}

std::string_view AncestorBuffer::View() const {
  return onHeap_ ? std::string_view(heap_) : std::string_view(inline_, size_);
}

}  // namespace qv::detail
