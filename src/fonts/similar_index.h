// The similar-character index kept on disk: built from the installed fonts'
// ideographs (the host's IdeographFonts) or read from its cache file in
// $XDG_CACHE_HOME/tesserka/, whose key is the fonts' files, faces and times.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "fonts/similar_search.h"
#include "platform/ideograph_fonts.h"

// The cache folder for the given XDG_CACHE_HOME and HOME (either may be null
// or empty; an XDG_CACHE_HOME that is not an absolute path is ignored, as the
// XDG rules say); "" when neither gives one.
std::string SimilarCacheFolderOf(const char* xdgCacheHome, const char* home);
// The folder of this user, from the environment.
std::string SimilarCacheFolder();
// The index's file in the folder.
std::string SimilarIndexPath(const std::string& folder);
// The key of a set of fonts: each one's path, face and time, one a line.
std::string SimilarIndexKey(const std::vector<IdeographFont>& fonts);

// Builds the index from the fonts: every glyph rendered at kIndexSide, a
// glyph of a later font left out where an earlier font has the same dots for
// the same character (IPAGothic and IPAPGothic share their kanji). The
// permille done so far goes into progress as it goes. Where `stopped` is
// given and turns true, the build stops at the next glyph and gives an index
// with no glyphs and no key (so that it is never taken for the fonts').
SimilarIndex BuildSimilarIndex(const IdeographFonts& source, const std::vector<IdeographFont>& fonts,
                               std::atomic<int>& progress, const std::function<bool()>& stopped = {});

// What LoadSimilarIndex did: read the cache, or built the index (and wrote
// the cache, or says why not in warning), or stopped its build.
struct IndexOutcome {
  bool fromCache = false;
  bool stopped = false;
  std::string warning;
};
// The index of the fonts the source lists now: the cache file's when its key
// is theirs, else built anew and the cache file replaced (whole: a new file
// renamed over the old one). A build that `stopped` ends (the program's end)
// gives an empty index and leaves the cache file as it was. An empty folder
// means no cache.
SimilarIndex LoadSimilarIndex(const IdeographFonts& source, const std::string& folder, std::atomic<int>& progress,
                              IndexOutcome& outcome, const std::function<bool()>& stopped = {});
