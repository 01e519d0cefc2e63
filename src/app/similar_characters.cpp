/*
 * Builds an index of the installed fonts' ideographs once per program and searches it for glyphs
 * like a grid's drawing. The first SimilarIndexReady call starts the build, on the worker if there
 * is one, else in the foreground before it returns. PollSimilarIndex then carries a worker's build
 * to its end, and searches find nothing until the job is marked ready.
 */
#include "app/similar_characters.h"

#include "editor/message_line.h"
#include "editor/pattern_store.h"

namespace {

// Progress counts in tenths of a percent: 430 shows as 43 %. Noting the shown value lets
// PollSimilarIndex skip redrawing an unchanged one.
void ShowProgress(Program& p, SimilarJob& job) {
  job.progressShown = job.progress;
  ShowMessage(p, "Indexing the installed fonts' ideographs: " + std::to_string(job.progress / 10) + " %");
}

// A warning goes before an empty index, and an index from the cache just clears the progress
// message.
void Finish(Program& p, SimilarJob& job) {
  job.ready = true;
  if (!job.outcome.warning.empty()) ShowMessage(p, job.outcome.warning, Colour::Red);
  else if (job.index.glyphs.empty()) ShowMessage(p, "No installed font has ideographs to compare with", Colour::Red);
  else if (!job.outcome.fromCache)
    ShowMessage(p, "Indexed " + std::to_string(job.index.glyphs.size()) + " ideographs of " +
                       std::to_string(job.index.fonts.size()) + " fonts: u shows the similar ones");
  else ClearMessage(p);
}

}  // namespace

bool SimilarIndexReady(Program& p, bool wait) {
  if (!p.similar) {
    p.similar = std::make_shared<SimilarJob>();
    std::shared_ptr<SimilarJob> job = p.similar;
    // The work holds its own copies of what it needs, the job's too, so
    // that it may outlive the program.
    // The worker's end stops the build; in the foreground a signal to end
    // the program does.
    const bool worker = HasWorker(p.services);
    auto work = [job, source = p.services.reference.ideographs, folder = SimilarCacheFolder(),
                 stopping = worker ? p.services.workStopping : p.services.endSignalled] {
      job->index = LoadSimilarIndex(source, folder, job->progress, job->outcome, stopping);
    };
    if (worker) {
      job->job = StartWork(p.services, work);
    } else {
      work();
      // Stopped: the program is ending, and a later search would build anew.
      if (job->outcome.stopped) {
        p.similar.reset();
        return false;
      }
      Finish(p, *job);
    }
  }
  SimilarJob& job = *p.similar;
  if (job.ready) return true;
  // Only a worker's build gets here, since a foreground one is ready or dropped above.
  if (!TakeWork(p.services, job.job, wait)) {
    ShowProgress(p, job);
    return false;
  }
  Finish(p, job);
  return true;
}

void PollSimilarIndex(Program& p) {
  if (!p.similar || p.similar->ready) return;
  if (p.similar->progress != p.similar->progressShown || TakeWork(p.services, p.similar->job, false))
    SimilarIndexReady(p, false);
}

// Null until ready, because the worker may still be filling the index.
const SimilarIndex* ReadySimilarIndex(const Program& p) {
  return p.similar && p.similar->ready ? &p.similar->index : nullptr;
}

GlyphFeature GridFeature(const Program& p, int grid) {
  const int mesh = p.editor.MeshSize;
  std::vector<std::string> rows;
  for (int r = 1; r <= mesh; ++r) rows.push_back(GridRow(p.editor, grid, r));
  return FeatureOf(CoverageOfRows(rows, mesh));
}

// An empty result can also mean that the index is not ready.
std::vector<SimilarMatch> SimilarToGrid(const Program& p, int grid) {
  const SimilarIndex* index = ReadySimilarIndex(p);
  if (!index) return {};
  return FindSimilar(*index, GridFeature(p, grid));
}
