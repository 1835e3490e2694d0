#pragma once

// The signals by which a session, a service manager or a user at a terminal
// asks the program to end: SIGTERM, SIGHUP and SIGINT on POSIX. Once they are
// caught, the first of them is noted instead of ending the program, so that
// the window can keep unsaved work and close; a second one ends the program
// at once, for a program that no longer answers. A signal that the program
// was started ignoring stays ignored. Windows sends a windowed
// program no such signal: there the session's end comes through the toolkit,
// and nothing is caught.

void catch_shutdown_signals();

// The signal noted since catch_shutdown_signals(), or 0.
int shutdown_signal();

// Ends the program by the noted signal, as the signal alone would have ended
// it, so that its parent (a shell, a session manager) learns how it ended.
// Returns when no signal was noted.
void end_by_shutdown_signal();
