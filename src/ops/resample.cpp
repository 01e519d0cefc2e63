/*
 * Scales a block of cells by summing distance weights and cutting the sums at a threshold.
 * PairAxis matches source and target cells along each axis, and each set source cell adds its
 * CellWeight to the paired target's entry in WeightTable. The smallest and largest sums then fix
 * the threshold that decides which target cells are set.
 */
#include "ops/resample.h"

#include <cfloat>
#include <cmath>

// Every real here is a float rounded at each operation; the figures the
// resampling produces depend on it.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in single precision");

namespace {

struct CellPair {
  int source, target;
};

// Pairs the cells of one axis of s source and t target cells: the walk runs
// over the larger side and gives each of its cells one cell of the smaller.
int PairAxis(int s, int t, std::array<CellPair, kRows>& pairs) {
  // The ratio is kept at or below 1, and cell centres are scaled by it. From 16 to 32, r = 0.5 and
  // targets 1 and 2 both pair with source 1; from 32 to 16, sources 1 and 2 share target 1. The
  // count is the larger of s and t, so neither may exceed kRows.
  float r = static_cast<float>(s) / static_cast<float>(t);
  int count = 0;
  if (r <= 1.0f) {
    for (int k = 1; k <= t; ++k) {
      int paired = static_cast<int>(std::floor((static_cast<float>(k) - 0.5f) * r)) + 1;
      pairs[static_cast<size_t>(count++)] = {paired, k};
    }
  } else {
    r = 1.0f / r;
    for (int k = 1; k <= s; ++k) {
      int paired = static_cast<int>(std::floor((static_cast<float>(k) - 0.5f) * r)) + 1;
      pairs[static_cast<size_t>(count++)] = {k, paired};
    }
  }
  return count;
}

float& Weight(EditorState& e, int row, int column) {
  return e.WeightTable[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

}  // namespace

float CellWeight(int tr, int tc, float py, float px, int sr, int sc, float ps) {
  float dy = (static_cast<float>(tr) - 0.5f) * py - (static_cast<float>(sr) - 0.5f) * ps;
  float dx = (static_cast<float>(tc) - 0.5f) * px - (static_cast<float>(sc) - 0.5f) * ps;
  float d = std::sqrt(dy * dy + dx * dx);
  return d == 0.0f ? 1.0f : 1.0f / d;
}

void ResampleBlock(EditorState& e, const std::array<std::string, kRows>& source, int h, int w, int th, int tw,
                   float ps, float py, float px, std::array<std::string, kRows>& target) {
  std::array<CellPair, kRows> rows{}, columns{};
  const int rowCount = PairAxis(h, th, rows);
  const int columnCount = PairAxis(w, tw, columns);

  for (int i = 0; i < rowCount; ++i) {
    const CellPair rp = rows[static_cast<size_t>(i)];
    const std::string& line = source[static_cast<size_t>(rp.source - 1)];
    for (int j = 0; j < columnCount; ++j) {
      const CellPair cp = columns[static_cast<size_t>(j)];
      // When shrinking, several source cells add to one target, so the table must start at 0.
      if (line[static_cast<size_t>(cp.source - 1)] == '#')
        Weight(e, rp.target, cp.target) += CellWeight(rp.target, cp.target, py, px, rp.source, cp.source, ps);
    }
  }

  float lo = 1.2f, hi = 0.0f;
  for (int v = 1; v <= th; ++v) {
    for (int u = 1; u <= tw; ++u) {
      const float sum = Weight(e, v, u);
      if (sum == 0.0f) continue;
      if (sum < lo) lo = sum;
      if (sum > hi) hi = sum;
    }
  }

  const float loScaled = lo * 0.9f;
  // A larger ThickWeight pulls the threshold towards the low end and sets more cells. With equal
  // weights, hi = 1 and lo = 0.5 give (1 + 0.45) / 2 = 0.725.
  float threshold = (hi * e.ThinWeight + loScaled * e.ThickWeight) / (e.ThinWeight + e.ThickWeight);
  // Here lo is still 1.2 and hi 0; a threshold above 0 leaves every cell '-'.
  if (hi < loScaled) threshold = 0.0001f;  // no cell received weight

  for (int v = 1; v <= th; ++v) {
    std::string& out = target[static_cast<size_t>(v - 1)];
    if (out.size() < static_cast<size_t>(tw)) out.resize(static_cast<size_t>(tw), '-');
    for (int u = 1; u <= tw; ++u) {
      float& sum = Weight(e, v, u);
      out[static_cast<size_t>(u - 1)] = sum >= threshold ? '#' : '-';
      // Cleared for the next call, which adds to these entries.
      sum = 0.0f;
    }
  }
}
