// Myers' O(ND) difference algorithm over lines. The edits prune makes are
// few and small, so D stays small and the kept rounds cost little; past a
// bound the middle of the files is given as one replaced block, which is
// still a correct diff.
#include "prune/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qvfm_prune {

namespace {

constexpr std::ptrdiff_t kMaxEditDistance = 1024;
constexpr std::size_t kContext = 3;

using LineList = std::vector<std::string_view>;

// The lines of a text, each with its line end.
LineList Lines(std::string_view text) {
  LineList lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

enum class Op { kKeep, kRemove, kAdd };
struct Step {
  Op op;
  std::size_t line;  // in `before` for kKeep and kRemove, `after` for kAdd
};

// Myers' search state: the furthest x on each diagonal k (offset, since k
// may be negative), and a copy of it before each round for the walk back.
class Trace {
 public:
  explicit Trace(std::ptrdiff_t limit)
      : offset_(limit + 1), row_(static_cast<std::size_t>(2 * limit + 3), 0) {}
  std::ptrdiff_t& At(std::ptrdiff_t k) { return Cell(row_, k); }
  std::ptrdiff_t At(std::size_t round, std::ptrdiff_t k) {
    return Cell(rounds_[round], k);
  }
  void Keep() { rounds_.push_back(row_); }
  // Whether the path to diagonal k in round d came down (an insertion)
  // rather than right (a removal), given the furthest x on k - 1 and k + 1.
  static bool Down(std::ptrdiff_t k, std::ptrdiff_t d, std::ptrdiff_t left,
                   std::ptrdiff_t right) {
    return k == -d || (k != d && left < right);
  }

 private:
  std::ptrdiff_t& Cell(std::vector<std::ptrdiff_t>& row,
                       std::ptrdiff_t k) const {
    return row[static_cast<std::size_t>(k + offset_)];
  }
  std::ptrdiff_t offset_;
  std::vector<std::ptrdiff_t> row_;
  std::vector<std::vector<std::ptrdiff_t>> rounds_;
};

// The steps from (0, 0) to (n, m) found in `d` rounds, in order.
std::vector<Step> WalkBack(Trace& trace, std::ptrdiff_t d, std::ptrdiff_t n,
                           std::ptrdiff_t m) {
  std::vector<Step> reversed;
  std::ptrdiff_t x = n;
  std::ptrdiff_t y = m;
  auto diagonal = [&](std::ptrdiff_t toX, std::ptrdiff_t toY) {
    while (x > toX && y > toY) {
      --y;
      reversed.push_back({Op::kKeep, static_cast<std::size_t>(--x)});
    }
  };
  for (std::ptrdiff_t e = d; e > 0; --e) {
    const auto round = static_cast<std::size_t>(e);
    const std::ptrdiff_t k = x - y;
    const bool down =
        Trace::Down(k, e, trace.At(round, k - 1), trace.At(round, k + 1));
    const std::ptrdiff_t fromK = down ? k + 1 : k - 1;
    const std::ptrdiff_t fromX = trace.At(round, fromK);
    const std::ptrdiff_t fromY = fromX - fromK;
    // The snake after the step, then the step itself.
    diagonal(fromX + (down ? 0 : 1), fromY + (down ? 1 : 0));
    if (down) {
      reversed.push_back({Op::kAdd, static_cast<std::size_t>(--y)});
    } else {
      reversed.push_back({Op::kRemove, static_cast<std::size_t>(--x)});
    }
  }
  diagonal(0, 0);
  return {reversed.rbegin(), reversed.rend()};
}

// The shortest edit script from a to b, or false past the bound.
bool ShortestScript(const LineList& a, const LineList& b,
                    std::vector<Step>& script) {
  const auto n = static_cast<std::ptrdiff_t>(a.size());
  const auto m = static_cast<std::ptrdiff_t>(b.size());
  const std::ptrdiff_t limit = std::min(n + m, kMaxEditDistance);
  Trace trace(limit);
  for (std::ptrdiff_t d = 0; d <= limit; ++d) {
    trace.Keep();
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = Trace::Down(k, d, trace.At(k - 1), trace.At(k + 1))
                             ? trace.At(k + 1)
                             : trace.At(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m &&
             a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      trace.At(k) = x;
      if (x >= n && y >= m) {
        script = WalkBack(trace, d, n, m);
        return true;
      }
    }
  }
  return false;
}

// The fallback past the bound: common first and last lines kept, the
// middle removed and added whole.
std::vector<Step> BlockScript(const LineList& a, const LineList& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<Step> script;
  for (std::size_t i = 0; i < head; ++i) script.push_back({Op::kKeep, i});
  for (std::size_t i = head; i < a.size() - tail; ++i) {
    script.push_back({Op::kRemove, i});
  }
  for (std::size_t i = head; i < b.size() - tail; ++i) {
    script.push_back({Op::kAdd, i});
  }
  for (std::size_t i = a.size() - tail; i < a.size(); ++i) {
    script.push_back({Op::kKeep, i});
  }
  return script;
}

void AppendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (line.empty() || line.back() != '\n') {
    out += "\n\\ No newline at end of file\n";
  }
}

std::string Range(std::size_t start, std::size_t count) {
  // diff numbers an empty range by the line before it.
  std::string text = std::to_string(count == 0 ? start : start + 1);
  if (count != 1) text += "," + std::to_string(count);
  return text;
}

// Just past the last change of the hunk whose first change is at `first`:
// changes closer than twice the context share a hunk.
std::size_t HunkEnd(const std::vector<Step>& script, std::size_t first) {
  std::size_t end = first;
  std::size_t keptRun = 0;
  for (std::size_t j = first; j < script.size(); ++j) {
    if (script[j].op != Op::kKeep) {
      keptRun = 0;
      end = j + 1;
    } else if (++keptRun > 2 * kContext) {
      break;
    }
  }
  return end;
}

// The hunk of steps [start, stop), with its @@ line.
std::string Hunk(const std::vector<Step>& script, std::size_t start,
                 std::size_t stop, const LineList& a, const LineList& b) {
  std::size_t oldStart = 0;
  std::size_t newStart = 0;
  for (std::size_t j = 0; j < start; ++j) {
    if (script[j].op != Op::kAdd) ++oldStart;
    if (script[j].op != Op::kRemove) ++newStart;
  }
  std::size_t oldCount = 0;
  std::size_t newCount = 0;
  std::string body;
  for (std::size_t j = start; j < stop; ++j) {
    const Step& step = script[j];
    if (step.op != Op::kAdd) ++oldCount;
    if (step.op != Op::kRemove) ++newCount;
    const char mark =
        step.op == Op::kKeep ? ' ' : (step.op == Op::kRemove ? '-' : '+');
    AppendLine(body, mark, step.op == Op::kAdd ? b[step.line] : a[step.line]);
  }
  return "@@ -" + Range(oldStart, oldCount) + " +" + Range(newStart, newCount) +
         " @@\n" + body;
}

}  // namespace

std::string UnifiedDiff(std::string_view path, std::string_view before,
                        std::string_view after) {
  if (before == after) return {};
  const LineList a = Lines(before);
  const LineList b = Lines(after);
  std::vector<Step> script;
  if (!ShortestScript(a, b, script)) script = BlockScript(a, b);

  std::string out =
      "--- a/" + std::string(path) + "\n+++ b/" + std::string(path) + "\n";
  std::size_t i = 0;
  while (i < script.size()) {
    while (i < script.size() && script[i].op == Op::kKeep) ++i;
    if (i == script.size()) break;
    const std::size_t start = i >= kContext ? i - kContext : 0;
    const std::size_t stop =
        std::min(script.size(), HunkEnd(script, i) + kContext);
    out += Hunk(script, start, stop, a, b);
    i = stop;
  }
  return out;
}

}  // namespace qvfm_prune
