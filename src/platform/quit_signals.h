// Quit signals: the ordinary ways of asking a program to end from outside (a closed terminal, Ctrl+C, kill) become a close of the window, so the game in play is saved.
//
// SIGHUP (the terminal the game was started from closes), SIGINT (Ctrl+C),
// SIGQUIT (Ctrl+\), SIGTERM (kill, a logout, a shutdown) and SIGUSR1 would
// otherwise end the process on the spot and lose the game in play. The
// handler only notes the signal; the hosts look at the note where they look
// for window messages and turn it into a close message, so the exit handler
// saves the game, the options and the scores exactly as closing the window
// does, and the program then ends normally. A second signal of the same kind
// while that runs ends the process the system's way, so a game that hangs can
// still be stopped.
// LIMITATIONS: POSIX only; one handler for the process.
#pragma once

// Installs the handlers. A signal ignored when the program started (a game
// started with nohup ignores SIGHUP) stays ignored.
void QuitSignalsInstall();
// The signal caught and not yet taken, or 0; taking it clears it.
int QuitSignalTake();
// The signal caught, or 0, without taking it.
int QuitSignalPending();
