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

// Joins the components of an odd name (one with a leading or doubled "/")
// without a heap allocation for names of up to kInlineSize characters.
class AncestorBuffer {
 public:
  static constexpr std::size_t kInlineSize = 256;

  void Assign(std::string_view text);
  void Append(char separator, std::string_view component);
  std::string_view View() const;

 private:
  char inline_[kInlineSize];  // not zeroed: only [0, size_) is read
  std::size_t size_ = 0;
  std::string heap_;  // used once the name outgrows inline_
  bool on_heap_ = false;
};

// Calls fn(std::string_view ancestor) for each ancestor path of `name`,
// top-level first: for k from 1 to n - 1, the first k of its n components
// ("/"-separated tokens) joined by "/". Stops early when fn returns false.
// For a plain name the ancestors are prefixes of the name itself; only a name
// with a leading or doubled "/" has them joined into a buffer.
template <class Fn>
void ForEachAncestorPath(std::string_view name, Fn&& fn) {
  AncestorBuffer joined;
  bool plain = true;  // the components so far are a prefix of name
  bool have_previous = false;
  std::string_view previous;  // the last component seen
  std::size_t expected_start = 0;
  bool keep_going = true;
  ForEachPathComponent(name, [&](std::string_view component) {
    if (!keep_going) return;
    const std::size_t start =
        static_cast<std::size_t>(component.data() - name.data());
    if (have_previous) {
      // `previous` is not the last component: the path up to it is an
      // ancestor.
      const std::string_view ancestor =
          plain ? name.substr(
                      0, static_cast<std::size_t>(
                             previous.data() + previous.size() - name.data()))
                : joined.View();
      keep_going = fn(ancestor);
      if (!keep_going) return;
    }
    if (plain && start != expected_start) {
      plain = false;
      if (have_previous) {
        joined.Assign(name.substr(
            0, static_cast<std::size_t>(previous.data() + previous.size() -
                                        name.data())));
      }
    }
    if (!plain) {
      if (have_previous) {
        joined.Append('/', component);
      } else {
        joined.Assign(component);
      }
    }
    expected_start = start + component.size() + 1;
    previous = component;
    have_previous = true;
  });
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FEATURE_PATH_H_
