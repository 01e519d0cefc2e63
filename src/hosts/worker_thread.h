// The window's worker: one thread that runs the work handed to it one job at
// a time, in the order started, while the program goes on answering (a
// large font's exports take seconds). The program's end waits for it, and
// tells the work that can stop part way (the similar index's build) to stop.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/host_services.h"

struct WorkerThread {
  std::mutex lock;                   // guards the fields below it
  std::condition_variable changed;   // a job was queued or finished, or the end asked
  std::deque<std::pair<int, std::function<void()>>> queue;  // waiting, oldest first
  std::set<int> unfinished;          // queued or running
  int lastJob = 0;
  bool ending = false;  // the thread ends once the queue is empty
  std::atomic<bool> stopping{false};  // set at the end: the work that can stop part way stops
  std::thread thread;
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();
};

// Queues the work (the thread starts with the first job); its job's number.
int StartWorkerJob(WorkerThread& w, std::function<void()> work);
// True when the job has finished (a job never started counts as finished);
// false while it waits or runs, unless wait, which waits for it.
bool TakeWorkerJob(WorkerThread& w, int job, bool wait);
// Tells the work that can stop part way to stop, runs what is queued to its
// end and stops the thread.
void EndWorkerThread(WorkerThread& w);
// Fills the services' worker hooks with the thread's jobs.
void ServeWorkInBackground(HostServices& services, WorkerThread& w);
