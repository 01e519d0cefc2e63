// PNG patterns: the decoder over every colour type and bit depth, the 1-bit
// files Save Pattern writes, loads at every side, and the refusals.
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <functional>

#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"

using namespace dialog_clicks;

namespace {

struct Rgba {
  unsigned r, g, b, a;  // 16-bit samples
};

// A PNG of the given type made with libpng; pixel gives each dot's colour
// as 16-bit samples (grey types take r), palette types index the palette.
struct PngRecipe {
  int width = 4, height = 4, colourType = PNG_COLOR_TYPE_GRAY, bitDepth = 8;
  bool interlaced = false;
  std::vector<Rgba> palette{};       // with alpha: a tRNS chunk
  std::vector<unsigned> paletteIndex{};  // per dot, row after row
  std::function<Rgba(int, int)> pixel{};
  const Rgba* transparentColour = nullptr;  // a tRNS colour for grey and RGB
};

void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

std::string MakePng(const PngRecipe& s) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the test picture";
    return "";
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.bitDepth,
               s.colourType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  for (const Rgba& c : s.palette) {
    colours.push_back({static_cast<png_byte>(c.r >> 8), static_cast<png_byte>(c.g >> 8), static_cast<png_byte>(c.b >> 8)});
    alphas.push_back(static_cast<png_byte>(c.a >> 8));
  }
  if (!colours.empty()) {
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_color_16 key{};
  if (s.transparentColour) {
    const unsigned shift = 16 - static_cast<unsigned>(s.bitDepth);
    key.gray = static_cast<png_uint_16>(s.transparentColour->r >> shift);
    key.red = static_cast<png_uint_16>(s.transparentColour->r >> shift);
    key.green = static_cast<png_uint_16>(s.transparentColour->g >> shift);
    key.blue = static_cast<png_uint_16>(s.transparentColour->b >> shift);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = s.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : s.colourType == PNG_COLOR_TYPE_RGB ? 3
                       : s.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                        ? 2
                                                                                                          : 1;
  const int passes = s.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < s.height; ++y) {
      std::vector<png_byte> row(static_cast<size_t>(s.width * channels * 2 + 8), 0);
      for (int x = 0; x < s.width; ++x) {
        std::vector<unsigned> samples;
        if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
          samples = {s.paletteIndex[static_cast<size_t>(y * s.width + x)]};
        } else {
          const Rgba c = s.pixel(x, y);
          const unsigned shift = 16 - static_cast<unsigned>(s.bitDepth);
          if (channels == 1) samples = {c.r >> shift};
          if (channels == 2) samples = {c.r >> shift, c.a >> shift};
          if (channels == 3) samples = {c.r >> shift, c.g >> shift, c.b >> shift};
          if (channels == 4) samples = {c.r >> shift, c.g >> shift, c.b >> shift, c.a >> shift};
        }
        for (size_t k = 0; k < samples.size(); ++k) {
          const size_t bit = (static_cast<size_t>(x) * static_cast<size_t>(channels) + k) * static_cast<size_t>(s.bitDepth);
          if (s.bitDepth == 16) {
            row[bit / 8] = static_cast<png_byte>(samples[k] >> 8);
            row[bit / 8 + 1] = static_cast<png_byte>(samples[k]);
          } else {
            row[bit / 8] |= static_cast<png_byte>(samples[k] << (8 - s.bitDepth - bit % 8));
          }
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Colours with the dot each must give: darker than half and at least half
// opaque is set. The edges are one step either side of half.
struct Sample {
  Rgba colour;
  bool set;
};
const Sample kColourSamples[] = {
    {{0, 0, 0, 0xFFFF}, true},          {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false},
    {{0xFFFF, 0, 0, 0xFFFF}, true},     {{0, 0xFFFF, 0, 0xFFFF}, false},
    {{0, 0, 0xFFFF, 0xFFFF}, true},     {{0xFFFF, 0xFFFF, 0, 0xFFFF}, false},
    {{0x7F7F, 0x7F7F, 0x7F7F, 0xFFFF}, true}, {{0x8080, 0x8080, 0x8080, 0xFFFF}, false},
};
const Sample kGreySamples[] = {
    {{0, 0, 0, 0xFFFF}, true},
    {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false},
    {{0x5555, 0x5555, 0x5555, 0xFFFF}, true},   // 1 of 3 at two bits
    {{0xAAAA, 0xAAAA, 0xAAAA, 0xFFFF}, false},  // 2 of 3
    {{0x7777, 0x7777, 0x7777, 0xFFFF}, true},   // 7 of 15 at four bits
    {{0x8888, 0x8888, 0x8888, 0xFFFF}, false},  // 8 of 15
};
const Sample kAlphaSamples[] = {
    {{0, 0, 0, 0x7F7F}, false},  // black, but less than half opaque: background
    {{0, 0, 0, 0x8080}, true},
    {{0, 0, 0, 0}, false},
    {{0xFFFF, 0xFFFF, 0xFFFF, 0x8080}, false},
};

// The samples a picture of that depth can hold exactly.
std::vector<Sample> SamplesFor(int colourType, int bitDepth) {
  std::vector<Sample> out;
  auto representable = [&](unsigned v) { return bitDepth == 16 || v % (0xFFFFu / ((1u << bitDepth) - 1)) == 0; };
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    for (const Sample& s : kGreySamples)
      if (representable(s.colour.r)) out.push_back(s);
  } else {
    out.assign(std::begin(kColourSamples), std::end(kColourSamples));
  }
  if (colourType & PNG_COLOR_MASK_ALPHA)
    for (const Sample& s : kAlphaSamples) out.push_back(s);
  return out;
}

void AppendNumber(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendNumber(out, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  AppendNumber(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string Deflated(z_stream& z, const std::string& in, int flush) {
  std::string out(in.size() / 64 + 1024, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_NE(deflate(&z, flush), Z_STREAM_ERROR);
  EXPECT_EQ(z.avail_in, 0u);
  out.resize(out.size() - z.avail_out);
  return out;
}

// A PNG file of a 1-bit grey picture, its zlib stream of filtered rows given.
std::string OneBitGreyPng(int width, int height, const std::string& data) {
  std::string png("\x89PNG\r\n\x1a\n", 8), header;
  AppendNumber(header, static_cast<uint32_t>(width));
  AppendNumber(header, static_cast<uint32_t>(height));
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit grey, deflate, no filter method, not interlaced
  AppendChunk(png, "IHDR", header);
  for (size_t at = 0; at < data.size(); at += 1u << 16) AppendChunk(png, "IDAT", data.substr(at, 1u << 16));
  AppendChunk(png, "IEND", "");
  return png;
}

// A 64 x 64 1-bit grey PNG with the diagonal set whose image data goes on
// after the 64 rows with extraMiB MiB of zeros, each MiB compressed once and
// its deflate blocks repeated (the compressor starts afresh at each MiB, so
// the copies decode alike): a small file of huge image data, a valid zlib
// stream to its checksum unless it is cut before its last block.
std::string PngWithZerosAfterTheRows(int extraMiB, bool cutBeforeItsEnd) {
  std::string rows;
  for (int y = 0; y < 64; ++y) {
    std::string row(9, '\xFF');
    row[0] = 0;  // no filter
    row[static_cast<size_t>(1 + y / 8)] = static_cast<char>(0xFF ^ (0x80 >> (y % 8)));
    rows += row;
  }
  const std::string zeros(1u << 20, '\0');
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  std::string data = Deflated(z, rows, Z_FULL_FLUSH);
  const std::string block = Deflated(z, zeros, Z_FULL_FLUSH);
  std::string end = Deflated(z, "", Z_FINISH);
  deflateEnd(&z);
  uLong adler = adler32(1, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uInt>(rows.size()));
  const uLong zerosAdler = adler32(1, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
  for (int k = 0; k < extraMiB; ++k) {
    data += block;
    adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(zeros.size()));
  }
  end.resize(end.size() - 4);
  AppendNumber(end, static_cast<uint32_t>(adler));
  if (!cutBeforeItsEnd) data += end;
  return OneBitGreyPng(64, 64, data);
}

// A 1-bit grey PNG of width x height whose rows are all black: small
// however large its sides.
std::string BlackPng(int width, int height) {
  const std::string rows(static_cast<size_t>(height) * static_cast<size_t>(1 + (width + 7) / 8), '\0');
  std::string data(compressBound(static_cast<uLong>(rows.size())), '\0');
  uLongf size = static_cast<uLongf>(data.size());
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                      static_cast<uLong>(rows.size()), 9),
            Z_OK);
  data.resize(size);
  return OneBitGreyPng(width, height, data);
}

struct Decoded {
  bool ok = false;
  DotPicture picture;
};

Decoded Decode(const std::string& bytes) {
  Decoded d;
  d.ok = DecodePngDots(bytes, kPngMaxSide, d.picture) == PngDecoding::Decoded;
  return d;
}

}  // namespace

TEST(PngDecoder, EveryColourTypeAndBitDepthGivesTheDarkOpaqueDots) {
  const struct {
    int colourType;
    std::vector<int> depths;
  } types[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
               {PNG_COLOR_TYPE_RGB, {8, 16}},            {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
               {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}}};
  for (const auto& t : types) {
    for (int depth : t.depths) {
      for (bool interlaced : {false, true}) {
        std::vector<Sample> samples = SamplesFor(t.colourType, depth);
        PngRecipe recipe;
        recipe.colourType = t.colourType;
        recipe.bitDepth = depth;
        recipe.interlaced = interlaced;
        recipe.width = 11;  // not a whole number of bytes at any depth below 8
        recipe.height = 9;
        auto sampleAt = [&](int x, int y) -> const Sample& { return samples[static_cast<size_t>(x + 3 * y) % samples.size()]; };
        if (t.colourType == PNG_COLOR_TYPE_PALETTE) {
          // As many entries as the depth holds, with alphas: tRNS gives transparency.
          std::vector<Sample> entries(samples);
          for (const Sample& s : kAlphaSamples) entries.push_back(s);
          entries.resize(std::min<size_t>(entries.size(), size_t{1} << depth));
          samples = entries;
          for (const Sample& s : entries) recipe.palette.push_back(s.colour);
          for (int y = 0; y < recipe.height; ++y)
            for (int x = 0; x < recipe.width; ++x)
              recipe.paletteIndex.push_back(static_cast<unsigned>(x + 3 * y) % static_cast<unsigned>(entries.size()));
        } else {
          recipe.pixel = [&](int x, int y) { return sampleAt(x, y).colour; };
        }
        const Decoded d = Decode(MakePng(recipe));
        const std::string what = "type " + std::to_string(t.colourType) + " depth " + std::to_string(depth) +
                                 (interlaced ? " interlaced" : "");
        ASSERT_TRUE(d.ok) << what;
        ASSERT_EQ(d.picture.width, 11) << what;
        ASSERT_EQ(d.picture.height, 9) << what;
        for (int y = 0; y < 9; ++y)
          for (int x = 0; x < 11; ++x)
            ASSERT_EQ(d.picture.dots[static_cast<size_t>(y * 11 + x)] != 0, sampleAt(x, y).set)
                << what << " at " << x << "," << y;
      }
    }
  }
}

TEST(PngDecoder, ATransparentColourKeyIsBackground) {
  const Rgba black{0, 0, 0, 0xFFFF}, grey{0x2020, 0x2020, 0x2020, 0xFFFF};
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB}) {
    PngRecipe recipe;
    recipe.colourType = type;
    recipe.width = recipe.height = 2;
    recipe.transparentColour = &black;
    recipe.pixel = [&](int x, int) { return x == 0 ? black : grey; };
    const Decoded d = Decode(MakePng(recipe));
    ASSERT_TRUE(d.ok) << type;
    EXPECT_EQ(d.picture.dots, (std::vector<uint8_t>{0, 1, 0, 1})) << type;
  }
}

TEST(PngDecoder, DamagedFilesAreRefused) {
  PngRecipe recipe;
  recipe.pixel = [](int x, int) { return Rgba{x == 1 ? 0u : 0xFFFFu, 0, 0, 0xFFFF}; };
  const std::string good = MakePng(recipe);
  ASSERT_TRUE(Decode(good).ok);
  std::string badCrc = good;
  badCrc[29] = static_cast<char>(badCrc[29] ^ 1);  // the header chunk's CRC
  std::string badData = good;
  const size_t idat = good.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  badData[idat + 6] = static_cast<char>(badData[idat + 6] ^ 0x55);
  for (const std::string& bytes : {good.substr(0, 8), good.substr(0, 40), good.substr(0, good.size() - 12), badCrc,
                                   badData, std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\0')})
    EXPECT_FALSE(Decode(bytes).ok) << bytes.size();
  EXPECT_FALSE(Decode("#define x_width 4\n").ok);
}

// The image data is read as far as the rows the header declares: what follows
// them in the compressed stream, however long, is not decompressed, so a
// stream cut after hundreds of MiB of zeros past the rows still gives the
// picture.
TEST(PngDecoder, ImageDataPastTheRowsIsNotRead) {
  const struct {
    int extraMiB;
    bool cut;
  } cases[] = {{0, false}, {1, false}, {256, false}, {256, true}};
  for (const auto& c : cases) {
    const std::string bytes = PngWithZerosAfterTheRows(c.extraMiB, c.cut);
    EXPECT_LT(bytes.size(), 300000u);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok) << c.extraMiB << (c.cut ? " cut" : "");
    ASSERT_EQ(d.picture.width, 64);
    ASSERT_EQ(d.picture.height, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(d.picture.dots[static_cast<size_t>(y * 64 + x)], x == y ? 1 : 0) << x << "," << y;
  }
}

namespace {

struct PngPatterns : ::testing::Test {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  EditorState& e = p.editor;

  // Reads the file as the dialog does and loads it.
  bool LoadFile(Program& into, const std::string& name, int grid, LoadMode mode, std::string* refusal = nullptr) {
    std::vector<std::string> lines;
    std::string why;
    if (!ReadPatternFile(into, name, lines, why)) return false;
    if (refusal) *refusal = why;
    return LoadPattern(into, grid, mode, lines);
  }
};

// The header's width, height, bit depth and colour type.
std::vector<int> PngHeader(const std::string& bytes) {
  auto number = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  if (bytes.size() < 26) return {};
  return {number(16), number(20), static_cast<unsigned char>(bytes[24]), static_cast<unsigned char>(bytes[25])};
}

}  // namespace

TEST_F(PngPatterns, SavedPngsAreOneBitBlackOnWhiteAndLoadBackAtTheirSize) {
  for (int n : {1, 16, 37, 64}) {
    e.MeshSize = static_cast<int16_t>(n);
    BlankGrid(e, 1);
    std::vector<std::string> picture = SamplePicture(n);
    SetPicture(e, 1, picture);
    std::string name = "Glyph" + std::to_string(n) + ".PnG";
    ASSERT_TRUE(WritePattern(p, name, 1, FileAction::SavePattern)) << n;
    EXPECT_EQ(name, "Glyph" + std::to_string(n) + ".PnG") << "the name stays";
    const std::string bytes = FileBytes(name);
    EXPECT_EQ(PngHeader(bytes), (std::vector<int>{n, n, 1, PNG_COLOR_TYPE_GRAY})) << n;
    // Set cells are the black (0) bits.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x89);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        ASSERT_EQ(d.picture.dots[static_cast<size_t>(r * n + c)] != 0, picture[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#');

    // Loaded into a program at mesh 16, exactly as the same pattern text.
    auto viaPng = StartedSession();
    auto viaText = StartedSession();
    SetPicture(viaPng->program.editor, 1, SamplePicture(16));
    SetPicture(viaText->program.editor, 1, SamplePicture(16));
    WriteTextFile("same.txt", picture);
    ASSERT_TRUE(LoadFile(viaPng->program, name, 2, LoadMode::Load)) << n;
    ASSERT_TRUE(LoadFile(viaText->program, "same.txt", 2, LoadMode::Load)) << n;
    EXPECT_EQ(viaPng->program.editor.MeshSize, n);
    EXPECT_EQ(GridPicture(viaPng->program.editor, 2, n), picture) << n;
    EXPECT_EQ(DumpState(viaPng->program), DumpState(viaText->program)) << n;
    std::vector<uint8_t> a(kScreenWidth * kScreenHeight), b(a.size());
    ComposeShown(viaPng->program.machine.display, a.data());
    ComposeShown(viaText->program.machine.display, b.data());
    EXPECT_EQ(a, b) << "the same screen, mesh change included, at " << n;
  }
}

TEST_F(PngPatterns, OnlySavePatternOfAPngNameWritesPng) {
  e.MeshSize = 16;
  SetPicture(e, 1, SamplePicture(16));
  const struct {
    const char* name;
    FileAction action;
    bool png;
  } table[] = {{"a.png", FileAction::SavePattern, true},   {"b.PNG", FileAction::SavePattern, true},  {"c.png.txt", FileAction::SavePattern, false},
               {"png", FileAction::SavePattern, false},    {"d.png", FileAction::SaveXBitMap, false}, {"e.png", FileAction::SaveSprite, false}};
  for (const auto& t : table) {
    std::string name = t.name;
    ASSERT_TRUE(WritePattern(p, name, 1, t.action)) << t.name;
    EXPECT_EQ(HasPngSignature(FileBytes(t.name)), t.png) << t.name;
  }
  EXPECT_EQ(FileBytes("c.png.txt"), JoinTextLines(SamplePicture(16)));
}

TEST_F(PngPatterns, MergeSetsTheCellsThePngSets) {
  e.MeshSize = 16;
  std::vector<std::string> file(16, std::string(16, '-'));
  file[3][4] = '#';
  SetPicture(e, 2, file);
  std::string name = "dot.png";
  ASSERT_TRUE(WritePattern(p, name, 2, FileAction::SavePattern));
  SetPicture(e, 1, SamplePicture(16));
  ASSERT_TRUE(LoadFile(p, name, 1, LoadMode::Merge));
  std::vector<std::string> merged = SamplePicture(16);
  merged[3][4] = '#';
  EXPECT_EQ(GridPicture(e, 1, 16), merged);
}

TEST_F(PngPatterns, PicturesTheEditorCannotTakeAreRefusedWithNothingChanged) {
  SetPicture(e, 1, SamplePicture(16));
  SetPicture(e, 2, SamplePicture(16));
  PngRecipe recipe;
  recipe.pixel = [](int, int) { return Rgba{0, 0, 0, 0xFFFF}; };
  recipe.width = recipe.height = 8;
  const std::string good = MakePng(recipe);
  WriteBytes("good.png", good);
  const std::string kNotSquare = "is a PNG picture that is not square", kTooLarge = "is a PNG picture larger than 64 x 64",
                    kDamaged = "is a damaged or unreadable PNG file";
  const struct {
    const char* name;
    std::string bytes, refusal;
  } cases[] = {
      {"tall.png", BlackPng(8, 9), kNotSquare},
      {"huge.png", BlackPng(65, 65), kTooLarge},
      {"wide.png", BlackPng(65, 1), kTooLarge},
      {"beyond the codec's side limit.png", BlackPng(kPngMaxSide + 1, kPngMaxSide + 1), kTooLarge},
      {"5000.png", BlackPng(5000, 5000), kTooLarge},
      {"cut.png", good.substr(0, good.size() - 20), kDamaged},
  };
  const std::string before = DumpState(p);
  for (const auto& c : cases) {
    WriteBytes(c.name, c.bytes);
    std::string refusal;
    EXPECT_FALSE(LoadFile(p, c.name, 1, LoadMode::Load, &refusal)) << c.name;
    EXPECT_EQ(refusal, c.refusal) << c.name;
    EXPECT_FALSE(LoadFile(p, c.name, 1, LoadMode::Merge)) << c.name;
    EXPECT_EQ(DumpState(p), before) << c.name;
  }
  // A machine without the PNG service refuses a PNG the same way, and
  // cannot save one.
  p.machine.host.png = {};
  std::string refusal;
  EXPECT_FALSE(LoadFile(p, "good.png", 1, LoadMode::Load, &refusal));
  EXPECT_EQ(refusal, "PNG files are not supported here");
  EXPECT_EQ(DumpState(p), before);
  std::string name = "good.png";
  EXPECT_FALSE(WritePattern(p, name, 1, FileAction::SavePattern));
  EXPECT_EQ(FileBytes("good.png"), good) << "the old file stays";
}

TEST(PngPatternDialog, TheDialogLoadsAPngAndRefusesANonSquareOne) {
  ScratchDir dir;
  PngRecipe recipe;
  recipe.width = recipe.height = 24;
  recipe.pixel = [](int x, int y) { return x == y ? Rgba{0, 0, 0, 0xFFFF} : Rgba{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}; };
  WriteBytes("diagonal.png", MakePng(recipe));
  recipe.width = 23;
  WriteBytes("narrow.png", MakePng(recipe));
  auto s = StartedSession(kLoadClick + "type diagonal.png\nkey enter\n");
  ASSERT_EQ(RunDialog(*s, 2), -1);
  EXPECT_EQ(s->program.editor.MeshSize, 24);
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(GridCell(s->program.editor, 2, k, k), '#') << k;
  EXPECT_EQ(GridCell(s->program.editor, 2, 1, 2), '-');
  auto t = StartedSession(kLoadClick + "type narrow.png\nkey enter\n");
  const std::string before = DumpState(t->program);
  RunDialog(*t, 2);
  EXPECT_EQ(t->program.editor.MeshSize, 16);
  EXPECT_EQ(DumpState(t->program), before);
}
