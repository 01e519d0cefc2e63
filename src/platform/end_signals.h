// SIGINT, SIGTERM and SIGHUP as a request to end the program at once. The
// handler only records that a signal came; the host's input step looks at
// the record and ends the program from there.
#pragma once

void CatchEndSignals();
// For a host that sleeps until its next event: the signals are blocked in
// every thread and taken by a watching thread of their own, which records
// the signal and calls wake (from that thread, so wake may do what a signal
// handler may not, such as posting an event that ends the host's wait).
// Call it before any other thread starts.
void WatchEndSignals(void (*wake)());
bool EndSignalled();
