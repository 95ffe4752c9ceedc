// The ways a user or a supervisor stops zqhost: SIGINT (Ctrl-C), SIGTERM
// (kill, timeout) and SIGHUP (the terminal closed). Each still ends the
// process as it would, but only once what it printed is flushed and the
// temporary file of a save under way is removed, so that the target is the
// old file or the new one, whole. SIGXFSZ is ignored: a file past the size
// limit fails to be written instead.
#pragma once

namespace lisp {

// Call before any other thread starts: the threads started later leave
// these signals to the one thread that waits for them.
void endCleanlyOnSignals();
// From now on SIGINT calls `interrupt` (on the thread that waits for
// signals) instead of ending the process; null: it ends it again. The
// command line at a terminal cancels with it.
void interruptWith(void (*interrupt)());

}  // namespace lisp
