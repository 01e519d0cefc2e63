/*
 * Gets the similar-character index for the fonts the source lists, from the cache file if
 * possible, otherwise by rendering them. A key made from the font list decides: the file's index
 * is used only when its stored key equals the one just computed. A fresh build carries that same
 * key into the file, so the next load can compare it.
 */
#include "fonts/similar_index.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <tuple>

#include "files/text_file.h"
#include "platform/xdg_folders.h"

std::string SimilarCacheFolderOf(const char* xdgCacheHome, const char* home) {
  // An empty base has to stay empty, or the folder would become "/tesserka" at the file system's
  // root.
  const std::string base = XdgBaseFolder(xdgCacheHome, home, ".cache");
  return base.empty() ? "" : base + "/tesserka";
}

std::string SimilarCacheFolder() { return SimilarCacheFolderOf(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

std::string SimilarIndexPath(const std::string& folder) { return folder + "/similar-index"; }

std::string SimilarIndexKey(const std::vector<IdeographFont>& fonts) {
  // The side is in the key so that a change of kIndexSide makes older cache files miss. This line
  // also keeps the key from being empty, even with no fonts.
  std::string key = "side " + std::to_string(kIndexSide) + "\n";
  for (const IdeographFont& f : fonts)
    key += f.path + "\t" + std::to_string(f.index) + "\t" + std::to_string(f.modified) + "\n";
  return key;
}

SimilarIndex BuildSimilarIndex(const IdeographFonts& source, const std::vector<IdeographFont>& fonts,
                               std::atomic<int>& progress, const std::function<bool()>& stopped) {
  SimilarIndex index;
  index.key = SimilarIndexKey(fonts);
  const auto stopping = [&stopped] { return stopped && stopped(); };
  std::set<std::tuple<char32_t, char32_t, std::array<uint32_t, kIndexSide>>> seen;
  for (size_t f = 0; f < fonts.size() && !stopping(); ++f) {
    // The number counts kept names, not listed fonts: if the second of three fonts adds nothing,
    // the third gets number 1.
    const auto font = static_cast<uint16_t>(index.fonts.size());
    const size_t before = index.glyphs.size();
    const bool rendered = source.render && source.render(fonts[f], kIndexSide, [&](const RenderedIdeograph& g, float done) {
      if (stopping()) return false;
      StandardGlyph glyph = StandardGlyphOf(g.code, g.selector, font, CoverageOfBytes(g.coverage, kIndexSide));
      if (seen.insert({g.code, g.selector, glyph.rows}).second) index.glyphs.push_back(glyph);
      // With four fonts, halfway through the second gives 1000 * 1.5 / 4 = 375.
      progress = static_cast<int>(1000 * (static_cast<float>(f) + done) / static_cast<float>(fonts.size()));
      return true;
    });
    // A font that gave nothing of its own keeps no name in the list.
    if (rendered && index.glyphs.size() > before) index.fonts.push_back(fonts[f].name);
  }
  // Asked again because a stop during the last font also ends the loop.
  if (stopping()) return {};
  progress = 1000;
  return index;
}

SimilarIndex LoadSimilarIndex(const IdeographFonts& source, const std::string& folder, std::atomic<int>& progress,
                              IndexOutcome& outcome, const std::function<bool()>& stopped) {
  outcome = {};
  const std::vector<IdeographFont> fonts = source.list ? source.list() : std::vector<IdeographFont>{};
  const std::string key = SimilarIndexKey(fonts);
  SimilarIndex index;
  std::string bytes;
  if (!folder.empty() && ReadFileBytes(SimilarIndexPath(folder), SIZE_MAX, bytes) && ReadIndexBytes(bytes, index) &&
      index.key == key) {
    outcome.fromCache = true;
    progress = 1000;
    return index;
  }
  index = BuildSimilarIndex(source, fonts, progress, stopped);
  // Only a stopped build has an empty key; returning here keeps it from being written.
  if (index.key.empty()) return outcome.stopped = true, outcome.warning = "the index's build was stopped", index;
  if (folder.empty()) return outcome.warning = "no cache folder: neither XDG_CACHE_HOME nor HOME is set", index;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Cleared so that an older error is not reported as this write's.
  errno = 0;
  if (error || !WriteFileBytes(SimilarIndexPath(folder), IndexBytes(index)))
    outcome.warning = "cannot write " + SimilarIndexPath(folder) + ": " +
                      (error ? error.message() : std::string(errno ? std::strerror(errno) : "failed"));
  return index;
}
