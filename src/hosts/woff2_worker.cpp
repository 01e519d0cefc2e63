/*
 * Runs each encoding as its own asynchronous task, files its future under a rising job number and
 * hands the result out once. The host hooks hold the worker by reference, so it must outlive them.
 */
#include "hosts/woff2_worker.h"

#include <chrono>

int StartWoff2Job(Woff2Worker& w, std::string ttf) {
  const int job = ++w.lastJob;
  // The task copies the encoder and shares ownership of the mutex, so it uses nothing of w after
  // it starts.
  w.jobs[job] = std::async(std::launch::async, [encode = w.encode, encoding = w.encoding, ttf = std::move(ttf)] {
    const std::lock_guard<std::mutex> one(*encoding);
    Woff2Result result;
    result.encoded = encode && encode(ttf, result.woff2);
    return result;
  });
  return job;
}

bool TakeWoff2Job(Woff2Worker& w, int job, bool wait, bool& encoded, std::string& woff2) {
  const auto at = w.jobs.find(job);
  if (at == w.jobs.end()) {
    // A job the worker never started (or gave already) is a failed one.
    encoded = false;
    return true;
  }
  if (!wait && at->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  Woff2Result result = at->second.get();
  // A future yields its result once, so the entry goes with it.
  w.jobs.erase(at);
  encoded = result.encoded;
  woff2 = std::move(result.woff2);
  return true;
}

void ServeWoff2InBackground(Host& host, Woff2Worker& w) {
  host.startWoff2 = [&w](std::string ttf) { return StartWoff2Job(w, std::move(ttf)); };
  host.takeWoff2 = [&w](int job, bool wait, bool& encoded, std::string& woff2) {
    return TakeWoff2Job(w, job, wait, encoded, woff2);
  };
}
