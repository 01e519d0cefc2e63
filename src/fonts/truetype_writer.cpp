#include "fonts/truetype_writer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/code_points.h"
#include "fonts/glyph_outline.h"
#include "fonts/os2_ranges.h"
#include "platform/big_endian.h"

namespace {


constexpr uint32_t kNoDate = 2082844800;

// The number forms of the sfnt tables, stored big-endian (platform/big_endian);
// a value wider than its field keeps its low bits.
void U8(std::string& out, unsigned value) { out += static_cast<char>(value & 0xFF); }
void U16(std::string& out, unsigned value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}
void I16(std::string& out, int value) { U16(out, static_cast<unsigned>(value) & 0xFFFF); }
void U32(std::string& out, uint32_t value) { PutU32(out, value); }
void Fixed(std::string& out, int whole) { U32(out, static_cast<uint32_t>(whole) << 16); }
void Zeros(std::string& out, size_t count) { out.append(count, '\0'); }

// The sum of the data as big-endian 32-bit words, the last one padded with
// zeros: the sums of the bytes at each place in a word (each within 64 bits
// for any file of up to 4 GB), weighed by their places.
uint32_t Checksum(std::string_view data) {
  uint64_t lanes[4] = {0, 0, 0, 0};
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  size_t at = 0;
  for (; data.size() - at >= 4; at += 4)
    for (size_t k = 0; k < 4; ++k) lanes[k] += bytes[at + k];
  for (size_t k = 0; at + k < data.size(); ++k) lanes[k] += bytes[at + k];
  return static_cast<uint32_t>((lanes[0] << 24) + (lanes[1] << 16) + (lanes[2] << 8) + lanes[3]);
}

struct Box {
  int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
};

void Extend(Box& box, const Box& other) {
  box.xMin = std::min(box.xMin, other.xMin);
  box.yMin = std::min(box.yMin, other.yMin);
  box.xMax = std::max(box.xMax, other.xMax);
  box.yMax = std::max(box.yMax, other.yMax);
}

// One glyph as the glyf table holds it: its bytes among the plan's.
struct GlyphData {
  size_t at = 0;        // where its bytes start in FontPlan::glyf
  uint32_t length = 0;  // 0 for a glyph without contours
  Box box;
  int points = 0, contours = 0;
  int advance = 0;  // in font units: the glyph's own advance
};

struct Measures {
  int em = 0, ascender = 0, descender = 0;  // descender below the baseline: negative
  int dot = 64;                             // font units a dot
};

Measures MeasuresOf(int size, int descent) {
  const int dot = TrueTypeUnitsPerDot(size);
  return {size * dot, (size - descent) * dot, -descent * dot, dot};
}

enum PointFlag : unsigned {
  kOnCurve = 0x01,
  kXShort = 0x02,
  kYShort = 0x04,
  kRepeat = 0x08,
  kXSameOrPositive = 0x10,
  kYSameOrPositive = 0x20,
};

// A coordinate step in its shortest form: its flag bits and its bytes (at
// most two) from out on.
void EncodeStep(int delta, unsigned shortFlag, unsigned sameFlag, unsigned& flag, uint8_t*& out) {
  if (delta == 0) {
    flag |= sameFlag;
  } else if (delta >= -255 && delta <= 255) {
    flag |= shortFlag | (delta > 0 ? sameFlag : 0u);
    *out++ = static_cast<uint8_t>(delta > 0 ? delta : -delta);
  } else {
    *out++ = static_cast<uint8_t>((static_cast<unsigned>(delta) >> 8) & 0xFF);
    *out++ = static_cast<uint8_t>(static_cast<unsigned>(delta) & 0xFF);
  }
}

// What encoding a glyph works in, kept from one glyph to the next so that
// a font's glyphs are encoded without allocating.
struct GlyphWork {
  OutlineScratch trace;
  Outline outline;
  std::vector<int> best, from, byX, byY, atX, atY;
  std::vector<size_t> starts;
  std::vector<uint32_t> order;  // the contours in the order they are written
  std::vector<int> left;        // each contour's leftmost column
  // Room for the parts of a glyph's data: each point's flag, the flags with
  // their repeats, the x and the y steps (at most two bytes each), and the
  // contours' ends.
  std::vector<uint8_t> bytes;
};

// The point each contour starts at (into work.starts, by contour), so that
// as many contours as can be start in line with the point before them (the
// last of the contour before, the origin for the first): that step then
// changes one coordinate and takes one byte instead of two. A contour's
// last point is the one before its start, so the choices hang together; the
// most steps in line are found contour by contour, keeping for each start
// of the contour the most that can lead to it.
void ContourStarts(OutlinePoint origin, GlyphWork& w) {
  const std::vector<OutlinePoint>& points = w.outline.points;
  const std::vector<uint32_t>& ends = w.outline.ends;
  const size_t contours = ends.size();
  int width = origin.x, height = origin.y;
  for (const OutlinePoint& p : points) width = std::max(width, p.x), height = std::max(height, p.y);
  // The first point of contour c.
  const auto first = [&](size_t c) { return ContourBegin(w.outline, c); };
  // For the point at first(c) + s, contour c started at s: best, the most
  // steps in line up to it; from, the start of contour c - 1 then.
  w.best.assign(points.size(), 0);
  w.from.assign(points.size(), 0);
  // The best start of the contour before, by where its last point lies:
  // the count and the start, by x and by y.
  w.byX.resize(static_cast<size_t>(width + 1));
  w.byY.resize(static_cast<size_t>(height + 1));
  w.atX.resize(w.byX.size());
  w.atY.resize(w.byY.size());
  int *byX = w.byX.data(), *byY = w.byY.data(), *atX = w.atX.data(), *atY = w.atY.data();
  for (size_t c = 0; c < contours; ++c) {
    const OutlinePoint* contour = &points[first(c)];
    const size_t n = ends[c] - first(c);
    int* bestHere = &w.best[first(c)];
    int* fromHere = &w.from[first(c)];
    if (c == 0) {
      for (size_t s = 0; s < n; ++s) bestHere[s] = contour[s].x == origin.x || contour[s].y == origin.y;
      continue;
    }
    const OutlinePoint* before = &points[first(c - 1)];
    const int* bestBefore = &w.best[first(c - 1)];
    const size_t m = ends[c - 1] - first(c - 1);
    std::fill(byX, byX + width + 1, -1);
    std::fill(byY, byY + height + 1, -1);
    int top = -1, topAt = 0;
    for (size_t s = 0; s < m; ++s) {
      const OutlinePoint last = before[s == 0 ? m - 1 : s - 1];
      const int v = bestBefore[s];
      const size_t x = static_cast<size_t>(last.x), y = static_cast<size_t>(last.y);
      if (v > top) top = v, topAt = static_cast<int>(s);
      if (v > byX[x]) byX[x] = v, atX[x] = static_cast<int>(s);
      if (v > byY[y]) byY[y] = v, atY[y] = static_cast<int>(s);
    }
    for (size_t s = 0; s < n; ++s) {
      const size_t x = static_cast<size_t>(contour[s].x), y = static_cast<size_t>(contour[s].y);
      int best = top, at = topAt;
      if (byX[x] >= 0 && byX[x] + 1 > best) best = byX[x] + 1, at = atX[x];
      if (byY[y] >= 0 && byY[y] + 1 > best) best = byY[y] + 1, at = atY[y];
      bestHere[s] = best, fromHere[s] = at;
    }
  }
  w.starts.assign(contours, 0);
  if (contours == 0) return;
  const auto last = w.best.begin() + static_cast<long>(first(contours - 1));
  size_t s = static_cast<size_t>(std::max_element(last, w.best.end()) - last);
  for (size_t c = contours; c-- > 0;) {
    w.starts[c] = s;
    s = static_cast<size_t>(w.from[first(c) + s]);
  }
}

// AtLeft's starts and order (into work.starts and work.order): each contour
// from the top corner of its leftmost side; the contours from left to right
// by that side, from the top (their topmost sides) where two share it.
void FromTheLeft(GlyphWork& w) {
  const std::vector<OutlinePoint>& points = w.outline.points;
  const std::vector<uint32_t>& ends = w.outline.ends;
  const size_t contours = ends.size();
  w.starts.assign(contours, 0);
  w.left.resize(contours);
  for (size_t c = 0, first = 0; c < contours; first = ends[c++]) {
    int left = points[first].x;
    for (size_t k = first; k < ends[c]; ++k) left = std::min(left, points[k].x);
    w.left[c] = left;
    int top = INT_MIN;
    for (size_t k = first; k < ends[c]; ++k)
      if (points[k].x == left && points[k].y > top) top = points[k].y, w.starts[c] = k - first;
  }
  std::sort(w.order.begin(), w.order.end(), [&](uint32_t a, uint32_t b) {
    if (w.left[a] != w.left[b]) return w.left[a] < w.left[b];
    const int topA = points[ContourBegin(w.outline, a)].y, topB = points[ContourBegin(w.outline, b)].y;
    return topA != topB ? topA > topB : a < b;
  });
}

// The glyph's outline encoded at the end of glyf.
GlyphData EncodeGlyph(const GlyphDots& dots, const Measures& m, ContourStart from, GlyphWork& w, std::string& glyf) {
  GlyphData glyph;
  glyph.at = glyf.size();
  TraceOutline(PlaneOf(dots), CornerTouch::Joined, w.trace, w.outline);
  const std::vector<OutlinePoint>& points = w.outline.points;
  const std::vector<uint32_t>& ends = w.outline.ends;
  if (ends.empty()) return glyph;
  const size_t n = points.size();
  if (w.bytes.size() < 6 * n + 2 * ends.size()) w.bytes.resize(6 * n + 2 * ends.size());
  uint8_t *const pointFlags = w.bytes.data(), *const flags = pointFlags + n, *const xs = flags + n, *const ys = xs + 2 * n,
                 *const endBytes = ys + 2 * n;
  uint8_t *flag = pointFlags, *x = xs, *y = ys;
  int lastX = 0, lastY = 0;
  w.order.resize(ends.size());
  std::iota(w.order.begin(), w.order.end(), 0u);
  if (from == ContourStart::InLine) {
    ContourStarts({0, -m.descender / m.dot}, w);
  } else {
    FromTheLeft(w);
  }
  size_t written = 0;
  for (size_t i = 0; i < ends.size(); ++i) {
    const size_t c = w.order[i], first = ContourBegin(w.outline, c);
    const size_t count = ends[c] - first, start = w.starts[c];
    for (size_t k = 0, at = start; k < count; ++k, at = at + 1 == count ? 0 : at + 1) {
      const OutlinePoint& point = points[first + at];
      const int px = point.x * m.dot, py = point.y * m.dot + m.descender;
      glyph.box.xMin = std::min(glyph.box.xMin, px);
      glyph.box.xMax = std::max(glyph.box.xMax, px);
      glyph.box.yMin = std::min(glyph.box.yMin, py);
      glyph.box.yMax = std::max(glyph.box.yMax, py);
      unsigned bits = kOnCurve;
      EncodeStep(px - lastX, kXShort, kXSameOrPositive, bits, x);
      EncodeStep(py - lastY, kYShort, kYSameOrPositive, bits, y);
      *flag++ = static_cast<uint8_t>(bits);
      lastX = px;
      lastY = py;
    }
    written += count;
    endBytes[2 * i] = static_cast<uint8_t>((written - 1) >> 8);
    endBytes[2 * i + 1] = static_cast<uint8_t>((written - 1) & 0xFF);
  }
  glyph.points = static_cast<int>(n);
  glyph.contours = static_cast<int>(ends.size());
  // Runs of one flag are written once with a repeat count.
  uint8_t* run = flags;
  for (size_t i = 0; i < n;) {
    size_t same = 1;
    while (i + same < n && pointFlags[i + same] == pointFlags[i] && same < 256) ++same;
    if (same > 1) {
      *run++ = static_cast<uint8_t>(pointFlags[i] | kRepeat);
      *run++ = static_cast<uint8_t>(same - 1);
    } else {
      *run++ = pointFlags[i];
    }
    i += same;
  }
  const auto append = [&glyf](const uint8_t* from, const uint8_t* to) {
    glyf.append(reinterpret_cast<const char*>(from), static_cast<size_t>(to - from));
  };
  I16(glyf, glyph.contours);
  I16(glyf, glyph.box.xMin);
  I16(glyf, glyph.box.yMin);
  I16(glyf, glyph.box.xMax);
  I16(glyf, glyph.box.yMax);
  append(endBytes, endBytes + 2 * ends.size());
  U16(glyf, 0);  // no instructions of its own
  append(flags, run);
  append(xs, x);
  append(ys, y);
  glyph.length = static_cast<uint32_t>(glyf.size() - glyph.at);
  return glyph;
}

// What the tables are made from: the glyphs (index 0 the .notdef) and the
// code point of each.
struct FontPlan {
  int size = 16;
  std::string family;
  Measures measures;
  std::vector<GlyphData> glyphs;
  std::string glyf;  // the glyphs' bytes, one after another in code order
  GlyphWork work;
  std::vector<char32_t> codes;
  Box box;  // of every glyph with contours; all zero when there is none
  bool longOffsets = false;
  ContourStart from = ContourStart::InLine;
};

FontPlan StartPlan(const PatternFont& font, ContourStart from) {
  FontPlan plan;
  plan.from = from;
  plan.size = font.size;
  plan.family = font.family;
  plan.measures = MeasuresOf(font.size, FontDescent(font));
  plan.glyphs.reserve(font.glyphs.size() + 1);
  plan.codes.reserve(font.glyphs.size() + 1);
  // Room for the glyphs' bytes, more than most fonts take (pages never
  // written are never resident), so the bytes are not moved as they grow.
  plan.glyf.reserve(font.glyphs.size() * static_cast<size_t>(font.size * font.size));
  plan.glyphs.emplace_back();
  plan.glyphs.back().advance = plan.measures.em;
  plan.codes.push_back(0);
  return plan;
}

void AddGlyph(FontPlan& plan, const PatternGlyph& glyph) {
  plan.glyphs.push_back(EncodeGlyph(glyph.dots, plan.measures, plan.from, plan.work, plan.glyf));
  // hmtx holds an advance in 16 bits: 1023 dots at most.
  plan.glyphs.back().advance = std::min(AdvanceOf(glyph, plan.size), 1023) * plan.measures.dot;
  plan.codes.push_back(glyph.code);
  if (plan.glyphs.back().contours > 0) Extend(plan.box, plan.glyphs.back().box);
}

// The advance most glyphs have (the em for a font without any): the
// .notdef's, so a font of one width stays of fixed pitch.
int CommonAdvance(const FontPlan& plan) {
  std::map<int, size_t> counts;
  for (size_t i = 1; i < plan.glyphs.size(); ++i) ++counts[plan.glyphs[i].advance];
  int common = plan.measures.em;
  size_t most = 0;
  for (const auto& [advance, count] : counts)
    if (count > most) common = advance, most = count;
  return common;
}

void FinishPlan(FontPlan& plan) {
  plan.glyphs[0].advance = CommonAdvance(plan);
  size_t glyf = 0;
  bool any = false;
  for (const GlyphData& g : plan.glyphs) {
    glyf += g.length + g.length % 2;
    any = any || g.contours > 0;
  }
  if (!any) {
    // A font of empty glyphs still needs glyph data: a zero-length glyf
    // table is refused, and so is one whose only glyph has no contour once
    // WOFF2 has rewritten it. The .notdef gets one contour of a single
    // point, which covers nothing.
    plan.box = Box{0, 0, 0, 0};
    GlyphData& notdef = plan.glyphs[0];
    notdef.at = plan.glyf.size();
    I16(plan.glyf, 1);
    Zeros(plan.glyf, 8);
    U16(plan.glyf, 0);  // the contour ends at point 0
    U16(plan.glyf, 0);  // no instructions
    U8(plan.glyf, kOnCurve | kXSameOrPositive | kYSameOrPositive);
    U8(plan.glyf, 0);
    notdef.length = static_cast<uint32_t>(plan.glyf.size() - notdef.at);
    notdef.box = plan.box;
    notdef.points = notdef.contours = 1;
  }
  plan.longOffsets = glyf / 2 > 0xFFFF;
}

// Short loca offsets count words, so each glyph takes an even length in the
// glyf table for them (a zero byte after an odd one); long ones take the
// glyphs as they are.
size_t GlyphLength(const FontPlan& plan, const GlyphData& g) { return g.length + (plan.longOffsets ? 0 : g.length % 2); }

// The widest advance of the glyphs.
int LargestAdvance(const FontPlan& plan) {
  int largest = 0;
  for (const GlyphData& g : plan.glyphs) largest = std::max(largest, g.advance);
  return largest;
}

// The average of the advances that are not 0, as OS/2 gives it.
int AverageAdvance(const FontPlan& plan) {
  long sum = 0, count = 0;
  for (const GlyphData& g : plan.glyphs)
    if (g.advance > 0) sum += g.advance, ++count;
  return count == 0 ? 0 : static_cast<int>((sum + count / 2) / count);
}

bool FixedPitch(const FontPlan& plan) {
  for (const GlyphData& g : plan.glyphs)
    if (g.advance != plan.glyphs[0].advance) return false;
  return true;
}

// The glyphs hmtx gives an advance of their own: up to the last whose
// advance differs from the glyph's after it (the rest take the last one's).
size_t AdvancesWritten(const FontPlan& plan) {
  size_t count = plan.glyphs.size();
  while (count > 1 && plan.glyphs[count - 2].advance == plan.glyphs[count - 1].advance) --count;
  return count;
}
// Whether the glyph covers anything (the point of an empty font's .notdef does not).
bool HasOutline(const GlyphData& glyph) { return glyph.box.xMax > glyph.box.xMin; }

std::string HeadTable(const FontPlan& plan) {
  std::string t;
  U16(t, 1);
  U16(t, 0);
  Fixed(t, 1);           // font revision 1.0
  U32(t, 0);             // checkSumAdjustment, set once the file is whole
  U32(t, 0x5F0F3CF5);    // magic number
  U16(t, 0x0001 | 0x0002 | 0x0008);  // baseline at y 0, left side bearing at x 0, whole pixel sizes
  U16(t, static_cast<unsigned>(plan.measures.em));
  // Created and modified: no date (1970-01-01, seconds since 1904), so the
  // bytes depend on the font alone.
  for (int k = 0; k < 2; ++k) {
    U32(t, 0);
    U32(t, kNoDate);
  }
  I16(t, plan.box.xMin);
  I16(t, plan.box.yMin);
  I16(t, plan.box.xMax);
  I16(t, plan.box.yMax);
  U16(t, 0);                                     // macStyle: regular
  U16(t, static_cast<unsigned>(plan.size));      // lowestRecPPEM: a pixel a dot
  I16(t, 2);                                     // fontDirectionHint
  I16(t, plan.longOffsets ? 1 : 0);              // indexToLocFormat
  I16(t, 0);                                     // glyphDataFormat
  return t;
}

// Side bearings of the glyphs with outlines, along one axis: the least
// leading and trailing bearing and the largest extent.
struct Bearings {
  int minLead = 0, minTrail = 0, maxExtent = 0;
};

// Where a glyph's outline lies along one axis of its advance: its leading
// bearing and where it ends, both from the advance's start, and the advance.
struct Span {
  int lead = 0, extent = 0, advance = 0;
};

// The bearings of every glyph with an outline; all zero when there is none.
Bearings BearingsOf(const FontPlan& plan, Span (*spanOf)(const FontPlan&, const GlyphData&)) {
  Bearings b{INT_MAX, INT_MAX, INT_MIN};
  for (const GlyphData& g : plan.glyphs) {
    if (g.contours == 0) continue;  // every glyph with a contour, an empty font's one-point .notdef too
    const Span span = spanOf(plan, g);
    b.minLead = std::min(b.minLead, span.lead);
    b.minTrail = std::min(b.minTrail, span.advance - span.extent);
    b.maxExtent = std::max(b.maxExtent, span.extent);
  }
  return b.maxExtent == INT_MIN ? Bearings{} : b;
}

// The fields of a metrics header, the one layout of hhea and vhea: the
// line's extent on either side of the baseline (vhea: of the centre line),
// the largest advance, the bearings and the caret's slope.
struct MetricsHeader {
  uint32_t version = 0;
  int ascent = 0, descent = 0, advanceMax = 0;
  Bearings bearings;
  int caretRise = 0, caretRun = 0;
  size_t advances = 1;  // the glyphs with an advance of their own in the metrics table
};

std::string MetricsHeaderTable(const MetricsHeader& h) {
  std::string t;
  U32(t, h.version);
  I16(t, h.ascent);
  I16(t, h.descent);
  I16(t, 0);  // line gap
  U16(t, static_cast<unsigned>(h.advanceMax));
  I16(t, h.bearings.minLead);
  I16(t, h.bearings.minTrail);
  I16(t, h.bearings.maxExtent);
  I16(t, h.caretRise);
  I16(t, h.caretRun);
  I16(t, 0);  // caret offset
  Zeros(t, 8);
  I16(t, 0);  // metric data format
  U16(t, static_cast<unsigned>(h.advances));  // then side bearings alone
  return t;
}

std::string HheaTable(const FontPlan& plan) {
  const Bearings b =
      BearingsOf(plan, [](const FontPlan&, const GlyphData& g) { return Span{g.box.xMin, g.box.xMax, g.advance}; });
  // Ascent and descent from the baseline; the caret upright.
  return MetricsHeaderTable({0x00010000, plan.measures.ascender, plan.measures.descender, LargestAdvance(plan), b, 1,
                             0, AdvancesWritten(plan)});
}

// The prep program: dropout control on at every size (PUSHW 511, SCANCTRL,
// PUSHB 4, SCANTYPE). A font with a program is not auto-hinted, and the
// outlines already lie on the pixel grid at whole multiples of the size.
const std::string kPrep("\xB8\x01\xFF\x85\xB0\x04\x8D", 7);

std::string MaxpTable(const FontPlan& plan) {
  int points = 0, contours = 0;
  for (const GlyphData& g : plan.glyphs) {
    points = std::max(points, g.points);
    contours = std::max(contours, g.contours);
  }
  std::string t;
  Fixed(t, 1);
  U16(t, static_cast<unsigned>(plan.glyphs.size()));
  U16(t, static_cast<unsigned>(points));
  U16(t, static_cast<unsigned>(contours));
  U16(t, 0);  // composite points
  U16(t, 0);  // composite contours
  U16(t, 2);  // zones
  U16(t, 0);  // twilight points
  U16(t, 0);  // storage
  U16(t, 0);  // function definitions
  U16(t, 0);  // instruction definitions
  U16(t, 1);  // stack depth of the prep program
  U16(t, 0);  // glyph instructions
  U16(t, 0);  // component elements
  U16(t, 0);  // component depth
  return t;
}

// The glyph of the code point, or null when the font has none.
const GlyphData* GlyphOf(const FontPlan& plan, char32_t code) {
  const auto at = std::lower_bound(plan.codes.begin() + 1, plan.codes.end(), code);
  return at != plan.codes.end() && *at == code ? &plan.glyphs[static_cast<size_t>(at - plan.codes.begin())] : nullptr;
}

// How far the letter's set dots reach above the baseline, in font units; 0
// when the font lacks the letter or it is empty (OS/2's x height and cap
// height from "x" and "H").
int LetterTop(const FontPlan& plan, char32_t letter) {
  const GlyphData* glyph = GlyphOf(plan, letter);
  return glyph && HasOutline(*glyph) ? glyph->box.yMax : 0;
}

std::string Os2Table(const FontPlan& plan) {
  const Measures& m = plan.measures;
  // The Unicode blocks and code pages of the characters present; bit 57 for
  // any code point beyond the Basic Multilingual Plane.
  uint32_t range[4] = {0, 0, 0, 0};
  for (size_t i = 1; i < plan.codes.size(); ++i) {
    const int bit = plan.codes[i] > 0xFFFF ? 57 : -1, block = UnicodeRangeBit(plan.codes[i]);
    for (int b : {bit, block})
      if (b >= 0) range[b / 32] |= 1u << (b % 32);
  }
  const std::array<uint32_t, 2> pages = CodePageRanges(std::span<const char32_t>(plan.codes).subspan(1));
  const char32_t first = plan.codes.size() > 1 ? plan.codes[1] : 0, last = plan.codes.back();
  const int em = m.em;
  std::string t;
  U16(t, 4);
  I16(t, AverageAdvance(plan));
  U16(t, 400);            // weight: regular
  U16(t, 5);              // width: medium
  U16(t, 0);              // fsType 0: installable, so documents may embed the glyphs
  I16(t, em * 13 / 20);   // subscript and superscript: a smaller square below and above
  I16(t, em * 13 / 20);
  I16(t, 0);
  I16(t, em * 3 / 40);
  I16(t, em * 13 / 20);
  I16(t, em * 13 / 20);
  I16(t, 0);
  I16(t, em * 7 / 20);
  I16(t, m.dot);                                     // strikeout: one row of dots
  I16(t, (plan.size / 2) * m.dot + m.descender);    // at half the square's height
  I16(t, 0);                                              // family class
  Zeros(t, 10);                                           // PANOSE: any
  for (uint32_t r : range) U32(t, r);
  t += "NONE";                    // vendor: none registered
  U16(t, 0x0040 | 0x0080);        // regular; the typo metrics are the ones to use
  U16(t, static_cast<unsigned>(std::min<char32_t>(first, 0xFFFF)));  // the first and last code point, at most U+FFFF
  U16(t, static_cast<unsigned>(std::min<char32_t>(last, 0xFFFF)));
  I16(t, m.ascender);
  I16(t, m.descender);
  I16(t, 0);
  U16(t, static_cast<unsigned>(m.ascender));
  U16(t, static_cast<unsigned>(-m.descender));
  for (uint32_t p : pages) U32(t, p);
  I16(t, LetterTop(plan, 'x'));  // x height and cap height: the tops of "x" and "H"
  I16(t, LetterTop(plan, 'H'));
  U16(t, 0);  // default: the .notdef
  U16(t, 0x20);
  U16(t, 0);  // no layout context
  return t;
}

// Each glyph's advance (the last ones' once) and left side bearing.
std::string HmtxTable(const FontPlan& plan) {
  std::string t;
  const size_t advances = AdvancesWritten(plan);
  for (size_t i = 0; i < plan.glyphs.size(); ++i) {
    if (i < advances) U16(t, static_cast<unsigned>(plan.glyphs[i].advance));
    I16(t, i > 0 && HasOutline(plan.glyphs[i]) ? plan.glyphs[i].box.xMin : 0);
  }
  return t;
}

// Runs of consecutive code points, which have consecutive glyphs.
struct CodeRun {
  char32_t first = 0, last = 0;
  unsigned glyph = 0;
};

std::vector<CodeRun> CodeRuns(const FontPlan& plan, char32_t limit) {
  std::vector<CodeRun> runs;
  for (size_t i = 1; i < plan.codes.size(); ++i) {
    const char32_t code = plan.codes[i];
    if (code > limit) break;
    if (!runs.empty() && runs.back().last + 1 == code) {
      runs.back().last = code;
    } else {
      runs.push_back({code, code, static_cast<unsigned>(i)});
    }
  }
  return runs;
}

// A format 4 subtable's length is a 16-bit number: 16 bytes and 8 a
// segment, the last segment the one of U+FFFF.
constexpr size_t kMostFormat4Segments = (0xFFFF - 16) / 8;

// The runs of the Basic Multilingual Plane, and whether format 4 holds them
// all.
struct BmpRuns {
  std::vector<CodeRun> runs;
  bool whole = true;
};

BmpRuns BmpRunsOf(const FontPlan& plan) {
  BmpRuns bmp{CodeRuns(plan, 0xFFFF), true};
  if (bmp.runs.size() + 1 > kMostFormat4Segments) {
    bmp.runs.resize(kMostFormat4Segments - 1);
    bmp.whole = false;
  }
  return bmp;
}

// Format 4: the Basic Multilingual Plane's runs (as many as it holds, from
// the first), one segment a run, ending with the segment of U+FFFF, which
// maps to the .notdef (U+FFFF is a noncharacter, never a glyph's).
std::string CmapFormat4(std::vector<CodeRun> runs) {
  runs.push_back({0xFFFF, 0xFFFF, 0});
  const unsigned segments = static_cast<unsigned>(runs.size());
  unsigned power = 1, log = 0;
  while (power * 2 <= segments) power *= 2, ++log;
  std::string t;
  U16(t, 4);
  U16(t, 16 + 8 * segments);
  U16(t, 0);
  U16(t, 2 * segments);
  U16(t, 2 * power);
  U16(t, log);
  U16(t, 2 * segments - 2 * power);
  for (const CodeRun& r : runs) U16(t, static_cast<unsigned>(r.last));
  U16(t, 0);
  for (const CodeRun& r : runs) U16(t, static_cast<unsigned>(r.first));
  for (const CodeRun& r : runs) U16(t, r.glyph == 0 ? 1 : (r.glyph - static_cast<unsigned>(r.first)) & 0xFFFF);
  for (size_t k = 0; k < runs.size(); ++k) U16(t, 0);
  return t;
}

// Format 12: every code point, in groups of runs.
std::string CmapFormat12(const FontPlan& plan) {
  const std::vector<CodeRun> runs = CodeRuns(plan, kLastCodePoint);
  std::string t;
  U16(t, 12);
  U16(t, 0);
  U32(t, static_cast<uint32_t>(16 + 12 * runs.size()));
  U32(t, 0);
  U32(t, static_cast<uint32_t>(runs.size()));
  for (const CodeRun& r : runs) {
    U32(t, r.first);
    U32(t, r.last);
    U32(t, r.glyph);
  }
  return t;
}

// Format 4 for the Basic Multilingual Plane; format 12 beside it for every
// code point when there are code points beyond it or format 4 cannot hold
// all of the plane's (sparse code points: more than 8,188 runs).
std::string CmapTable(const FontPlan& plan) {
  BmpRuns runs = BmpRunsOf(plan);
  const bool withFormat12 = (plan.codes.size() > 1 && plan.codes.back() > 0xFFFF) || !runs.whole;
  const std::string bmp = CmapFormat4(std::move(runs.runs)), full = withFormat12 ? CmapFormat12(plan) : "";
  const unsigned tables = withFormat12 ? 2 : 1, header = 4 + 8 * tables;
  std::string t;
  U16(t, 0);
  U16(t, tables);
  U16(t, 3);  // Windows, Unicode BMP
  U16(t, 1);
  U32(t, header);
  if (withFormat12) {
    U16(t, 3);  // Windows, Unicode full repertoire
    U16(t, 10);
    U32(t, static_cast<uint32_t>(header + bmp.size()));
  }
  return t + bmp + full;
}

std::string LocaTable(const FontPlan& plan) {
  std::string t;
  uint32_t offset = 0;
  for (size_t i = 0; i <= plan.glyphs.size(); ++i) {
    if (plan.longOffsets) {
      U32(t, offset);
    } else {
      U16(t, offset / 2);
    }
    if (i < plan.glyphs.size()) offset += static_cast<uint32_t>(GlyphLength(plan, plan.glyphs[i]));
  }
  return t;
}

std::string NameTable(const FontPlan& plan) {
  const std::string names[] = {
      plan.family,
      "Regular",
      "tesserka:" + plan.family + ":" + std::to_string(plan.size),
      plan.family,
      "Version 1.000",
      PostScriptName(plan.family),
  };
  const unsigned count = static_cast<unsigned>(std::size(names));
  std::string t, storage;
  U16(t, 0);
  U16(t, count);
  U16(t, 6 + 12 * count);
  for (unsigned id = 1; id <= count; ++id) {
    std::string text;  // UTF-16BE of the ASCII name
    for (char c : names[id - 1]) U16(text, static_cast<unsigned char>(c));
    U16(t, 3);
    U16(t, 1);
    U16(t, 0x0409);  // English (United States)
    U16(t, id);
    U16(t, static_cast<unsigned>(text.size()));
    U16(t, static_cast<unsigned>(storage.size()));
    storage += text;
  }
  return t + storage;
}

// Format 3: no glyph names. Nothing that reads these fonts looks glyphs up
// by name (readers name them from the cmap), and Unifont's would take
// half a megabyte.
std::string PostTable(const FontPlan& plan) {
  std::string t;
  U32(t, 0x00030000);
  U32(t, 0);                                     // italic angle
  I16(t, plan.measures.descender / 2);           // underline halfway down the descent
  I16(t, plan.measures.dot);                     // one row of dots thick
  U32(t, FixedPitch(plan) ? 1 : 0);
  Zeros(t, 16);
  return t;
}

// Grid-fitting and smoothing at every size.
std::string GaspTable() {
  std::string t;
  U16(t, 1);
  U16(t, 1);
  U16(t, 0xFFFF);
  U16(t, 0x000F);
  return t;
}

// Vertical text: a glyph stands in its square from the top of the em.
int TopBearing(const FontPlan& plan, const GlyphData& g) {
  return HasOutline(g) ? plan.measures.ascender - g.box.yMax : 0;
}

std::string VheaTable(const FontPlan& plan) {
  const Bearings b = BearingsOf(plan, [](const FontPlan& p, const GlyphData& g) {
    const int top = TopBearing(p, g);
    return Span{top, top + g.box.yMax - g.box.yMin, p.measures.em};
  });
  // From the vertical centre line to either edge of the square; the caret across the column.
  return MetricsHeaderTable({0x00011000, plan.measures.em / 2, -plan.measures.em / 2, plan.measures.em, b, 0, 1});
}

std::string VmtxTable(const FontPlan& plan) {
  std::string t;
  U16(t, static_cast<unsigned>(plan.measures.em));
  I16(t, 0);
  for (size_t i = 1; i < plan.glyphs.size(); ++i) I16(t, TopBearing(plan, plan.glyphs[i]));
  return t;
}

// A table of the file: its bytes, or for the glyf table the plan's glyphs'
// bytes one after the other (written into the file where it stands, never
// gathered into a table of their own).
struct Table {
  const char* tag;
  std::string data;
  FontPlan* glyphs = nullptr;
};

// Whether the plan's glyph bytes are the glyf table as they stand: each
// glyph after the one before, none padded.
bool GlyfInPlace(const FontPlan& plan) {
  size_t at = 0;
  for (const GlyphData& g : plan.glyphs) {
    if (g.at != at || GlyphLength(plan, g) != g.length) return false;
    at += g.length;
  }
  return at == plan.glyf.size();
}

size_t TableSize(const Table& table) {
  if (!table.glyphs) return table.data.size();
  size_t size = 0;
  for (const GlyphData& g : table.glyphs->glyphs) size += GlyphLength(*table.glyphs, g);
  return size;
}

// The tables in the order the file holds them (the order recommended for
// TrueType fonts, the vertical metrics last); the directory lists them by
// tag. The file's bytes are made in one string of its whole size: the
// glyphs' own where they are the glyf table as they stand (the tables
// before it put in front of them), so the glyphs' bytes are not held twice.
std::string Assemble(const std::vector<Table>& tables) {
  const uint16_t count = static_cast<uint16_t>(tables.size());
  unsigned power = 1, log = 0;
  while (power * 2 <= count) power *= 2, ++log;
  std::vector<size_t> sizes(tables.size()), offsets(tables.size());
  size_t offset = 12 + 16 * tables.size();
  for (size_t i = 0; i < tables.size(); ++i) {
    sizes[i] = TableSize(tables[i]);
    offsets[i] = offset;
    offset += (sizes[i] + 3) / 4 * 4;
  }
  // The bytes before the glyphs', when those are made the file.
  std::string out;
  const auto glyf = std::find_if(tables.begin(), tables.end(), [](const Table& t) { return t.glyphs != nullptr; });
  const bool inPlace = glyf != tables.end() && GlyfInPlace(*glyf->glyphs);
  out.reserve(inPlace ? offsets[static_cast<size_t>(glyf - tables.begin())] : offset);
  U32(out, 0x00010000);
  U16(out, count);
  U16(out, 16 * power);
  U16(out, log);
  U16(out, 16 * count - 16 * power);
  // The directory's checksums are filled in once the tables are written.
  Zeros(out, 16 * tables.size());
  size_t headAt = 0;
  for (const Table& table : tables) {
    if (std::string(table.tag) == "head") headAt = out.size();
    if (table.glyphs && inPlace) {
      std::string glyphs = std::move(table.glyphs->glyf);
      glyphs.reserve(offset);
      glyphs.insert(0, out);
      out = std::move(glyphs);
    } else if (table.glyphs) {
      for (const GlyphData& g : table.glyphs->glyphs) {
        out.append(table.glyphs->glyf, g.at, g.length);
        out.append(GlyphLength(*table.glyphs, g) - g.length, '\0');
      }
    } else {
      out += table.data;
    }
    Zeros(out, (4 - out.size() % 4) % 4);
  }
  std::vector<size_t> byTag(tables.size());
  for (size_t i = 0; i < byTag.size(); ++i) byTag[i] = i;
  std::sort(byTag.begin(), byTag.end(),
            [&](size_t a, size_t b) { return std::string(tables[a].tag) < std::string(tables[b].tag); });
  size_t entry = 12;
  // The file's sum is its directory's and its tables' (each padded to whole words).
  uint32_t sum = 0;
  for (size_t i : byTag) {
    std::memcpy(&out[entry], tables[i].tag, 4);
    const uint32_t tableSum = Checksum(std::string_view(out).substr(offsets[i], sizes[i]));
    sum += tableSum;
    SetU32(out, entry + 4, tableSum);
    SetU32(out, entry + 8, static_cast<uint32_t>(offsets[i]));
    SetU32(out, entry + 12, static_cast<uint32_t>(sizes[i]));
    entry += 16;
  }
  SetU32(out, headAt + 8, 0xB1B0AFBAu - (sum + Checksum(std::string_view(out).substr(0, entry))));
  return out;
}

// The file of the plan; the glyphs' bytes go into it.
std::string TrueTypeOfPlan(FontPlan& plan) {
  return Assemble({
      {"head", HeadTable(plan)},
      {"hhea", HheaTable(plan)},
      {"maxp", MaxpTable(plan)},
      {"OS/2", Os2Table(plan)},
      {"hmtx", HmtxTable(plan)},
      {"cmap", CmapTable(plan)},
      {"prep", kPrep},
      {"loca", LocaTable(plan)},
      {"glyf", "", &plan},
      {"name", NameTable(plan)},
      {"post", PostTable(plan)},
      {"gasp", GaspTable()},
      {"vhea", VheaTable(plan)},
      {"vmtx", VmtxTable(plan)},
  });
}

}  // namespace

int TrueTypeUnitsPerDot(int size) {
  int units = 1;
  while (units < 64 && units * size < 256) units *= 2;
  return units;
}

std::string PostScriptName(const std::string& family) {
  std::string name;
  for (char c : family)
    if (c > ' ' && c <= '~' && std::string("[](){}<>/%").find(c) == std::string::npos && name.size() < 63) name += c;
  return name.empty() ? "tesserka" : name;
}

std::string TrueTypeProblem(const PatternFont& font) {
  if (font.glyphs.size() > kMaxTrueTypeGlyphs) return "a TrueType font holds at most 65534 glyphs";
  for (const PatternGlyph& glyph : font.glyphs)
    if (IsNoncharacter(glyph.code))
      return CodePointName(glyph.code) + " is a noncharacter, which a TrueType font does not map (Unicode keeps it for "
                                         "programs' own use)";
  if (font.family.size() > kLongestFamilyName)
    return "the family name is longer than the " + std::to_string(kLongestFamilyName) +
           " characters a TrueType name table holds";
  return "";
}

std::string TrueTypeFont(const PatternFont& font, ContourStart from) {
  if (!TrueTypeProblem(font).empty()) return "";
  FontPlan plan = StartPlan(font, from);
  for (const PatternGlyph& glyph : font.glyphs) AddGlyph(plan, glyph);
  FinishPlan(plan);
  return TrueTypeOfPlan(plan);
}

std::string TakeTrueTypeFont(PatternFont&& font, ContourStart from) {
  if (!TrueTypeProblem(font).empty()) return "";
  FontPlan plan = StartPlan(font, from);
  for (PatternGlyph& glyph : font.glyphs) {
    AddGlyph(plan, glyph);
    std::vector<uint8_t>().swap(glyph.dots.bits);
  }
  font.glyphs = {};
  FinishPlan(plan);
  return TrueTypeOfPlan(plan);
}
