// The search for similar standard characters from the editor: the index of
// the installed fonts' ideographs built on the host's worker at the first
// search (its progress on the message line) and kept for the run, and the
// closest characters to a grid's glyph.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "editor/program.h"
#include "fonts/similar_index.h"

// The index being built or built: the permille done, the index and how it
// was made once the worker has finished, the worker's job (-1 for none).
struct SimilarJob {
  std::atomic<int> progress{0};
  SimilarIndex index;
  IndexOutcome outcome;
  int job = -1;
  bool ready = false;
  int progressShown = -1;  // the permille the message line shows
};

// Whether the index is ready; starts building it at the first call (in the
// foreground where the host has no worker) and, until it is ready, shows
// its progress on the message line. With wait, waits for it. A build in the
// foreground stops at a signal to end the program (HostServices::endSignalled),
// leaving no index and the cache file as it was: false.
bool SimilarIndexReady(Program& p, bool wait);
// The editor's poll: while the index is built, its progress on the message
// line as it changes, and the message of its end.
void PollSimilarIndex(Program& p);
// The index once ready; null before.
const SimilarIndex* ReadySimilarIndex(const Program& p);
// The glyph of grid 1 or 2 (at the mesh size) as a search's query.
GlyphFeature GridFeature(const Program& p, int grid);
// The closest characters to the grid's glyph, best first; none while the
// index is not ready or the grid is empty.
std::vector<SimilarMatch> SimilarToGrid(const Program& p, int grid);
