#include "hosts/browser_page_worker.h"

#include <emscripten.h>

#include <utility>

namespace {

// A slice's time: short enough that the page answers within a frame.
constexpr double kSliceMs = 10;
// The Asyncify stacks hold the unwound frames of the program and of the
// work (as the link's ASYNCIFY_STACK_SIZE does for the waits); the fiber's
// C stack is a whole program's, since an export may run there.
constexpr size_t kAsyncifyBytes = 64 * 1024;
constexpr size_t kFiberStackBytes = 1024 * 1024;

void RunFiber(void* arg) {
  PageWorker& w = *static_cast<PageWorker*>(arg);
  w.work();
  w.work = nullptr;
  w.onFiber = -1;
  // A fiber's entry never returns: back to the program for good (the next
  // job starts the fiber afresh).
  emscripten_fiber_swap(&w.fiber, &w.program);
}

}  // namespace

void RunPageSlice(PageWorker& w) {
  if (w.onFiber < 0 || w.inFiber) return;
  emscripten_fiber_init_from_current_context(&w.program, w.programData.get(), kAsyncifyBytes);
  w.inFiber = true;
  w.waiting = false;
  w.sliceStart = emscripten_get_now();
  emscripten_fiber_swap(&w.program, &w.fiber);
  w.inFiber = false;
}

int StartPageWork(PageWorker& w, std::function<void()> work) {
  const int job = ++w.started;
  if (w.onFiber >= 0 || w.inFiber) {
    work();
    return job;
  }
  if (!w.fiberStack) {
    w.programData.reset(new char[kAsyncifyBytes]);
    w.fiberData.reset(new char[kAsyncifyBytes]);
    w.fiberStack.reset(new char[kFiberStackBytes]);
  }
  w.work = std::move(work);
  w.onFiber = job;
  emscripten_fiber_init(&w.fiber, RunFiber, &w, w.fiberStack.get(), kFiberStackBytes, w.fiberData.get(),
                        kAsyncifyBytes);
  RunPageSlice(w);
  return job;
}

bool TakePageWork(PageWorker& w, int job, bool wait) {
  if (w.onFiber == job) RunPageSlice(w);
  while (wait && w.onFiber == job) RunPageSlice(w);
  return w.onFiber != job;
}

bool PageWorkerBusy(const PageWorker& w) { return w.onFiber >= 0; }

void YieldPageWork(PageWorker& w, bool now) {
  if (!w.inFiber || (!now && emscripten_get_now() - w.sliceStart < kSliceMs)) return;
  w.waiting = now;
  emscripten_fiber_swap(&w.fiber, &w.program);
}
