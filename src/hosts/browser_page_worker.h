// The browser page's worker: the page has one thread, so slow work runs on a
// fiber of its own (emscripten's, over Asyncify) a slice at a time between
// the program's polls. A work gives control back where it calls
// YieldPageWork (the canvas's ideographs do, every few milliseconds); one
// that never does runs whole when it is started, as in the foreground.
#pragma once
#include <emscripten/fiber.h>

#include <functional>
#include <memory>

struct PageWorker {
  emscripten_fiber_t program{};  // the program's context while the fiber runs
  emscripten_fiber_t fiber{};    // the work's context
  std::unique_ptr<char[]> programData, fiberData, fiberStack;  // their Asyncify stacks, the fiber's C stack
  std::function<void()> work;    // the work on the fiber
  int started = 0;               // jobs started so far; a job's number is its place
  int onFiber = -1;              // the job on the fiber that has not finished, -1 for none
  bool inFiber = false;          // the fiber runs now
  bool waiting = false;          // the work gave control back to wait for the page (not for its time)
  double sliceStart = 0;         // when the running slice began (ms)
};

// Starts a job: on the fiber when it is free, run until it yields or ends;
// else (another job waits there) whole, at once. Its number.
int StartPageWork(PageWorker& w, std::function<void()> work);
// Whether the job has finished; a job still on the fiber runs a slice first
// (with wait, slices until it ends).
bool TakePageWork(PageWorker& w, int job, bool wait);
// Whether a job waits on the fiber.
bool PageWorkerBusy(const PageWorker& w);
// Runs a slice of the job on the fiber, if there is one.
void RunPageSlice(PageWorker& w);
// Called by a work on the fiber: gives control back to the program once the
// slice has run its time (with now, at once: the work waits for the page,
// which wakes the program when it has something); does nothing off the
// fiber.
void YieldPageWork(PageWorker& w, bool now = false);
