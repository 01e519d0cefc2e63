#include "platform/end_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

// Written by the signal handler, so it is the one object of the program that
// is neither in Program nor passed to anything.
volatile std::sig_atomic_t endSignal = 0;

extern "C" void RecordEndSignal(int signal) { endSignal = signal; }

}  // namespace

void CatchEndSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RecordEndSignal);
}

bool EndSignalled() { return endSignal != 0; }
