// Clock: the program's millisecond time since start-up, sleeps, and the shared-table brackets.
#pragma once

#include <cstdint>

// Takes the tick base from the platform's tick count; called once by the shell
// at start-up, so that NowMs counts from there.
void ClockTakeTickBase();
// Sets the tick base directly (tests, or a shell that read the count itself).
void ClockSetTickBase(uint32_t tickBase);
// The tick base in use (0 until it is taken).
uint32_t ClockTickBase();

// Milliseconds since the tick base: the platform tick count minus the base,
// wrapping modulo 2^32. Compare two readings by their unsigned difference.
uint32_t NowMs();
// Holds NowMs at ms until ClockRelease: the game's rules run the time between
// two frames one instant at a time, and a replay runs a game at the times it
// was played. The platform's clock goes on meanwhile; sleeps still sleep.
void ClockHold(uint32_t ms);
void ClockRelease();
// True while NowMs is held.
bool ClockHeld();
// NowMs() / 1000.
uint32_t NowSeconds();
// Sleeps ms milliseconds through the platform; 300000 ms or more is ignored.
void SleepMs(uint32_t ms);
// Sleeps until NowMs() reaches deadline (an unsigned difference), in one
// sleep to that instant; returns at once when it has passed. A deadline
// 300000 ms or more ahead is ignored, like a sleep that long.
void SleepUntilMs(uint32_t deadline);
// SleepMs(ms) when ms is above 0, then the platform's idle hook. The label
// only names the caller.
void Wait(int32_t ms, const char* label);

// Brackets around work on shared tables (open files, pool blocks, package
// scratch). Everything runs on one thread, so they only return their argument.
inline int32_t EnterShared(int32_t value) { return value; }
inline int32_t LeaveShared(int32_t value) { return value; }
