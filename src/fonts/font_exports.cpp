/*
 * Runs the exports that follow a font's save, on the host's worker or, without one, inside the
 * call itself. Each job shares an ExportOutcome with its function on the worker: the superseded
 * flag goes in, the error text comes out. FinishExportJobs turns finished jobs into failures,
 * which TakeExportFailure hands out oldest first.
 */
#include "fonts/font_exports.h"

#include <memory>
#include <utility>

bool StartExport(FontExports& exports, HostServices& services, const std::string& font, std::string doing,
                 ExportWork work, std::string& error) {
  if (!HasWorker(services)) return work(std::atomic<bool>{false}, error);
  for (ExportJob& older : exports.jobs)
    if (older.font == font) older.outcome->superseded = true;
  ExportJob job{0, font, std::move(doing), std::make_shared<ExportOutcome>()};
  job.job = StartWork(services, [outcome = job.outcome, work = std::move(work)] {
    std::string why;
    // The flag is read again after a failed work, so a job stopped midway by a newer save leaves
    // no error.
    if (!outcome->superseded && !work(outcome->superseded, why) && !outcome->superseded)
      outcome->error = why.empty() ? ": saved, but its exports failed!" : why;
  });
  exports.jobs.push_back(std::move(job));
  return true;
}

void FinishExportJobs(FontExports& exports, HostServices& services, bool wait) {
  if (exports.jobs.empty()) return;
  // Taken out first: a host's take that polls must not see the list change.
  std::vector<ExportJob> running = std::move(exports.jobs);
  exports.jobs.clear();
  for (ExportJob& job : running) {
    if (!TakeWork(services, job.job, wait)) {
      // Unfinished jobs go back in their old order, which keeps the newest last for
      // ExportsInProgress.
      exports.jobs.push_back(std::move(job));
      continue;
    }
    if (!job.outcome->superseded && !job.outcome->error.empty())
      exports.failures.push_back({job.font, job.outcome->error});
  }
}

std::string ExportsInProgress(const FontExports& exports) {
  return exports.jobs.empty() ? "" : exports.jobs.back().doing;
}

std::optional<ExportFailure> TakeExportFailure(FontExports& exports) {
  if (exports.failures.empty()) return std::nullopt;
  ExportFailure failure = std::move(exports.failures.front());
  exports.failures.pop_front();
  return failure;
}
