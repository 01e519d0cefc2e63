#include "platform/end_signals.h"

#include <pthread.h>

#include <csignal>
#include <initializer_list>
#include <thread>

namespace {

// Written by the signal handler or the watching thread, so it is the one
// object of the program that is neither in Program nor passed to anything.
volatile std::sig_atomic_t endSignal = 0;

extern "C" void RecordEndSignal(int signal) { endSignal = signal; }

sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
  return set;
}

}  // namespace

void CatchEndSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RecordEndSignal);
}

void WatchEndSignals(void (*wake)()) {
  const sigset_t set = EndSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, wake] {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    endSignal = signal;
    if (wake) wake();
  }).detach();
}

bool EndSignalled() { return endSignal != 0; }
