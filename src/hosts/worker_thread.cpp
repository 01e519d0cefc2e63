/*
 * Runs queued work on a single thread and reports when each job is done. Starting a job queues it
 * and wakes RunJobs, which takes it out of the unfinished set after running it; taking a job only
 * looks at that set. One mutex and one condition variable serve both directions.
 */
#include "hosts/worker_thread.h"

namespace {

void RunJobs(WorkerThread& w) {
  std::unique_lock<std::mutex> held(w.lock);
  for (;;) {
    w.changed.wait(held, [&w] { return !w.queue.empty() || w.ending; });
    // Reached with an empty queue only when ending is set, so jobs still queued at the end run
    // first.
    if (w.queue.empty()) return;
    auto [job, work] = std::move(w.queue.front());
    w.queue.pop_front();
    // Work runs unlocked, so other threads can queue or poll meanwhile.
    held.unlock();
    work();
    work = nullptr;  // what the work holds goes before the job counts as finished
    held.lock();
    w.unfinished.erase(job);
    w.changed.notify_all();
  }
}

}  // namespace

WorkerThread::~WorkerThread() { EndWorkerThread(*this); }

int StartWorkerJob(WorkerThread& w, std::function<void()> work) {
  const std::lock_guard<std::mutex> held(w.lock);
  if (!w.thread.joinable()) {
    w.ending = false;
    w.stopping = false;
    w.thread = std::thread(RunJobs, std::ref(w));
  }
  w.queue.emplace_back(++w.lastJob, std::move(work));
  w.unfinished.insert(w.lastJob);
  w.changed.notify_all();
  return w.lastJob;
}

bool TakeWorkerJob(WorkerThread& w, int job, bool wait) {
  std::unique_lock<std::mutex> held(w.lock);
  if (wait) w.changed.wait(held, [&w, job] { return w.unfinished.count(job) == 0; });
  return w.unfinished.count(job) == 0;
}

void EndWorkerThread(WorkerThread& w) {
  {
    const std::lock_guard<std::mutex> held(w.lock);
    w.ending = true;
    w.stopping = true;
    w.changed.notify_all();
  }
  // Joined after the lock is released, because RunJobs needs it to finish.
  if (w.thread.joinable()) w.thread.join();
}

void ServeWorkInBackground(HostServices& services, WorkerThread& w) {
  services.startWork = [&w](std::function<void()> work) { return StartWorkerJob(w, std::move(work)); };
  services.takeWork = [&w](int job, bool wait) { return TakeWorkerJob(w, job, wait); };
  services.workStopping = [&w] { return w.stopping.load(); };
}
