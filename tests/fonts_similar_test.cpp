// Similar standard characters: the score and the search on drawn pictures,
// the index's cache file (reused, rebuilt when the fonts change, its folder
// from the environment), and the search over a real font's ideographs for a
// glyph drawn from another font, through the headless runner's `similar`.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "app/similar_characters.h"
#include "files/text_file.h"
#include "hosts/worker_thread.h"
#include "platform/end_signals.h"
#include "fonts/similar_index.h"
#include "fonts/similar_search.h"
#include "platform/reference_fonts.h"
#include "test_support.h"

namespace {

using Picture = std::vector<std::string>;

// A side x side picture with the rectangles (top, left, bottom, right,
// inclusive) set.
struct Box {
  int top, left, bottom, right;
};
Picture Drawn(int side, const std::vector<Box>& boxes) {
  Picture rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '-'));
  for (const Box& b : boxes)
    for (int r = std::max(0, b.top); r <= std::min(side - 1, b.bottom); ++r)
      for (int c = std::max(0, b.left); c <= std::min(side - 1, b.right); ++c)
        rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
  return rows;
}

// Shapes like strokes of characters at 32 dots: 一, 十, 二, 口, 日, 丁.
const std::map<char32_t, std::vector<Box>> kShapes = {
    {U'一', {{15, 3, 17, 28}}},
    {U'十', {{15, 3, 17, 28}, {3, 15, 28, 17}}},
    {U'二', {{8, 6, 10, 25}, {22, 3, 24, 28}}},
    {U'口', {{5, 5, 7, 26}, {24, 5, 26, 26}, {5, 5, 26, 7}, {5, 24, 26, 26}}},
    {U'日', {{3, 8, 5, 23}, {15, 8, 17, 23}, {27, 8, 29, 23}, {3, 8, 29, 10}, {3, 21, 29, 23}}},
    {U'丁', {{5, 3, 7, 28}, {5, 15, 28, 17}}},
};

SimilarIndex ShapeIndex() {
  SimilarIndex index;
  index.key = "shapes";
  index.fonts = {"Shapes"};
  for (const auto& [code, boxes] : kShapes)
    index.glyphs.push_back(StandardGlyphOf(code, 0, 0, CoverageOfRows(Drawn(kIndexSide, boxes), kIndexSide)));
  return index;
}

// The boxes moved by (dy, dx) and grown by `grow` dots on every side, on a
// picture of side dots (the boxes scaled from 32).
std::vector<Box> Altered(const std::vector<Box>& boxes, int side, int dy, int dx, int grow) {
  std::vector<Box> out;
  const auto scaled = [side](int v) { return v * side / kIndexSide; };
  for (const Box& b : boxes)
    out.push_back({scaled(b.top) + dy - grow, scaled(b.left) + dx - grow, scaled(b.bottom + 1) - 1 + dy + grow,
                   scaled(b.right + 1) - 1 + dx + grow});
  return out;
}

TEST(SimilarSearch, AnAlteredDrawingFindsItsShapeFirst) {
  const SimilarIndex index = ShapeIndex();
  struct Case {
    int side, dy, dx, grow;
  } cases[] = {{32, 0, 0, 0}, {64, 0, 0, 0}, {64, 3, -3, 0}, {64, 0, 0, 1}, {48, -2, 2, 0}, {24, 0, 0, 0}, {16, 0, 0, 0}};
  for (const auto& [code, boxes] : kShapes)
    for (const Case& c : cases) {
      const Picture drawn = Drawn(c.side, Altered(boxes, c.side, c.dy, c.dx, c.grow));
      const auto matches = FindSimilar(index, FeatureOf(CoverageOfRows(drawn, c.side)));
      ASSERT_EQ(matches.size(), kShapes.size());
      EXPECT_EQ(index.glyphs[matches[0].glyph].code, code)
          << "side " << c.side << " moved " << c.dy << "," << c.dx << " grown " << c.grow;
      for (size_t i = 1; i < matches.size(); ++i) EXPECT_GE(matches[i - 1].score, matches[i].score);
    }
}

TEST(SimilarSearch, ScoresAndLines) {
  const SimilarIndex index = ShapeIndex();
  const GlyphFeature same = index.glyphs[0].feature;
  EXPECT_NEAR(FeatureScore(same, same), 1.0f, 1e-6f);
  EXPECT_EQ(FeatureScore(same, GlyphFeature{}), 0.0f);
  // An empty drawing matches nothing; a count below the index's size keeps the best.
  EXPECT_TRUE(FindSimilar(index, FeatureOf(CoverageOfRows(Drawn(16, {}), 16))).empty());
  EXPECT_EQ(FindSimilar(index, same, 2).size(), 2u);
  EXPECT_EQ(FindSimilar(index, same, 2)[0].glyph, 0u);
  // A character in two fonts is shown once, from the closer font.
  SimilarIndex twoFonts = index;
  twoFonts.fonts.push_back("Shapes 2");
  twoFonts.glyphs.push_back(index.glyphs[0]);
  twoFonts.glyphs.back().font = 1;
  twoFonts.glyphs.back().feature = FeatureOf(CoverageOfRows(Drawn(32, Altered(kShapes.begin()->second, 32, 1, 0, 0)), 32));
  const auto once = FindSimilar(twoFonts, same, 3);
  ASSERT_EQ(once.size(), 3u);
  EXPECT_EQ(once[0].glyph, 0u);
  for (size_t i = 1; i < once.size(); ++i) EXPECT_NE(twoFonts.glyphs[once[i].glyph].code, twoFonts.glyphs[0].code);

  SimilarIndex sequences;
  sequences.fonts = {"IPAmj明朝"};
  sequences.glyphs = {index.glyphs[0], index.glyphs[1]};
  sequences.glyphs[1].code = 0x845B, sequences.glyphs[1].selector = 0xE0100;
  EXPECT_EQ(SimilarLine(sequences, {0, 0.9124f}), "U+4E00 0.912 IPAmj明朝");
  EXPECT_EQ(SimilarLine(sequences, {1, 1.0f}), "U+845B U+E0100 1.000 IPAmj明朝");
  EXPECT_EQ(SimilarLine(sequences, {1, -0.05f}), "U+845B U+E0100 -0.050 IPAmj明朝");
}

TEST(SimilarIndexFile, BytesReadBackAndDamageRefused) {
  SimilarIndex index = ShapeIndex();
  index.glyphs[2].selector = 0xE0101;
  const std::string bytes = IndexBytes(index);
  SimilarIndex read;
  ASSERT_TRUE(ReadIndexBytes(bytes, read));
  EXPECT_EQ(read.key, index.key);
  EXPECT_EQ(read.fonts, index.fonts);
  ASSERT_EQ(read.glyphs.size(), index.glyphs.size());
  for (size_t i = 0; i < read.glyphs.size(); ++i) {
    EXPECT_EQ(read.glyphs[i].code, index.glyphs[i].code);
    EXPECT_EQ(read.glyphs[i].selector, index.glyphs[i].selector);
    EXPECT_EQ(read.glyphs[i].rows, index.glyphs[i].rows);
    EXPECT_EQ(read.glyphs[i].feature.packed, index.glyphs[i].feature.packed);
  }
  for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), bytes + "x", "TSKSIM01" + bytes.substr(8),
                                     std::string()})
    EXPECT_FALSE(ReadIndexBytes(damaged, read)) << damaged.size();
}

TEST(SimilarIndexFile, CacheFolderFromTheEnvironment) {
  struct Case {
    const char *cache, *home, *folder;
  } cases[] = {
      {"/tmp/c", "/home/u", "/tmp/c/tesserka"},
      {"cache", "/home/u", "/home/u/.cache/tesserka"},  // a relative XDG_CACHE_HOME is ignored
      {"", "/home/u", "/home/u/.cache/tesserka"},
      {nullptr, "/home/u", "/home/u/.cache/tesserka"},
      {"./c", nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SimilarCacheFolderOf(c.cache, c.home), c.folder) << (c.cache ? c.cache : "(null)");
}

// A stand-in for the installed fonts: two fonts of the shapes, whose times
// the test changes, counting the renders.
struct FakeFonts {
  std::vector<IdeographFont> fonts = {{"Shapes A", "/fonts/a.ttf", 0, 100}, {"Shapes B", "/fonts/b.ttc", 1, 200}};
  int renders = 0;
  IdeographFonts Source() {
    return {[this] { return fonts; },
            [this](const IdeographFont& font, int size, const auto& each) {
              ++renders;
              int n = 0;
              for (const auto& [code, boxes] : kShapes) {
                RenderedIdeograph g{code, 0, {}};
                // Font B draws its glyphs a dot lower, so none is the same as A's.
                const Picture rows = Drawn(size, Altered(boxes, size, font.index, 0, 0));
                for (const std::string& row : rows)
                  for (char c : row) g.coverage.push_back(c == '#' ? 255 : 0);
                if (!each(g, static_cast<float>(++n) / static_cast<float>(kShapes.size()))) break;
              }
              return true;
            }};
  }
};

class SimilarCache : public ::testing::Test {
 protected:
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("tesserka-similar-" + std::to_string(::getpid())) / "tesserka";
  void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }
};

TEST_F(SimilarCache, ReusedWhileTheFontsStayAndRebuiltWhenTheyChange) {
  FakeFonts fake;
  std::atomic<int> progress{0};
  IndexOutcome outcome;
  const SimilarIndex built = LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
  EXPECT_FALSE(outcome.fromCache);
  EXPECT_EQ(outcome.warning, "");
  EXPECT_EQ(fake.renders, 2);
  EXPECT_EQ(progress, 1000);
  EXPECT_EQ(built.glyphs.size(), 2 * kShapes.size());
  EXPECT_EQ(built.fonts, (std::vector<std::string>{"Shapes A", "Shapes B"}));
  ASSERT_TRUE(std::filesystem::exists(SimilarIndexPath(folder.string())));

  const SimilarIndex cached = LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
  EXPECT_TRUE(outcome.fromCache);
  EXPECT_EQ(fake.renders, 2);
  EXPECT_EQ(cached.key, built.key);
  EXPECT_EQ(cached.glyphs.size(), built.glyphs.size());

  // A font file touched, a font removed, a font added: each is built anew.
  const std::vector<std::function<void(std::vector<IdeographFont>&)>> changes = {
      [](auto& f) { f[1].modified = 201; },
      [](auto& f) { f.pop_back(); },
      [](auto& f) { f.push_back({"Shapes C", "/fonts/c.otf", 0, 300}); },
  };
  for (const auto& change : changes) {
    const int before = fake.renders;
    change(fake.fonts);
    const SimilarIndex rebuilt = LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
    EXPECT_FALSE(outcome.fromCache);
    EXPECT_EQ(fake.renders, before + static_cast<int>(fake.fonts.size()));
    EXPECT_EQ(rebuilt.key, SimilarIndexKey(fake.fonts));
    LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
    EXPECT_TRUE(outcome.fromCache);
  }
}

TEST_F(SimilarCache, AFontWithTheSameDotsAddsNothingAndADamagedFileIsRebuilt) {
  FakeFonts fake;
  fake.fonts[1].index = 0;  // B now draws as A does
  std::atomic<int> progress{0};
  IndexOutcome outcome;
  const SimilarIndex built = LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
  EXPECT_EQ(built.glyphs.size(), kShapes.size());
  EXPECT_EQ(built.fonts, std::vector<std::string>{"Shapes A"});
  std::ofstream(SimilarIndexPath(folder.string()), std::ios::app) << "trailing";
  LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
  EXPECT_FALSE(outcome.fromCache);
  LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
  EXPECT_TRUE(outcome.fromCache);
}

TEST_F(SimilarCache, AnUnwritableFolderIsToldAndTheIndexStillServes) {
  FakeFonts fake;
  std::filesystem::create_directories(folder.parent_path());
  std::ofstream(folder.string()) << "a file where the folder should be";
  std::atomic<int> progress{0};
  IndexOutcome outcome;
  const SimilarIndex built = LoadSimilarIndex(fake.Source(), folder.string(), progress, outcome);
  EXPECT_EQ(built.glyphs.size(), 2 * kShapes.size());
  EXPECT_NE(outcome.warning.find("cannot write " + SimilarIndexPath(folder.string())), std::string::npos)
      << outcome.warning;
}

// The real fonts: a kanji drawn from IPAGothic at 64 x 64, a few dots
// changed, found first among IPAMincho's ideographs by the headless runner's
// `similar` command (the index built in a cache folder of the test's own).
class SimilarInInstalledFonts : public SimilarCache {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    setenv("XDG_CACHE_HOME", folder.parent_path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    SimilarCache::TearDown();
  }
};

TEST_F(SimilarInInstalledFonts, ADrawnKanjiFindsItselfThroughTheRunner) {
  ReferenceFonts gothic = InstalledReferenceFonts("IPAGothic");
  ReferenceGlyph glyph;
  if (!gothic.draw(U'語', 64, 8, 0, glyph) || glyph.font.find("IPA") == std::string::npos)
    GTEST_SKIP() << "IPAGothic (fonts-ipafont-gothic) is not installed";
  Picture rows(64, std::string(64, '-'));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) rows[y][x] = glyph.dots.dots[static_cast<size_t>(y * 64 + x)] ? '#' : '-';
  rows[2][2] = '#', rows[60][60] = '#', rows[32][1] = '#';  // stray dots
  const std::string pattern = (folder.parent_path() / "query.pat").string();
  const std::string listing = (folder.parent_path() / "similar.txt").string();
  ASSERT_TRUE(WriteTextFile(pattern, rows));

  // Built in the foreground, then on a worker thread (the cache removed
  // between): the same listing.
  std::string text;
  for (bool onWorker : {false, true}) {
    std::filesystem::remove(SimilarIndexPath(folder.string()));
    WorkerThread worker;
    HeadlessOptions options;
    options.referenceFont = "IPAMincho";
    if (onWorker) options.worker = &worker;
    auto s = Session("similar " + listing + "\nwait 1\n", options);
    ASSERT_EQ(RunHeadless(*s, {pattern}), 0);
    if (onWorker) {
      EXPECT_EQ(FileBytes(listing), text);
    }
    text = FileBytes(listing);
  }
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kSimilarShown)) << text;
  EXPECT_EQ(lines[0].substr(0, 7), "U+8A9E ") << text;
  EXPECT_NE(lines[0].find(" IPAMincho"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(SimilarIndexPath(folder.string())));
}

// The program's end while the index is built on the worker: the build stops
// at its next glyph (a font of many glyphs, far from done), the worker's end
// returns, and the cache file of an earlier set of fonts is left as it was,
// nothing beside it (the cache folder of the test's own, as above).
using SimilarBuildOnTheWorker = SimilarInInstalledFonts;
TEST_F(SimilarBuildOnTheWorker, TheEndStopsItAndLeavesTheCacheAsItWas) {
  constexpr int kMany = 20000;
  std::atomic<int> rendered{0};
  const IdeographFonts slow = {
      [] { return std::vector<IdeographFont>{{"Many", "/fonts/many.ttf", 0, 1}}; },
      [&rendered](const IdeographFont&, int size, const auto& each) {
        RenderedIdeograph g{U'\u4E00', 0, std::vector<uint8_t>(static_cast<size_t>(size * size), 0)};
        for (int i = 0; i < kMany; ++i) {
          g.code = U'\u4E00' + static_cast<char32_t>(i % 20000);
          g.coverage[static_cast<size_t>(i % (size * size))] = 255;
          ++rendered;
          if (!each(g, static_cast<float>(i + 1) / kMany)) break;
        }
        return true;
      }};
  const std::string cache = SimilarIndexPath(folder.string());
  const std::string earlier = IndexBytes(ShapeIndex());
  ASSERT_TRUE(WriteFileBytes(cache, earlier));

  WorkerThread worker;
  HeadlessOptions options;
  options.worker = &worker;
  auto s = StartedSession("", options);
  Program& p = s->program;
  p.services.reference.ideographs = slow;
  EXPECT_FALSE(SimilarIndexReady(p, false));
  while (rendered == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EndWorkerThread(worker);
  EXPECT_LT(rendered, kMany);
  EXPECT_TRUE(TakeWorkerJob(worker, p.similar->job, false));
  EXPECT_TRUE(p.similar->outcome.stopped);
  EXPECT_TRUE(p.similar->index.glyphs.empty());
  EXPECT_TRUE(FileBytes(cache) == earlier) << "the cache file was changed";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  // The next run builds the index whole and replaces the file.
  rendered = 0;
  std::atomic<int> progress{0};
  IndexOutcome outcome;
  const SimilarIndex built = LoadSimilarIndex(slow, folder.string(), progress, outcome);
  EXPECT_EQ(rendered, kMany);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_FALSE(built.glyphs.empty());
  EXPECT_FALSE(FileBytes(cache) == earlier) << "the cache file was not replaced";
}

// The headless runner has no worker: its `similar` builds the index in the
// foreground, and an end signal during the build (SIGTERM, sent by the fake
// font itself after a hundred glyphs) stops it at its next glyph. The run
// ends as at any end signal, status 0, the listing not written and the cache
// file of an earlier set of fonts left as it was. In a child process, since
// the signal's record stays for the process's life.
using SimilarBuildInTheForeground = SimilarInInstalledFonts;
TEST_F(SimilarBuildInTheForeground, AnEndSignalStopsTheRunnersBuild) {
  constexpr int kMany = 20000;
  const std::string cache = SimilarIndexPath(folder.string());
  const std::string earlier = IndexBytes(ShapeIndex());
  ASSERT_TRUE(WriteFileBytes(cache, earlier));
  const std::string listing = (folder.parent_path() / "similar.txt").string();
  const std::string count = (folder.parent_path() / "rendered.txt").string();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CatchEndSignals();
    int rendered = 0;
    auto s = Session("similar " + listing + "\nwait 1\n");
    s->program.services.reference.ideographs = {
        [] { return std::vector<IdeographFont>{{"Many", "/fonts/many.ttf", 0, 1}}; },
        [&rendered](const IdeographFont&, int size, const auto& each) {
          RenderedIdeograph g{U'\u4E00', 0, std::vector<uint8_t>(static_cast<size_t>(size * size), 0)};
          for (int i = 0; i < kMany; ++i) {
            g.code = U'\u4E00' + static_cast<char32_t>(i);
            g.coverage[static_cast<size_t>(i % (size * size))] = 255;
            if (++rendered == 100) std::raise(SIGTERM);
            if (!each(g, static_cast<float>(i + 1) / kMany)) break;
          }
          return true;
        }};
    const int status = RunScript(*s);
    WriteFileBytes(count, std::to_string(rendered));
    _exit(status);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const int rendered = std::atoi(FileBytes(count).c_str());
  EXPECT_GE(rendered, 100);
  EXPECT_LT(rendered, 110) << "the build went on after the signal";
  EXPECT_FALSE(std::filesystem::exists(listing)) << "the listing was written";
  EXPECT_TRUE(FileBytes(cache) == earlier) << "the cache file was changed";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace

namespace {

// ---- Quality across fonts: kanji drawn from IPAGothic against an index of
// IPAMincho alone, 200 picked with a fixed seed, each drawn as the case says.

using Dots = std::vector<std::vector<bool>>;

Dots Grown(const Dots& in, bool grow) {
  const int n = static_cast<int>(in.size());
  Dots out = in;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool any = false, all = true;
      for (const auto& [dy, dx] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
        const int yy = y + dy, xx = x + dx;
        const bool v = yy >= 0 && yy < n && xx >= 0 && xx < n && in[yy][xx];
        any |= v, all &= v;
      }
      out[y][x] = grow ? in[y][x] || any : in[y][x] && all;
    }
  return out;
}

Dots Shifted(const Dots& in, int dy, int dx) {
  const int n = static_cast<int>(in.size());
  Dots out(n, std::vector<bool>(n, false));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (y - dy >= 0 && y - dy < n && x - dx >= 0 && x - dx < n) out[y][x] = in[y - dy][x - dx];
  return out;
}

struct QualityCase {
  const char* name;
  int mesh;
  int change;  // 0 none, 1 thickened, -1 thinned, 3 shifted by three dots right and down
  double firstAtLeast, shownAtLeast;
};

TEST(SimilarQuality, GothicDrawingsFoundAmongMincho) {
  std::atomic<int> progress{0};
  const IdeographFonts mincho = InstalledIdeographFonts("IPAMincho");
  const std::vector<IdeographFont> fonts = mincho.list();
  ReferenceFonts gothic = InstalledReferenceFonts("IPAGothic");
  ReferenceGlyph probe;
  if (fonts.empty() || !gothic.draw(U'字', 64, 8, 0, probe) || probe.font != "IPAGothic")
    GTEST_SKIP() << "IPAGothic and IPAMincho (fonts-ipafont) are not installed";
  const SimilarIndex index = BuildSimilarIndex(mincho, fonts, progress);
  std::vector<size_t> unified;
  for (size_t i = 0; i < index.glyphs.size(); ++i)
    if (index.glyphs[i].code >= 0x4E00 && index.glyphs[i].code <= 0x9FFF && index.glyphs[i].selector == 0)
      unified.push_back(i);
  ASSERT_GT(unified.size(), 1000u);
  std::mt19937 random(26);
  std::vector<char32_t> kanji;
  while (kanji.size() < 200) {
    const char32_t code = index.glyphs[unified[random() % unified.size()]].code;
    ReferenceGlyph g;
    if (std::find(kanji.begin(), kanji.end(), code) == kanji.end() && gothic.draw(code, 64, 8, 0, g) &&
        g.font == "IPAGothic")
      kanji.push_back(code);
  }
  // Measured: 99.0 / 98.5 / 98.0 / 99.0 / 98.5 / 99.5 % first, 100 % among
  // the eight; each case must reach 95 % and 99 %.
  const QualityCase cases[] = {
      {"mesh 64", 64, 0, 0.95, 0.99}, {"mesh 48", 48, 0, 0.95, 0.99},   {"mesh 24", 24, 0, 0.95, 0.99},
      {"thickened", 64, 1, 0.95, 0.99}, {"thinned", 64, -1, 0.95, 0.99}, {"shifted", 64, 3, 0.95, 0.99},
  };
  for (const QualityCase& c : cases) {
    int first = 0, shown = 0;
    for (char32_t code : kanji) {
      ReferenceGlyph g;
      ASSERT_TRUE(gothic.draw(code, c.mesh, c.mesh / 8, 0, g));
      Dots dots(c.mesh, std::vector<bool>(c.mesh));
      for (int y = 0; y < c.mesh; ++y)
        for (int x = 0; x < c.mesh; ++x) dots[y][x] = g.dots.dots[static_cast<size_t>(y * c.mesh + x)] != 0;
      if (c.change == 1 || c.change == -1) dots = Grown(dots, c.change == 1);
      if (c.change == 3) dots = Shifted(dots, 3, 3);
      Picture rows(c.mesh, std::string(c.mesh, '-'));
      for (int y = 0; y < c.mesh; ++y)
        for (int x = 0; x < c.mesh; ++x) rows[y][x] = dots[y][x] ? '#' : '-';
      const auto matches = FindSimilar(index, FeatureOf(CoverageOfRows(rows, c.mesh)));
      for (size_t i = 0; i < matches.size(); ++i)
        if (index.glyphs[matches[i].glyph].code == code) {
          first += i == 0;
          ++shown;
          break;
        }
    }
    const double firstRate = first / 200.0, shownRate = shown / 200.0;
    std::printf("%-10s first %5.1f %%  among eight %5.1f %%\n", c.name, 100 * firstRate, 100 * shownRate);
    EXPECT_GE(firstRate, c.firstAtLeast) << c.name;
    EXPECT_GE(shownRate, c.shownAtLeast) << c.name;
  }
}

}  // namespace

namespace {

// A drawn variant found as its variation sequence: the 32 x 32 dots of a
// sequence of IPAmj Mincho (fonts-ipamj-mincho) that differ from its plain
// character's, drawn at 64 x 64, find that sequence first.
TEST(SimilarQuality, ADrawnVariantFindsItsSequence) {
  const IdeographFonts mj = InstalledIdeographFonts("IPAmjMincho");
  const std::vector<IdeographFont> fonts = mj.list();
  if (fonts.empty()) GTEST_SKIP() << "IPAmj Mincho (fonts-ipamj-mincho) is not installed";
  std::atomic<int> progress{0};
  const SimilarIndex index = BuildSimilarIndex(mj, fonts, progress);
  std::map<char32_t, const StandardGlyph*> plain;
  for (const StandardGlyph& g : index.glyphs)
    if (g.selector == 0) plain[g.code] = &g;
  int tried = 0, found = 0;
  for (const StandardGlyph& g : index.glyphs) {
    if (g.selector == 0 || !plain.count(g.code) || plain[g.code]->rows == g.rows) continue;
    Picture rows(64, std::string(64, '-'));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (g.rows[static_cast<size_t>(y / 2)] & (1u << (31 - x / 2))) rows[y][x] = '#';
    const auto matches = FindSimilar(index, FeatureOf(CoverageOfRows(rows, 64)));
    ASSERT_FALSE(matches.empty());
    // Found: the sequence itself, or a character of exactly its picture (a
    // standardized sequence such as U+4FAE U+FE00 draws as U+FA30).
    const StandardGlyph& first = index.glyphs[matches[0].glyph];
    found += (first.code == g.code && first.selector == g.selector) || first.rows == g.rows;
    if (++tried == 50) break;
  }
  ASSERT_GT(tried, 0) << "no sequence of its own glyph";
  std::printf("drawn variants found %d of %d\n", found, tried);
  EXPECT_GE(found, tried * 9 / 10) << found << " of " << tried;
}

}  // namespace
