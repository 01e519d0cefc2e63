// PNG patterns: the decoder over every colour type and bit depth, the 1-bit
// files Save Pattern writes, loads at every side, and the refusals.
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <functional>

#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "png_recipe.h"

using namespace dialog_clicks;

namespace {

// Colours with the dot each must give: darker than half and at least half
// opaque is set. The edges are one step either side of half.
struct Sample {
  // Channels are 16 bits wide whatever the depth of the picture, so 0xFFFF is full colour or fully
  // opaque.
  Rgba colour;
  bool set;
};
// Red and blue count as dark and green as light, so the channels must be weighted by brightness; a
// plain average would put all three at a third. The two greys next to half are 127 and 128 times
// 257, which 8 bits hold exactly.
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
// Black on either side of half opacity shows the threshold of the alpha, and white at 0x8080 shows
// that enough opacity alone does not set a dot.
const Sample kAlphaSamples[] = {
    {{0, 0, 0, 0x7F7F}, false},  // black, but less than half opaque: background
    {{0, 0, 0, 0x8080}, true},
    {{0, 0, 0, 0}, false},
    {{0xFFFF, 0xFFFF, 0xFFFF, 0x8080}, false},
};

// The samples a picture of that depth can hold exactly.
std::vector<Sample> SamplesFor(int colourType, int bitDepth) {
  std::vector<Sample> out;
  // A depth holds the multiples of 65535 / (2^depth - 1). At two bits the step is 0x5555, so
  // 0x5555 and 0xAAAA stay and 0x7777 is dropped; at four bits the step is 0x1111 and 0x7777 is 7
  // steps. Rounded samples could land on the other side of half.
  auto representable = [&](unsigned v) { return bitDepth == 16 || v % (0xFFFFu / ((1u << bitDepth) - 1)) == 0; };
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    // Testing red alone is enough, since the three channels of a grey sample are equal.
    for (const Sample& s : kGreySamples)
      if (representable(s.colour.r)) out.push_back(s);
  } else {
    // No filter is needed: colour pictures have 8 or 16 bits a channel and palette entries 8, and
    // each of these samples fits both.
    out.assign(std::begin(kColourSamples), std::end(kColourSamples));
  }
  // The mask bit is set for grey and RGB with alpha but not for a palette, so the palette case
  // adds its own alpha samples.
  if (colourType & PNG_COLOR_MASK_ALPHA)
    for (const Sample& s : kAlphaSamples) out.push_back(s);
  return out;
}

struct Decoded {
  bool ok = false;
  DotPicture picture;
};

Decoded Decode(const std::string& bytes) {
  Decoded d;
  // Every outcome other than Decoded becomes false, so the tests built on this do not tell the
  // kinds of refusal apart.
  d.ok = DecodePngDots(bytes, kPngMaxSide, d.picture) == PngDecoding::Decoded;
  return d;
}

}  // namespace

TEST(PngDecoder, EveryColourTypeAndBitDepthGivesTheDarkOpaqueDots) {
  // These are the 15 pairs of colour type and bit depth that PNG allows. Each is tried plain and
  // interlaced, 30 pictures in all.
  const struct {
    int colourType;
    std::vector<int> depths;
  } types[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
               {PNG_COLOR_TYPE_RGB, {8, 16}},            {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
               {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}}};
  for (const auto& t : types) {
    for (int depth : t.depths) {
      // Interlacing stores the pixels in several passes, and the decoder has to put them back in
      // place to give the same dots.
      for (bool interlaced : {false, true}) {
        std::vector<Sample> samples = SamplesFor(t.colourType, depth);
        PngRecipe recipe;
        recipe.colourType = t.colourType;
        recipe.bitDepth = depth;
        recipe.interlaced = interlaced;
        recipe.width = 11;  // not a whole number of bytes at any depth below 8
        recipe.height = 9;
        // The samples are captured by reference, so the palette branch can replace them and this
        // still gives the expected dot. Stepping by 3 a row starts neighbouring rows on different
        // samples, which would expose swapped or shifted rows.
        auto sampleAt = [&](int x, int y) -> const Sample& { return samples[static_cast<size_t>(x + 3 * y) % samples.size()]; };
        if (t.colourType == PNG_COLOR_TYPE_PALETTE) {
          // As many entries as the depth holds, with alphas: tRNS gives transparency.
          std::vector<Sample> entries(samples);
          for (const Sample& s : kAlphaSamples) entries.push_back(s);
          // One bit leaves just the first two entries, black and white, while four bits have room
          // for all 12. The min keeps resize from adding empty entries.
          entries.resize(std::min<size_t>(entries.size(), size_t{1} << depth));
          // From here on the expected dots come from the palette entries. The index written for
          // each pixel below has to follow the same x + 3 * y rule as sampleAt.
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
        // The size is asserted before the dots are read, because the loop indexes them as 11 to a
        // row.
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
  // Both colours are dark enough to set a dot, so only the colour key can make the black column
  // background.
  const Rgba black{0, 0, 0, 0xFFFF}, grey{0x2020, 0x2020, 0x2020, 0xFFFF};
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB}) {
    PngRecipe recipe;
    recipe.colourType = type;
    recipe.width = recipe.height = 2;
    // The recipe holds a pointer, so the colour must live until MakePng has run.
    recipe.transparentColour = &black;
    recipe.pixel = [&](int x, int) { return x == 0 ? black : grey; };
    const Decoded d = Decode(MakePng(recipe));
    ASSERT_TRUE(d.ok) << type;
    // In each row the keyed black gives 0 and the grey gives 1.
    EXPECT_EQ(d.picture.dots, (std::vector<uint8_t>{0, 1, 0, 1})) << type;
  }
}

TEST(PngDecoder, DamagedFilesAreRefused) {
  PngRecipe recipe;
  recipe.pixel = [](int x, int) { return Rgba{x == 1 ? 0u : 0xFFFFu, 0, 0, 0xFFFF}; };
  const std::string good = MakePng(recipe);
  // The whole picture must decode first, or the refusals below would prove nothing.
  ASSERT_TRUE(Decode(good).ok);
  std::string badCrc = good;
  // The signature takes 8 bytes, the chunk's length and type 4 each and its data 13, so the CRC
  // starts at 29.
  badCrc[29] = static_cast<char>(badCrc[29] ^ 1);  // the header chunk's CRC
  std::string badData = good;
  const size_t idat = good.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // The data starts 4 bytes after the chunk's name, so this changes its third byte, just past the
  // two-byte zlib header.
  badData[idat + 6] = static_cast<char>(badData[idat + 6] ^ 0x55);
  // The cuts leave the bare signature, then the header chunk (up to byte 33) with 7 bytes of the
  // next, then everything but the 12-byte end chunk. The last case is a signature with no valid
  // chunk behind it.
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
  // The case with no extra zeros is the plain picture to compare with, and the cut one has a
  // stream that never ends properly.
  const struct {
    int extraMiB;
    bool cut;
  } cases[] = {{0, false}, {1, false}, {256, false}, {256, true}};
  for (const auto& c : cases) {
    const std::string bytes = PngWithZerosAfterTheRows(c.extraMiB, c.cut);
    // Deflate shrinks zeros about a thousandfold, so 256 MiB comes to some 260,000 bytes: a small
    // file is no sign of small contents.
    EXPECT_LT(bytes.size(), 300000u);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok) << c.extraMiB << (c.cut ? " cut" : "");
    ASSERT_EQ(d.picture.width, 64);
    ASSERT_EQ(d.picture.height, 64);
    // The picture is a diagonal, so a row lost or shifted would show at once.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(d.picture.dots[static_cast<size_t>(y * 64 + x)], x == y ? 1 : 0) << x << "," << y;
  }
}

namespace {

// The references p and e point into the session, so s has to be declared before them.
struct PngPatterns : ::testing::Test {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  EditorState& e = p.editor;

  // Reads the file as the dialog does and loads it.
  bool LoadFile(Program& into, const std::string& name, int grid, LoadMode mode, std::string* refusal = nullptr) {
    std::vector<std::string> lines;
    std::string why;
    // False here means that the file could not be read at all, and the caller's refusal stays as
    // it was. A refused PNG takes the other way: the read succeeds but gives a reason, and
    // LoadPattern then turns down the lines.
    if (!ReadPatternFile(into, name, lines, why)) return false;
    if (refusal) *refusal = why;
    return LoadPattern(into, grid, mode, lines);
  }
};

// The header's width, height, bit depth and colour type.
std::vector<int> PngHeader(const std::string& bytes) {
  // PNG numbers are big-endian. The casts to unsigned char keep a byte of 0x80 or more from being
  // sign-extended and spoiling the higher bytes.
  auto number = [&](size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  // The colour type is at byte 25, so a shorter file gives an empty list instead of a read past
  // its end.
  if (bytes.size() < 26) return {};
  // The width follows the 8-byte signature and the chunk's length and type, at 8 + 4 + 4 = 16.
  return {number(16), number(20), static_cast<unsigned char>(bytes[24]), static_cast<unsigned char>(bytes[25])};
}

}  // namespace

TEST_F(PngPatterns, SavedPngsAreOneBitBlackOnWhiteAndLoadBackAtTheirSize) {
  // Sides 1 and 37 do not fill whole bytes at one bit a pixel, 16 and 64 do, and 64 is the largest
  // side the editor takes.
  for (int n : {1, 16, 37, 64}) {
    e.MeshSize = static_cast<int16_t>(n);
    BlankGrid(e, 1);
    std::vector<std::string> picture = SamplePicture(n);
    SetPicture(e, 1, picture);
    std::string name = "Glyph" + std::to_string(n) + ".PnG";
    ASSERT_TRUE(WritePattern(p, name, 1, FileAction::SavePattern)) << n;
    // WritePattern is handed the name itself and not a copy, so the test makes sure that it comes
    // back unchanged.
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
    // Two sessions start alike and load the same picture, one as PNG and one as text. Any
    // difference in state or screen then comes from the PNG way.
    auto viaText = StartedSession();
    // Grid 1 gets a pattern at 16 so that the comparison also covers what a change of mesh does to
    // the grid not loaded.
    SetPicture(viaPng->program.editor, 1, SamplePicture(16));
    SetPicture(viaText->program.editor, 1, SamplePicture(16));
    WriteTextFile("same.txt", picture);
    ASSERT_TRUE(LoadFile(viaPng->program, name, 2, LoadMode::Load)) << n;
    ASSERT_TRUE(LoadFile(viaText->program, "same.txt", 2, LoadMode::Load)) << n;
    EXPECT_EQ(viaPng->program.editor.MeshSize, n);
    EXPECT_EQ(GridPicture(viaPng->program.editor, 2, n), picture) << n;
    // The whole state is compared, not just the loaded grid, so a side effect of one way of
    // loading would show.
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
    // Only the last extension counts, in either case: c.png.txt is text, and png without a dot is
    // no extension. The other two save actions keep their own format even under a .png name.
    bool png;
  } table[] = {{"a.png", FileAction::SavePattern, true},   {"b.PNG", FileAction::SavePattern, true},  {"c.png.txt", FileAction::SavePattern, false},
               {"png", FileAction::SavePattern, false},    {"d.png", FileAction::SaveXBitMap, false}, {"e.png", FileAction::SaveSprite, false}};
  for (const auto& t : table) {
    std::string name = t.name;
    ASSERT_TRUE(WritePattern(p, name, 1, t.action)) << t.name;
    // The file is looked up under the name from the table, so this also fails if the save went to
    // another name.
    EXPECT_EQ(HasPngSignature(FileBytes(t.name)), t.png) << t.name;
  }
  EXPECT_EQ(FileBytes("c.png.txt"), JoinTextLines(SamplePicture(16)));
}

TEST_F(PngPatterns, MergeSetsTheCellsThePngSets) {
  e.MeshSize = 16;
  std::vector<std::string> file(16, std::string(16, '-'));
  // The PNG holds a single black cell. Its clear cells must leave grid 1 alone, so the expected
  // result is the sample with this one cell added.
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
  // All black, so a picture wrongly accepted would visibly change the grids.
  recipe.pixel = [](int, int) { return Rgba{0, 0, 0, 0xFFFF}; };
  recipe.width = recipe.height = 8;
  const std::string good = MakePng(recipe);
  WriteBytes("good.png", good);
  const std::string kNotSquare = "is a PNG picture that is not square", kTooLarge = "is a PNG picture larger than 64 x 64",
                    kDamaged = "is a damaged or unreadable PNG file";
  // A picture of 65 x 1 is neither square nor small enough, and the size is what gets reported. A
  // side past the decoder's own limit must also read as too large and not as damaged. The cut of
  // 20 bytes takes the 12-byte end chunk and 8 bytes before it.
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
  // One snapshot serves all the cases: each refusal must leave the state as it was, so nothing has
  // to be restored between them.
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
  p.services.png = {};
  std::string refusal;
  EXPECT_FALSE(LoadFile(p, "good.png", 1, LoadMode::Load, &refusal));
  EXPECT_EQ(refusal, "PNG files are not supported here");
  EXPECT_EQ(DumpState(p), before);
  std::string name = "good.png";
  // The save has to fail before it opens the file for writing, or the existing good.png would be
  // lost.
  EXPECT_FALSE(WritePattern(p, name, 1, FileAction::SavePattern));
  EXPECT_EQ(FileBytes("good.png"), good) << "the old file stays";
}

TEST(PngPatternDialog, TheDialogLoadsAPngAndRefusesANonSquareOne) {
  ScratchDir dir;
  PngRecipe recipe;
  recipe.width = recipe.height = 24;
  recipe.pixel = [](int x, int y) { return x == y ? Rgba{0, 0, 0, 0xFFFF} : Rgba{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}; };
  WriteBytes("diagonal.png", MakePng(recipe));
  // The height stays 24 and the pixel rule is kept, so this picture is 23 x 24 and differs from
  // the first only in not being square.
  recipe.width = 23;
  WriteBytes("narrow.png", MakePng(recipe));
  auto s = StartedSession(kLoadClick + "type diagonal.png\nkey enter\n");
  ASSERT_EQ(RunDialog(*s, 2), -1);
  EXPECT_EQ(s->program.editor.MeshSize, 24);
  // GridCell counts rows and columns from 1, so the diagonal runs from 1 to 24.
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(GridCell(s->program.editor, 2, k, k), '#') << k;
  // A cell beside the diagonal must be clear, or a grid filled entirely would pass as well.
  EXPECT_EQ(GridCell(s->program.editor, 2, 1, 2), '-');
  auto t = StartedSession(kLoadClick + "type narrow.png\nkey enter\n");
  // Taken before the dialog runs, so the comparison covers everything the dialog might leave
  // changed after the refusal.
  const std::string before = DumpState(t->program);
  RunDialog(*t, 2);
  // The mesh is still 16, so the refused picture's side of 24 was not taken over.
  EXPECT_EQ(t->program.editor.MeshSize, 16);
  EXPECT_EQ(DumpState(t->program), before);
}
