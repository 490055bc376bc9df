// Myers' O(ND) difference algorithm over lines. The edits prune makes are
// few and small, so D stays small and the kept traces cost little; past a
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

// The lines of a text, each with its line end.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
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

using LineList = std::vector<std::string_view>;

// The shortest edit script from a to b, or nothing past the bound.
bool ShortestScript(const LineList& a, const LineList& b,
                    std::vector<Step>& script) {
  const auto n = static_cast<std::ptrdiff_t>(a.size());
  const auto m = static_cast<std::ptrdiff_t>(b.size());
  const std::ptrdiff_t limit = std::min(n + m, kMaxEditDistance);
  const std::ptrdiff_t offset = limit + 1;
  std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * limit + 3), 0);
  std::vector<std::vector<std::ptrdiff_t>> trace;
  auto at = [&](std::vector<std::ptrdiff_t>& row,
                std::ptrdiff_t k) -> std::ptrdiff_t& {
    return row[static_cast<std::size_t>(k + offset)];
  };
  for (std::ptrdiff_t d = 0; d <= limit; ++d) {
    trace.push_back(v);
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1)))
                             ? at(v, k + 1)
                             : at(v, k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m &&
             a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(v, k) = x;
      if (x >= n && y >= m) {
        // Walk the trace back from (n, m).
        std::vector<Step> reversed;
        std::ptrdiff_t cx = n;
        std::ptrdiff_t cy = m;
        for (std::ptrdiff_t e = d; e > 0; --e) {
          std::vector<std::ptrdiff_t>& row = trace[static_cast<std::size_t>(e)];
          const std::ptrdiff_t ck = cx - cy;
          const bool down =
              ck == -e || (ck != e && at(row, ck - 1) < at(row, ck + 1));
          const std::ptrdiff_t pk = down ? ck + 1 : ck - 1;
          const std::ptrdiff_t px = at(row, pk);
          const std::ptrdiff_t py = px - pk;
          while (cx > px + (down ? 0 : 1) && cy > py + (down ? 1 : 0)) {
            --cx;
            --cy;
            reversed.push_back({Op::kKeep, static_cast<std::size_t>(cx)});
          }
          if (down) {
            --cy;
            reversed.push_back({Op::kAdd, static_cast<std::size_t>(cy)});
          } else {
            --cx;
            reversed.push_back({Op::kRemove, static_cast<std::size_t>(cx)});
          }
        }
        while (cx > 0 && cy > 0) {
          --cx;
          --cy;
          reversed.push_back({Op::kKeep, static_cast<std::size_t>(cx)});
        }
        script.assign(reversed.rbegin(), reversed.rend());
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
  if (line.empty() || line.back() != '\n')
    out += "\n\\ No newline at end of file\n";
}

std::string Range(std::size_t start, std::size_t count) {
  // diff numbers an empty range by the line before it.
  std::string text = std::to_string(count == 0 ? start : start + 1);
  if (count != 1) text += "," + std::to_string(count);
  return text;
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
  // Each hunk: the changed steps and up to kContext kept lines around them,
  // hunks closer than twice that merged.
  std::size_t i = 0;
  while (i < script.size()) {
    while (i < script.size() && script[i].op == Op::kKeep) ++i;
    if (i == script.size()) break;
    std::size_t start = i >= kContext ? i - kContext : 0;
    std::size_t end = i;
    std::size_t keptRun = 0;
    for (std::size_t j = i; j < script.size(); ++j) {
      if (script[j].op == Op::kKeep) {
        if (++keptRun > 2 * kContext) break;
      } else {
        keptRun = 0;
        end = j + 1;
      }
    }
    const std::size_t stop = std::min(script.size(), end + kContext);
    // Where the hunk starts in each file.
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
      switch (step.op) {
        case Op::kKeep:
          ++oldCount;
          ++newCount;
          AppendLine(body, ' ', a[step.line]);
          break;
        case Op::kRemove:
          ++oldCount;
          AppendLine(body, '-', a[step.line]);
          break;
        case Op::kAdd:
          ++newCount;
          AppendLine(body, '+', b[step.line]);
          break;
      }
    }
    out += "@@ -" + Range(oldStart, oldCount) + " +" +
           Range(newStart, newCount) + " @@\n" + body;
    i = stop;
  }
  return out;
}

}  // namespace qvfm_prune
