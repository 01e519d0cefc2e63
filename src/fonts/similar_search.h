// Similar standard characters: the index of the installed fonts' ideographs
// (each rendered once at kIndexSide dots) and the search that ranks them
// against a drawn glyph. Pure functions; the fonts come from the host.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Glyphs are rendered for the index at this many dots a side.
constexpr int kIndexSide = 32;
// The comparison picture: the directions of the strokes' edges, in eight
// directions of 45 degrees, each summed over 8 x 8 cells of 4 x 4 dots.
// Edges rather than ink: a Mincho's thin horizontals weigh as much as its
// thick verticals, and a stroke a dot thicker or thinner keeps its edges'
// directions and nearly their places.
constexpr int kFeatureDirections = 8;
constexpr int kFeatureCells = 8;
constexpr int kFeatureLength = kFeatureDirections * kFeatureCells * kFeatureCells;
// How many matches a search gives.
constexpr int kSimilarShown = 8;

// A glyph's comparison picture: for each direction and cell, the square root
// of the edges' strength there (which keeps a few strong edges from drowning
// the others), scaled so that the largest is kFeatureStep and rounded (finer
// steps found no more characters), two to a byte (the first in the high
// half); and the length of those numbers as a vector.
constexpr int kFeatureStep = 15;
struct GlyphFeature {
  std::array<uint8_t, kFeatureLength / 2> packed{};
  float length = 0.0f;
};
// The number at place i of the feature: direction i / 64, cell i % 64.
inline int FeatureValue(const GlyphFeature& f, int i) {
  const uint8_t pair = f.packed[static_cast<size_t>(i / 2)];
  return i % 2 == 0 ? pair >> 4 : pair & 15;
}

// One ideograph of one font: its code point, the variation selector of a
// sequence (0 for the plain character), the font's place in the index's
// list, its dots at kIndexSide (a row of 32 bits each) and its feature.
struct StandardGlyph {
  char32_t code = 0;
  char32_t selector = 0;
  uint16_t font = 0;
  std::array<uint32_t, kIndexSide> rows{};
  GlyphFeature feature;
};

// The index: the key of the font set it was built from (the files, faces and
// their modification times), the fonts' names and the glyphs.
struct SimilarIndex {
  std::string key;
  std::vector<std::string> fonts;
  std::vector<StandardGlyph> glyphs;
};

// A match: the glyph's place in the index and its score, the cosine of the
// two features (1 the same picture; unrelated characters score about 0.7,
// since no number of a feature is below 0).
struct SimilarMatch {
  size_t glyph = 0;
  float score = 0.0f;
};

// The coverage (0 to 1) of a side x side picture of dots ("#" set) at
// kIndexSide x kIndexSide: each new dot the share of its area the set dots
// cover.
std::vector<float> CoverageOfRows(const std::vector<std::string>& rows, int side);
// The same from a coverage of side x side bytes (0 to 255).
std::vector<float> CoverageOfBytes(const std::vector<uint8_t>& bytes, int side);
// The feature of a kIndexSide x kIndexSide coverage; length 0 for a picture
// with nothing on it.
GlyphFeature FeatureOf(const std::vector<float>& coverage);
// The glyph of the index made from a coverage (kIndexSide a side): its dots
// where the coverage is at least half, and its feature.
StandardGlyph StandardGlyphOf(char32_t code, char32_t selector, uint16_t font, const std::vector<float>& coverage);
// The cosine score of two features; 0 where either is empty.
float FeatureScore(const GlyphFeature& a, const GlyphFeature& b);
// The `wanted` best matches of the index for the feature, best first (ties
// in index order), each character (or sequence) once, from the font whose
// glyph is closest; none for an empty feature.
std::vector<SimilarMatch> FindSimilar(const SimilarIndex& index, const GlyphFeature& query,
                                      int wanted = kSimilarShown);
// A match as the headless runner writes it: "U+4E00 0.912 IPAMincho", a
// sequence as "U+845B U+E0100 ...".
std::string SimilarLine(const SimilarIndex& index, const SimilarMatch& match);

// The index as the bytes of its cache file, and back; false for bytes that
// are not a whole index of this version.
std::string IndexBytes(const SimilarIndex& index);
bool ReadIndexBytes(const std::string& bytes, SimilarIndex& index);
