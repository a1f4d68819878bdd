#pragma once
// The headless play harness of the real program: "-play <script>" feeds scripted input where the
// devices feed it, "-steps <n>" ends the game after n frame steps, "-tracefile <file>" writes a
// trace of what happened at which step, "-unpaced" runs the steps without waiting for the frame
// rate, "-fps <n>" plays n steps a second (unpaced, each step is 1/n s of the game's time, as
// delta_time reads it). Steps count from 1; step 0 is the start-up (the first room and its
// instances).
//
// Trace lines, one event a line:
//   room <step> <room>
//   create <step> <object> <id> <x> <y>
//   destroy <step> <object> <id> <x> <y>
//   sound <step> <sound>
//   watch <step> <expression> <value>
//   error <step> <message>        the first line of an error's message, fatal or not
//   digest <step> ...             every 60 steps, the play state (play_digest.h)
//   end <step>
// Numbers are printed in their shortest exact form, so the same script gives the same bytes.

#include <cstdint>
#include <string>

#include "engine/code/script_value.h"
#include "engine/harness/play_script.h"
#include "engine/io/play_hooks.h"

// Reads the options, the script and opens the trace; false (after printing why on standard error)
// when the script or the trace file cannot be used.
bool PlayHarness_Begin();
// Writes the end line and closes the trace; false (after saying so on standard error) when the
// trace could not be written whole.
bool PlayHarness_Finish();

// Around each frame step of the run loop: the step begins, and after the frame its watches are
// written and, at the last step, the game is asked to end.
void PlayHarness_StepBegin();
void PlayHarness_StepEnd();
int64_t PlayHarness_Step();
// Adds a command to the running script after those of its step, ahead of the script's last one
// (its end); the command's step must be after the current one.
void PlayHarness_InsertCommand(const PlayCommand& command);
// A step limit is set, or the play script ends the run at a step of its own: the run goes on until
// that step or the game's own end.
bool PlayHarness_StepsLimited();

// What randomize reads instead of the clock in a harness run: microseconds of the steps at 60 a
// second, plus one for each call, so that runs of one script draw the same numbers.
uint64_t PlayHarness_RandomizeClock();

// From the input step, before the devices' input is latched: the step's key and text commands
// reach the message-time input.
void PlayHarness_FeedInput();
// In place of the pad devices' poll: the scripted pads of slots 0..3.
void PlayHarness_PollPads();

// The value of a watch expression now: "global.<name>", "<object>.<name>" (the first live
// instance) or "<instance id>.<name>"; undefined when nothing answers.
void PlayHarness_Evaluate(const std::string& expression, ScriptValue* result);
// The trace form of a value.
std::string PlayHarness_FormatValue(const ScriptValue& value);
