#include "fonts/similar_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Area resampling of a side x side picture to kIndexSide x kIndexSide: each
// new dot averages the old dots under it, weighted by the overlap.
std::vector<float> Resampled(const std::vector<float>& picture, int side) {
  if (side == kIndexSide) return picture;
  std::vector<float> out(static_cast<size_t>(kIndexSide * kIndexSide), 0.0f);
  const double scale = static_cast<double>(side) / kIndexSide;  // old dots per new dot
  // The overlap of new dot i with old dots along one axis.
  std::vector<std::vector<std::pair<int, float>>> spans(kIndexSide);
  for (int i = 0; i < kIndexSide; ++i) {
    const double from = i * scale, to = (i + 1) * scale;
    for (int j = static_cast<int>(std::floor(from)); j < side && j < to; ++j) {
      const double overlap = std::min(to, j + 1.0) - std::max(from, static_cast<double>(j));
      if (overlap > 0) spans[static_cast<size_t>(i)].push_back({j, static_cast<float>(overlap / scale)});
    }
  }
  for (int y = 0; y < kIndexSide; ++y)
    for (int x = 0; x < kIndexSide; ++x) {
      float sum = 0.0f;
      for (const auto& [r, wy] : spans[static_cast<size_t>(y)])
        for (const auto& [c, wx] : spans[static_cast<size_t>(x)])
          sum += wy * wx * picture[static_cast<size_t>(r * side + c)];
      out[static_cast<size_t>(y * kIndexSide + x)] = sum;
    }
  return out;
}

// One pass of a separable binomial blur with the given taps, along rows and
// then columns, the picture's outside counted as empty.
std::vector<float> Blurred(const std::vector<float>& in, int side, const std::vector<float>& taps) {
  const int half = static_cast<int>(taps.size() / 2);
  std::vector<float> across(in.size(), 0.0f), out(in.size(), 0.0f);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float sum = 0.0f;
      for (int k = -half; k <= half; ++k)
        if (x + k >= 0 && x + k < side) sum += taps[static_cast<size_t>(k + half)] * in[static_cast<size_t>(y * side + x + k)];
      across[static_cast<size_t>(y * side + x)] = sum;
    }
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float sum = 0.0f;
      for (int k = -half; k <= half; ++k)
        if (y + k >= 0 && y + k < side)
          sum += taps[static_cast<size_t>(k + half)] * across[static_cast<size_t>((y + k) * side + x)];
      out[static_cast<size_t>(y * side + x)] = sum;
    }
  return out;
}

// The picture moved so that the centre of its ink is the picture's centre
// (bilinear, the outside empty): a glyph drawn a few dots off still meets
// its character.
std::vector<float> Centred(const std::vector<float>& in) {
  double sum = 0, sx = 0, sy = 0;
  for (int y = 0; y < kIndexSide; ++y)
    for (int x = 0; x < kIndexSide; ++x) {
      const float v = in[static_cast<size_t>(y * kIndexSide + x)];
      sum += v, sx += v * (x + 0.5), sy += v * (y + 0.5);
    }
  if (sum <= 0) return in;
  const double dx = sx / sum - kIndexSide / 2.0, dy = sy / sum - kIndexSide / 2.0;
  const auto at = [&in](int y, int x) {
    return y >= 0 && y < kIndexSide && x >= 0 && x < kIndexSide ? in[static_cast<size_t>(y * kIndexSide + x)] : 0.0f;
  };
  std::vector<float> out(in.size(), 0.0f);
  for (int y = 0; y < kIndexSide; ++y)
    for (int x = 0; x < kIndexSide; ++x) {
      const double fy = y + dy, fx = x + dx;
      const int y0 = static_cast<int>(std::floor(fy)), x0 = static_cast<int>(std::floor(fx));
      const auto wy = static_cast<float>(fy - y0), wx = static_cast<float>(fx - x0);
      out[static_cast<size_t>(y * kIndexSide + x)] =
          (1 - wy) * ((1 - wx) * at(y0, x0) + wx * at(y0, x0 + 1)) + wy * ((1 - wx) * at(y0 + 1, x0) + wx * at(y0 + 1, x0 + 1));
    }
  return out;
}

const std::vector<float> kThreeTaps = {0.25f, 0.5f, 0.25f};

// Where a dot's share goes along one axis when its direction's plane is
// smoothed (three taps, the outside dropped) and summed over the cells: to
// the cell it is in and, from a cell's edge, a quarter to the next one.
struct CellShare {
  int cell[2];
  float weight[2];
};
using CellShares = std::array<CellShare, kIndexSide>;
CellShares CellSharesOf() {
  constexpr int kCellSide = kIndexSide / kFeatureCells;
  CellShares shares{};
  for (int x = 0; x < kIndexSide; ++x) {
    CellShare& s = shares[static_cast<size_t>(x)];
    s = {{x / kCellSide, x / kCellSide}, {0.0f, 0.0f}};
    for (int k = -1; k <= 1; ++k) {
      if (x + k < 0 || x + k >= kIndexSide) continue;
      const int cell = (x + k) / kCellSide;
      s.weight[cell == s.cell[0] ? 0 : 1] += kThreeTaps[static_cast<size_t>(k + 1)];
      if (cell != s.cell[0]) s.cell[1] = cell;
    }
  }
  return shares;
}

// The picture's edges summed per direction and cell: the Sobel gradient at
// each dot (the outside empty) split into its parts along the two of the
// eight directions k * 45 degrees it lies between (0 along +x, 2 along +y,
// rows going down; one part along an axis, one along a diagonal), each part
// spread over the cells as the plane's smoothing spreads it.
std::array<float, kFeatureLength> DirectionSums(const std::vector<float>& in) {
  static const CellShares kShares = CellSharesOf();
  std::array<float, kFeatureLength> sums{};
  const auto at = [&in](int y, int x) {
    return y >= 0 && y < kIndexSide && x >= 0 && x < kIndexSide ? in[static_cast<size_t>(y * kIndexSide + x)] : 0.0f;
  };
  const auto add = [&sums](int direction, const CellShare& row, const CellShare& column, float value) {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        sums[static_cast<size_t>((direction * kFeatureCells + row.cell[i]) * kFeatureCells + column.cell[j])] +=
            value * row.weight[i] * column.weight[j];
  };
  for (int y = 0; y < kIndexSide; ++y)
    for (int x = 0; x < kIndexSide; ++x) {
      const float gx = at(y - 1, x + 1) + 2 * at(y, x + 1) + at(y + 1, x + 1) - at(y - 1, x - 1) - 2 * at(y, x - 1) -
                       at(y + 1, x - 1);
      const float gy = at(y + 1, x - 1) + 2 * at(y + 1, x) + at(y + 1, x + 1) - at(y - 1, x - 1) - 2 * at(y - 1, x) -
                       at(y - 1, x + 1);
      const float ax = std::fabs(gx), ay = std::fabs(gy);
      if (ax + ay < 1e-6f) continue;
      const int axis = ax >= ay ? (gx >= 0 ? 0 : 4) : (gy >= 0 ? 2 : 6);
      const int diagonal = gy >= 0 ? (gx >= 0 ? 1 : 3) : (gx >= 0 ? 7 : 5);
      const CellShare& row = kShares[static_cast<size_t>(y)];
      const CellShare& column = kShares[static_cast<size_t>(x)];
      add(axis, row, column, std::max(ax, ay) - std::min(ax, ay));
      add(diagonal, row, column, std::min(ax, ay) * std::sqrt(2.0f));
    }
  return sums;
}

char* PutHex(char* out, char32_t code) { return out + std::sprintf(out, "U+%04X", static_cast<unsigned>(code)); }

constexpr char kMagic[8] = {'T', 'S', 'K', 'S', 'I', 'M', '0', '3'};

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Get(const std::string& in, size_t& at, T& value) {
  if (in.size() - at < sizeof value) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

void PutText(std::string& out, const std::string& text) {
  Put(out, static_cast<uint32_t>(text.size()));
  out += text;
}

bool GetText(const std::string& in, size_t& at, std::string& text) {
  uint32_t size = 0;
  if (!Get(in, at, size) || in.size() - at < size) return false;
  text.assign(in, at, size);
  at += size;
  return true;
}

}  // namespace

std::vector<float> CoverageOfRows(const std::vector<std::string>& rows, int side) {
  std::vector<float> picture(static_cast<size_t>(side * side), 0.0f);
  for (int r = 0; r < side && r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < side && c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c)
      picture[static_cast<size_t>(r * side + c)] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#';
  return Resampled(picture, side);
}

std::vector<float> CoverageOfBytes(const std::vector<uint8_t>& bytes, int side) {
  std::vector<float> picture(static_cast<size_t>(side * side), 0.0f);
  for (size_t i = 0; i < picture.size() && i < bytes.size(); ++i) picture[i] = bytes[i] / 255.0f;
  return Resampled(picture, side);
}

// The picture centred and smoothed a little, its edges found and summed per
// direction and cell; the square roots of those sums scaled to whole numbers.
GlyphFeature FeatureOf(const std::vector<float>& coverage) {
  std::array<float, kFeatureLength> sums = DirectionSums(Blurred(Centred(coverage), kIndexSide, kThreeTaps));
  float largest = 0.0f;
  for (float& v : sums) largest = std::max(largest, v = std::sqrt(v));
  GlyphFeature feature;
  if (largest < 1e-6f) return feature;
  double length = 0;
  for (int i = 0; i < kFeatureLength; ++i) {
    const auto value = static_cast<int>(std::lround(sums[static_cast<size_t>(i)] / largest * kFeatureStep));
    feature.packed[static_cast<size_t>(i / 2)] |= static_cast<uint8_t>(value << (i % 2 == 0 ? 4 : 0));
    length += value * value;
  }
  feature.length = static_cast<float>(std::sqrt(length));
  return feature;
}

StandardGlyph StandardGlyphOf(char32_t code, char32_t selector, uint16_t font, const std::vector<float>& coverage) {
  StandardGlyph glyph;
  glyph.code = code, glyph.selector = selector, glyph.font = font;
  for (int y = 0; y < kIndexSide; ++y)
    for (int x = 0; x < kIndexSide; ++x)
      if (coverage[static_cast<size_t>(y * kIndexSide + x)] >= 0.5f) glyph.rows[static_cast<size_t>(y)] |= 1u << (31 - x);
  glyph.feature = FeatureOf(coverage);
  return glyph;
}

namespace {

// A feature's numbers unpacked, for the query that meets every glyph.
using Unpacked = std::array<int8_t, kFeatureLength>;
Unpacked UnpackedOf(const GlyphFeature& f) {
  Unpacked out{};
  for (int i = 0; i < kFeatureLength; ++i) out[static_cast<size_t>(i)] = static_cast<int8_t>(FeatureValue(f, i));
  return out;
}

int32_t Dot(const Unpacked& q, const GlyphFeature& g) {
  int32_t sum = 0;
  for (size_t k = 0; k < g.packed.size(); ++k) {
    const int pair = g.packed[k];
    sum += q[2 * k] * (pair >> 4) + q[2 * k + 1] * (pair & 15);
  }
  return sum;
}

}  // namespace

float FeatureScore(const GlyphFeature& a, const GlyphFeature& b) {
  if (a.length <= 0 || b.length <= 0) return 0.0f;
  return static_cast<float>(Dot(UnpackedOf(a), b)) / (a.length * b.length);
}

std::vector<SimilarMatch> FindSimilar(const SimilarIndex& index, const GlyphFeature& query, int wanted) {
  std::vector<SimilarMatch> best;
  if (query.length <= 0 || wanted <= 0) return best;
  // Enough kept that each character may come from every font and still
  // leave `wanted` characters once each is taken from its best font alone.
  const int count = wanted * static_cast<int>(std::clamp<size_t>(index.fonts.size(), 1, 8));
  const auto worse = [](const SimilarMatch& a, const SimilarMatch& b) {
    return a.score != b.score ? a.score > b.score : a.glyph < b.glyph;
  };
  const Unpacked q = UnpackedOf(query);
  for (size_t i = 0; i < index.glyphs.size(); ++i) {
    const GlyphFeature& f = index.glyphs[i].feature;
    if (f.length <= 0) continue;
    const SimilarMatch match{i, static_cast<float>(Dot(q, f)) / (query.length * f.length)};
    if (best.size() == static_cast<size_t>(count) && !worse(match, best.front())) continue;
    // best is a heap whose front is the worst kept.
    if (best.size() == static_cast<size_t>(count)) {
      std::pop_heap(best.begin(), best.end(), worse);
      best.pop_back();
    }
    best.push_back(match);
    std::push_heap(best.begin(), best.end(), worse);
  }
  std::sort_heap(best.begin(), best.end(), worse);
  std::vector<SimilarMatch> shown;
  for (const SimilarMatch& m : best) {
    const StandardGlyph& g = index.glyphs[m.glyph];
    const auto same = [&](const SimilarMatch& o) {
      return index.glyphs[o.glyph].code == g.code && index.glyphs[o.glyph].selector == g.selector;
    };
    if (std::none_of(shown.begin(), shown.end(), same)) shown.push_back(m);
    if (shown.size() == static_cast<size_t>(wanted)) break;
  }
  return shown;
}

std::string SimilarLine(const SimilarIndex& index, const SimilarMatch& match) {
  const StandardGlyph& g = index.glyphs[match.glyph];
  char text[64];
  char* at = PutHex(text, g.code);
  if (g.selector != 0) *at++ = ' ', at = PutHex(at, g.selector);
  std::snprintf(at, static_cast<size_t>(text + sizeof text - at), " %.3f ", static_cast<double>(match.score));
  return text + (g.font < index.fonts.size() ? index.fonts[g.font] : std::string("?"));
}

std::string IndexBytes(const SimilarIndex& index) {
  std::string out(kMagic, sizeof kMagic);
  PutText(out, index.key);
  Put(out, static_cast<uint32_t>(index.fonts.size()));
  for (const std::string& font : index.fonts) PutText(out, font);
  Put(out, static_cast<uint32_t>(index.glyphs.size()));
  for (const StandardGlyph& g : index.glyphs) {
    Put(out, static_cast<uint32_t>(g.code));
    Put(out, static_cast<uint32_t>(g.selector));
    Put(out, g.font);
    Put(out, g.rows);
    Put(out, g.feature.packed);
    Put(out, g.feature.length);
  }
  return out;
}

bool ReadIndexBytes(const std::string& bytes, SimilarIndex& index) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  size_t at = sizeof kMagic;
  SimilarIndex read;
  uint32_t fonts = 0, glyphs = 0;
  if (!GetText(bytes, at, read.key) || !Get(bytes, at, fonts) || fonts > bytes.size()) return false;
  read.fonts.resize(fonts);
  for (std::string& font : read.fonts)
    if (!GetText(bytes, at, font)) return false;
  if (!Get(bytes, at, glyphs) || glyphs > bytes.size() / sizeof(StandardGlyph::rows)) return false;
  read.glyphs.resize(glyphs);
  for (StandardGlyph& g : read.glyphs) {
    uint32_t code = 0, selector = 0;
    if (!Get(bytes, at, code) || !Get(bytes, at, selector) || !Get(bytes, at, g.font) || !Get(bytes, at, g.rows) ||
        !Get(bytes, at, g.feature.packed) || !Get(bytes, at, g.feature.length) || g.font >= fonts)
      return false;
    g.code = code, g.selector = selector;
  }
  if (at != bytes.size()) return false;
  index = std::move(read);
  return true;
}
