// The exports of a font's saves as jobs on the host's worker: started, a
// newer save of the same font superseding the older jobs, finished at the
// program's polls, their failures kept for the message line (FontExports in
// editor/program.h holds them).
#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "editor/program.h"

// The files that follow a font's save, made and written: false with the
// reason read after the font's name. Superseded, it stops at its next file,
// and what it wrote is written again by the newer job.
using ExportWork = std::function<bool(const std::atomic<bool>& superseded, std::string& error)>;

// Starts the exports of a save of the font, which supersedes the font's
// older jobs (their files are written again by this one, the newest save's
// exports win): on the host's worker it returns at once, true; without one
// it runs now, false with its reason.
bool StartExport(FontExports& exports, HostServices& services, const std::string& font, std::string doing,
                 ExportWork work, std::string& error);
// Takes the jobs that are done (wait waits for every one, as the program's
// end must), keeping the failure of each that was not superseded.
void FinishExportJobs(FontExports& exports, HostServices& services, bool wait);
// What the newest running job does ("writing gaiji.ttf ..."), "" when none
// runs.
std::string ExportsInProgress(const FontExports& exports);
std::optional<ExportFailure> TakeExportFailure(FontExports& exports);
