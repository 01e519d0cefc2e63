// The two PNG services, libpng's (window, headless, converter) and stb's (the
// browser), over one table of PNG files: every colour type and bit depth,
// interlaced, transparent, too large, damaged and truncated. They must give
// the same dots and refuse the same files; what each writes, both read back.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png_codec.h"
#include "platform/stb_png_codec.h"
#include "png_recipe.h"

namespace {

// A PNG file as its chunks, put together again with right CRCs, so a test
// can change one part of a good file and nothing else.
struct Chunk {
  std::string type, data;
};

uint32_t Be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
         uint8_t(s[at + 3]);
}

std::string Be32Bytes(uint32_t v) {
  std::string out;
  AppendNumber(out, v);
  return out;
}

std::vector<Chunk> Chunks(const std::string& png) {
  std::vector<Chunk> out;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t n = Be32(png, at);
    out.push_back({png.substr(at + 4, 4), png.substr(at + 8, n)});
    at += 12 + n;
  }
  return out;
}

std::string ChunkBytes(const Chunk& c) {
  std::string out;
  AppendChunk(out, c.type.c_str(), c.data);
  return out;
}

std::string Assemble(const std::vector<Chunk>& chunks) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  for (const Chunk& c : chunks) out += ChunkBytes(c);
  return out;
}

std::string Compressed(const std::string& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                      uLong(raw.size()), 9),
            Z_OK);
  out.resize(size);
  return out;
}

std::string Header(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0) {
  return Be32Bytes(width) + Be32Bytes(height) + std::string{char(depth), char(colourType), 0, 0, char(interlace)};
}

// A grey 8-bit file of the given header whose image data inflates to raw.
std::string GreyFile(uint32_t width, uint32_t height, const std::string& raw, int depth = 8) {
  return Assemble({{"IHDR", Header(width, height, depth, 0)}, {"IDAT", Compressed(raw)}, {"IEND", ""}});
}

// Rows of an 8-bit grey picture, filter byte 0, dots d(x, y).
std::string GreyRows(int width, int height, const std::function<int(int, int)>& d) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) raw.push_back(char(d(x, y)));
  }
  return raw;
}

// Colours spread over every level, across the middle often, so that the
// threshold, the scaling of 16-bit samples and the alpha rule all count.
Rgba Spread(int x, int y) {
  auto level = [](unsigned k) { return (k * 40503u) & 0xFFFF; };
  const unsigned k = unsigned(x * 31 + y * 17);
  const unsigned mid = 0x7F00 + (k * 37u) % 0x200;  // near half
  return {(k % 3) ? level(k) : mid, level(k + 7), (k % 5) ? level(k + 11) : mid, level(k * 3 + 1)};
}

constexpr PngDecoding kDecoded = PngDecoding::Decoded, kTooLarge = PngDecoding::TooLarge,
                      kDamaged = PngDecoding::Damaged;

// A file and how the editor's decoding (sides up to 64) must end.
struct PngCase {
  std::string name, bytes;
  PngDecoding outcome;
};

// Every colour type and bit depth, plain and interlaced, 13 x 11 (no whole
// number of bytes a row below 8 bits); palettes of every size with alphas.
void AddColourTypes(std::vector<PngCase>& cases) {
  const struct {
    int type;
    std::vector<int> depths;
  } types[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
               {PNG_COLOR_TYPE_RGB, {8, 16}},           {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
               {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}}};
  for (const auto& t : types)
    for (int depth : t.depths)
      for (bool interlaced : {false, true}) {
        PngRecipe r;
        r.colourType = t.type;
        r.bitDepth = depth;
        r.interlaced = interlaced;
        r.width = 13;
        r.height = 11;
        r.pixel = Spread;
        if (t.type == PNG_COLOR_TYPE_PALETTE) {
          const int entries = 1 << depth;
          for (int k = 0; k < entries; ++k) r.palette.push_back(Spread(k, k / 3));
          for (int k = 0; k < r.width * r.height; ++k) r.paletteIndex.push_back(unsigned(k * 7 % entries));
        }
        cases.push_back({"type " + std::to_string(t.type) + " depth " + std::to_string(depth) +
                             (interlaced ? " interlaced" : ""),
                         MakePng(r), kDecoded});
      }
}

// Transparency: a colour key of grey and RGB, a key no sample can have, a
// palette index past the palette (black, opaque), a tRNS longer than the
// palette (ignored), and a tRNS after the image data (ignored).
void AddTransparency(std::vector<PngCase>& cases) {
  const Rgba black{0, 0, 0, 0xFFFF}, dark{0x2020, 0x3030, 0x1010, 0xFFFF};
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB})
    for (int depth : {8, 16}) {
      PngRecipe r;
      r.colourType = type;
      r.bitDepth = depth;
      r.transparentColour = &black;
      r.pixel = [&](int x, int y) { return (x + y) % 2 ? black : dark; };
      cases.push_back({"colour key, type " + std::to_string(type) + " depth " + std::to_string(depth), MakePng(r), kDecoded});
    }
  const std::string rows = GreyRows(4, 2, [](int x, int) { return x == 1 ? 0 : x * 60; });
  const std::string idat = Compressed(rows);
  for (const auto& [name, key] : {std::pair<const char*, std::string>{"grey key 0", {0, 0}},
                                  {"grey key beyond 8 bits", {1, 0}}, {"grey key of the wrong length", {0}}})
    cases.push_back({name, Assemble({{"IHDR", Header(4, 2, 8, 0)}, {"tRNS", key}, {"IDAT", idat}, {"IEND", ""}}), kDecoded});
  // At 2 bits a dot: levels 0..3, the key 7 beyond them.
  const std::string idat2 = Compressed(std::string{0, char(0x1B)});
  for (const auto& [name, key] : {std::pair<const char*, std::string>{"2-bit grey key 1", {0, 1}},
                                  {"2-bit grey key beyond 2 bits", {0, 7}}})
    cases.push_back({name, Assemble({{"IHDR", Header(4, 1, 2, 0)}, {"tRNS", key}, {"IDAT", idat2}, {"IEND", ""}}), kDecoded});
  cases.push_back({"tRNS after the image data",
                   Assemble({{"IHDR", Header(4, 2, 8, 0)}, {"IDAT", idat}, {"tRNS", {0, 0}}, {"IEND", ""}}), kDecoded});

  // A palette of two entries, the first transparent; indices 0..3 at 2 bits.
  const std::string palette{0, 0, 0, char(0xFF), char(0xFF), char(0xFF)};
  const std::string indices = Compressed(std::string{0, char(0x1B)} + std::string{0, char(0xE4)});
  auto paletteFile = [&](const std::string& trns) {
    std::vector<Chunk> c{{"IHDR", Header(4, 2, 2, 3)}, {"PLTE", palette}};
    if (!trns.empty()) c.push_back({"tRNS", trns});
    c.push_back({"IDAT", indices});
    c.push_back({"IEND", ""});
    return Assemble(c);
  };
  cases.push_back({"palette index past the palette", paletteFile(""), kDecoded});
  cases.push_back({"palette alpha", paletteFile(std::string{0}), kDecoded});
  cases.push_back({"palette tRNS longer than the palette", paletteFile(std::string{0, 0, 0}), kDecoded});
}

// Sides: the largest the editor takes, one more, the codecs' own limit and
// beyond, a header of 5000 x 5000 whose data is a few bytes, and ones whose
// image data is damaged or cut (too large comes first); headers no PNG may
// have.
void AddSizes(std::vector<PngCase>& cases) {
  for (int side : {1, 64, 65}) {
    PngRecipe r;
    r.width = r.height = side;
    r.pixel = Spread;
    cases.push_back({"side " + std::to_string(side), MakePng(r), side <= 64 ? kDecoded : kTooLarge});
  }
  cases.push_back({"64 x 65", BlackPng(64, 65), kTooLarge});
  cases.push_back({"4096 x 1", GreyFile(4096, 1, GreyRows(4096, 1, [](int x, int) { return x % 256; })), kTooLarge});
  cases.push_back({"4097 x 1", GreyFile(4097, 1, GreyRows(4097, 1, [](int x, int) { return x % 256; })), kTooLarge});
  const std::string huge = BlackPng(5000, 5000);
  cases.push_back({"5000 x 5000", huge, kTooLarge});
  std::string damaged = huge;
  damaged[damaged.size() - 20] ^= 1;
  cases.push_back({"5000 x 5000 with damaged image data", damaged, kTooLarge});
  cases.push_back({"5000 x 5000 cut in its image data", huge.substr(0, 45), kTooLarge});
  std::string badHeader = huge;
  badHeader[29] ^= 1;
  cases.push_back({"5000 x 5000 with a wrong header CRC", badHeader, kDamaged});
  const std::string raw = GreyRows(2, 2, [](int, int) { return 0; });
  const struct {
    const char* name;
    std::string header;
  } bad[] = {{"width 0", Header(0, 2, 8, 0)},         {"depth 3", Header(2, 2, 3, 0)},
             {"colour type 5", Header(2, 2, 8, 5)},   {"RGB at 4 bits", Header(2, 2, 4, 2)},
             {"interlace method 2", Header(2, 2, 8, 0, 2)},
             {"compression method 1", Be32Bytes(2) + Be32Bytes(2) + std::string{8, 0, 1, 0, 0}},
             {"header of 12 bytes", Header(2, 2, 8, 0).substr(0, 12)}};
  for (const auto& b : bad)
    cases.push_back({b.name, Assemble({{"IHDR", b.header}, {"IDAT", Compressed(raw)}, {"IEND", ""}}), kDamaged});
}

// Damage: wrong CRCs, wrong compressed data under a right CRC, chunks
// missing or out of place, and cuts anywhere.
void AddDamage(std::vector<PngCase>& cases) {
  PngRecipe r;
  r.width = r.height = 9;
  r.pixel = Spread;
  const std::string good = MakePng(r);
  const std::vector<Chunk> chunks = Chunks(good);
  ASSERT_EQ(chunks.front().type, "IHDR");
  ASSERT_EQ(chunks[1].type, "IDAT");
  auto flipped = [&](size_t at) {
    std::string b = good;
    b[at] = char(b[at] ^ 0x04);
    return b;
  };
  cases.push_back({"header CRC", flipped(29), kDamaged});
  cases.push_back({"image data CRC", flipped(good.size() - 13), kDamaged});
  std::vector<Chunk> badData = chunks;
  badData[1].data[badData[1].data.size() / 2] ^= 0x04;
  cases.push_back({"image data byte under a right CRC", Assemble(badData), kDamaged});
  cases.push_back({"IEND CRC", flipped(good.size() - 1), kDamaged});

  auto with = [&](std::vector<Chunk> c, size_t at, Chunk extra) {
    c.insert(c.begin() + long(at), std::move(extra));
    return c;
  };
  const std::string text = ChunkBytes({"tEXt", std::string("Comment\0hi", 10)});
  std::string badText = text;
  badText.back() = char(badText.back() ^ 1);
  cases.push_back({"text chunk", Assemble(with(chunks, 1, {"tEXt", std::string("Comment\0hi", 10)})), kDecoded});
  cases.push_back({"text chunk with a wrong CRC", good.substr(0, 33) + badText + good.substr(33), kDecoded});
  cases.push_back({"unknown critical chunk", Assemble(with(chunks, 1, {"ABCD", "x"})), kDamaged});
  cases.push_back({"chunk type not letters", Assemble(with(chunks, 1, {"ab1d", "x"})), kDamaged});
  cases.push_back({"second header", Assemble(with(chunks, 1, chunks.front())), kDamaged});
  cases.push_back({"no header first", Assemble(with(chunks, 0, {"tEXt", "a"})), kDamaged});
  cases.push_back({"no image data", Assemble({chunks.front(), chunks.back()}), kDamaged});
  cases.push_back({"palette type without a palette", Assemble({{"IHDR", Header(2, 2, 8, 3)},
                                                                {"IDAT", Compressed(std::string(6, '\0'))},
                                                                {"IEND", ""}}),
                   kDamaged});
  cases.push_back({"palette of 4 bytes", Assemble({{"IHDR", Header(2, 2, 8, 3)}, {"PLTE", "abcd"},
                                                    {"IDAT", Compressed(std::string(6, '\0'))}, {"IEND", ""}}),
                   kDamaged});

  // The image data's stream: its Adler-32 wrong, its header wrong, rows
  // missing, a filter type that does not exist, split over many chunks.
  const std::string raw = GreyRows(8, 8, [](int x, int y) { return (x * y * 9) % 256; });
  std::string badAdler = Compressed(raw);
  badAdler.back() = char(badAdler.back() ^ 1);
  std::string badZlib = Compressed(raw);
  badZlib[0] = 0x79;
  auto grey8 = [&](const std::string& idat) {
    return Assemble({{"IHDR", Header(8, 8, 8, 0)}, {"IDAT", idat}, {"IEND", ""}});
  };
  cases.push_back({"Adler-32", grey8(badAdler), kDamaged});
  cases.push_back({"zlib header", grey8(badZlib), kDamaged});
  cases.push_back({"a row short", grey8(Compressed(raw.substr(0, raw.size() - 9))), kDamaged});
  cases.push_back({"a byte short", grey8(Compressed(raw.substr(0, raw.size() - 1))), kDamaged});
  std::string badFilter = raw;
  badFilter[9 * 3] = 5;
  cases.push_back({"filter type 5", grey8(Compressed(badFilter)), kDamaged});
  const std::string idat = Compressed(raw);
  std::vector<Chunk> split{{"IHDR", Header(8, 8, 8, 0)}};
  for (size_t at = 0; at < idat.size(); at += 5) split.push_back({"IDAT", idat.substr(at, 5)});
  split.push_back({"IEND", ""});
  cases.push_back({"image data in chunks of 5 bytes", Assemble(split), kDecoded});
  // Compressed data going on past the rows is not read: zeros, the stream
  // cut in them. A stream cut right after the rows is cut before zlib's next
  // output and refused.
  for (const auto& [extraMiB, cut] : {std::pair{0, false}, {0, true}, {1, false}, {256, false}, {256, true}})
    cases.push_back({std::to_string(extraMiB) + " MiB of zeros after the rows" + (cut ? ", cut" : ""),
                     PngWithZerosAfterTheRows(extraMiB, cut), extraMiB == 0 && cut ? kDamaged : kDecoded});

  for (size_t cut : {size_t{7}, size_t{8}, size_t{20}, size_t{33}, size_t{45}, good.size() - 16, good.size() - 12,
                     good.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut), kDamaged});
  cases.push_back({"not PNG", "#define x_width 4\n", kDamaged});
  cases.push_back({"signature only", good.substr(0, 8) + std::string(64, '\0'), kDamaged});
}

// The fuzzing corpus's files, whatever they are.
void AddCorpus(std::vector<PngCase>& cases) {
  const std::filesystem::path dir = std::filesystem::path(TESSERKA_SOURCE_DIR) / "fuzz/corpus/png";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  ASSERT_FALSE(files.empty());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string name = path.filename().string();
    cases.push_back({"corpus " + name, bytes.str(),
                     name == "truncated.png" ? kDamaged : name == "side-65.png" ? kTooLarge : kDecoded});
  }
}

std::vector<PngCase> AllCases() {
  std::vector<PngCase> cases;
  AddColourTypes(cases);
  AddTransparency(cases);
  AddSizes(cases);
  AddDamage(cases);
  AddCorpus(cases);
  return cases;
}

}  // namespace

// Each file decoded as the editor decodes it (sides up to 64), and with the
// codecs' own limit, where pictures beyond 64 decode too.
TEST(PngCodecs, BothDecodersGiveTheSameDotsAndRefuseTheSameFiles) {
  const PngCodec codecs[] = {LibPngCodec(), StbPngCodec()};
  for (const PngCase& c : AllCases()) {
    for (int maxSide : {64, kPngMaxSide}) {
      DotPicture pictures[2];
      PngDecoding outcomes[2];
      for (int k = 0; k < 2; ++k) outcomes[k] = codecs[k].decode(c.bytes, maxSide, pictures[k]);
      const std::string what = c.name + " at sides up to " + std::to_string(maxSide);
      if (maxSide == 64) {
        EXPECT_EQ(outcomes[0], c.outcome) << "libpng: " << what;
      }
      EXPECT_EQ(outcomes[1], outcomes[0]) << "stb: " << what;
      if (outcomes[0] != kDecoded || outcomes[1] != kDecoded) continue;
      EXPECT_EQ(pictures[1].width, pictures[0].width) << what;
      EXPECT_EQ(pictures[1].height, pictures[0].height) << what;
      EXPECT_EQ(pictures[1].dots, pictures[0].dots) << what;
    }
  }
}

TEST(PngCodecs, TheDotsAreTheDarkOpaqueOnes) {
  // Both agree above; here one file whose dots are known: black, white, grey
  // either side of half, and black less and more than half opaque.
  PngRecipe r;
  r.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  r.width = 6;
  r.height = 1;
  const Rgba colours[] = {{0, 0, 0, 0xFFFF},          {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x7F7F, 0x7F7F, 0x7F7F, 0xFFFF},
                          {0x8080, 0x8080, 0x8080, 0xFFFF}, {0, 0, 0, 0x7F7F},              {0, 0, 0, 0x8080}};
  r.pixel = [&](int x, int) { return colours[x]; };
  DotPicture picture;
  ASSERT_EQ(StbDecodePngDots(MakePng(r), 64, picture), kDecoded);
  EXPECT_EQ(picture.dots, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1}));
}

TEST(PngCodecs, WhatEitherWritesIsOneBitGreyAndBothReadItBack) {
  const PngCodec codecs[] = {LibPngCodec(), StbPngCodec()};
  // Up to a side whose rows outgrow the writer's smallest deflate window.
  for (int side : {1, 8, 13, 64, 300}) {
    DotPicture picture;
    picture.width = picture.height = side;
    for (int k = 0; k < side * side; ++k) picture.dots.push_back(uint8_t((k * 7 / 3) % 2));
    for (const PngCodec& writer : codecs) {
      std::string bytes;
      ASSERT_TRUE(writer.encode(picture, bytes)) << side;
      ASSERT_GE(bytes.size(), 26u);
      EXPECT_EQ(Be32(bytes, 16), uint32_t(side));
      EXPECT_EQ(Be32(bytes, 20), uint32_t(side));
      EXPECT_EQ(bytes[24], 1) << "one bit a dot";
      EXPECT_EQ(bytes[25], 0) << "grey";
      for (const PngCodec& reader : codecs) {
        DotPicture back;
        ASSERT_EQ(reader.decode(bytes, side, back), kDecoded) << side;
        EXPECT_EQ(back.width, side);
        EXPECT_EQ(back.dots, picture.dots) << side;
      }
    }
  }
  DotPicture wrong;
  wrong.width = wrong.height = 2;
  wrong.dots = {1, 0, 1};
  std::string bytes = "kept";
  EXPECT_FALSE(StbEncodePngDots(wrong, bytes));
  EXPECT_EQ(bytes, "kept");
}
