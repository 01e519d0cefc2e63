// SIGINT, SIGTERM and SIGHUP as a request to end the program at once. The
// handler only records that a signal came; the host's input step looks at
// the record and ends the program from there.
#pragma once

void CatchEndSignals();
bool EndSignalled();
