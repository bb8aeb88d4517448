// The program around the engine: the game's configuration step, the start-up loading and exit handler it registers, and the headless script runner.
#pragma once

#include <cstdint>
#include <string>

class HeadlessHost;

// The game's configuration step, run by the shell's StartUp: video mode, data
// folder, screen geometry, frame rate, names, table sizes, sound format and
// the two callbacks.
void ConfigureApplication();

// The game's start-up loading, run once the display is open; false ends start-up.
bool StartUpLoading();
// Why the start-up loading returned false: "FILE: REASON" of the picture package it
// could not read; null when it did not fail.
const char* StartUpFailure();
// The game's exit handler, run by ShutDown once the start-up loading has begun.
bool ExitHandler();

// Writes the game state as one JSON object to path; false on failure.
using ScriptDumpHandler = bool (*)(const char* path);
// The game's dump: the game state of GameStateDump (scene/state_dump.h) with what the front end's
// screens hold after it ("playerName", "keyboardShift"); false when the file cannot be written.
bool AppStateDump(const char* path);
// Registers what a script's `dump` command calls. Without one, a script line
// naming dump is an error.
void ScriptSetDumpHandler(ScriptDumpHandler handler);

// The virtual-key code of a key name (Escape, Return, P, U, Left, F1, ...),
// compared ignoring case; 0 for an unknown name.
uint32_t ScriptKeyCode(const char* name);

// The largest script read: a megabyte is hours of scripted play.
constexpr int32_t ScriptSizeLimit = 1 << 20;

// Reads a script file and schedules its commands on the headless host. On a
// bad line returns false with error naming the file, the line number and the
// fault; a file that is not a regular file (a FIFO, device or folder) or is
// larger than ScriptSizeLimit is refused before it is read. Commands that fail while running (a shot or dump that cannot be
// written) are reported through ScriptRunFailure.
bool ScriptLoad(const char* path, HeadlessHost* host, std::string* error);
// The same for script text already in memory; name is used in messages.
bool ScriptParse(const std::string& text, const char* name, HeadlessHost* host, std::string* error);
// The first run-time failure of a scripted command, or empty.
const std::string& ScriptRunFailure();
// For a headless run that nothing else ends (no --max-frames): unless the script
// (named name; null for none) has a close, closes the run once its last item has
// run, with one line saying so, so that a cut-off script fails instead of running
// for ever. ScriptEndedWithoutClose then says it happened.
void ScriptEndWhenDone(HeadlessHost* host, const char* name);
bool ScriptEndedWithoutClose();
