// The components and ancestor paths of a feature name.
#ifndef QVFM_MANAGER_FEATURE_PATH_H_
#define QVFM_MANAGER_FEATURE_PATH_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::detail {

// Calls fn(std::string_view component) for each maximal run of characters
// other than '/' in `name`, in order: exactly the tokens of
// ForEachToken(name, "/", fn), found with a plain scan because every query
// splits its name.
template <class Fn>
void ForEachPathComponent(std::string_view name, Fn&& fn) {
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (end > start) fn(name.substr(start, end - start));
    start = end + 1;
  }
}

// The components of a name joined by single "/"s: the plain form of an odd
// name (one with a leading or doubled "/"), without a heap allocation for
// names of up to kInlineSize characters.
class AncestorBuffer {
 public:
  static constexpr std::size_t kInlineSize = 256;

  explicit AncestorBuffer(std::string_view name);
  std::string_view View() const;

 private:
  void Append(std::string_view text);

  char inline_[kInlineSize];  // not zeroed: only [0, size_) is read
  std::size_t size_ = 0;
  std::string heap_;  // used once the name outgrows inline_
  bool onHeap_ = false;
};

// Calls fn(std::string_view ancestor) for each ancestor path of `name`,
// top-level first: for k from 1 to n - 1, the first k of its n components
// ("/"-separated tokens) joined by "/". Stops early when fn returns false.
template <class Fn>
void ForEachAncestorPath(std::string_view name, Fn&& fn) {
  constexpr auto npos = std::string_view::npos;
  // While the name is plain, its ancestors are its own prefixes before each
  // "/" that a component follows.
  std::size_t slash = name.find('/');
  for (; slash != npos; slash = name.find('/', slash + 1)) {
    const bool last = slash + 1 == name.size();  // a trailing "/"
    if (last) return;
    if (slash == 0 || name[slash + 1] == '/') break;  // odd from here on
    if (!fn(name.substr(0, slash))) return;
  }
  if (slash == npos) return;
  // An odd name: joined once into its plain form, whose prefixes up to
  // `slash` are the name's own and were handed out already.
  const AncestorBuffer joined(name);
  const std::string_view plain = joined.View();
  for (std::size_t at = plain.find('/', slash); at != npos;
       at = plain.find('/', at + 1)) {
    if (!fn(plain.substr(0, at))) return;
  }
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FEATURE_PATH_H_
