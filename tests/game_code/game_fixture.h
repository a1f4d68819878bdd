#pragma once
// The real game, started in-process once for the whole test program: the embedded data, the real
// descriptor and the real start-up sequence, with the save area in a fresh folder. Tests step
// frames and call the game's scripts as its own code does.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"

class CInstance;

namespace game_test {

// The save area of this run (the folder the game writes its files into).
const std::filesystem::path& SaveFolder();
// Copies of the save files as the game's first start wrote them.
std::filesystem::path FirstStartFolder();
// Starts the game the first time it is asked; later calls do nothing.
void StartGame();
// Every area back to a fresh record (engine_reset) and the save area emptied, then the game
// started again as the first time.
void RestartGame();
// Runs frames, unpaced.
void RunFrames(int count);
// Writes the state of a fresh run with the given ship (1 to 5), as the ship select does when a run
// starts; the in-game controller of the next play room takes it over. The next room is kept.
void StartRun(double ship);
// A stage's start as its controller makes it (the stage-1 controller's create event: the stage's
// number, the run's death and bomb counters at zero, the game begun, the camera), without the
// controller staying on to run the stage's schedule. The ship's bomb limits come from the roster
// of the given ship (1 to 5), as ship select reads it.
void BeginStage(double ship = 1);
// Goes to a room as the game does (room_goto, then the frame that changes room). The stages'
// enemies have no code of their own yet (their bases would read hit points nothing set): the
// placed ones and the stage controller, whose schedule would create more, are deactivated on
// entry, so tests of other parts can use the stage rooms. When no run was started yet, a fresh
// one with the first ship is, since play rooms carry on a run.
void EnterRoom(int room);
// Runs one event of an instance (active or not) as the frame would, with the instance as self.
void RunEvent(double instance, void (*event)(CInstance*, CInstance*));
// A key going down or up, as the window's events bring it (it reaches the game with the messages
// pumped after the next frame).
void Key(SDL_Scancode scancode, bool down);
// A key of the game's bindings (a global such as "keycode_button1") held down or let go, straight
// into the input state: the input controller's next step sees it.
void Hold(const char* binding, bool down);
// Lets go of the seven bindings of play (the four directions, SHOT, BOMB, FOCUS).
void ReleaseAll();
// The index of the current room.
int CurrentRoom();
// A global of the game by name.
ScriptValue Global(const char* name);
void SetGlobal(const char* name, const ScriptValue& value);
// Runs a script of the game with an instance of the running room as self.
ScriptValue RunScript(ScriptRoutine routine, std::initializer_list<ScriptValue> arguments = {});
// Runs a script of the game with the given instance as self.
ScriptValue RunScriptAs(double instance, ScriptRoutine routine,
                        std::initializer_list<ScriptValue> arguments = {});
// A variable (the game's or a built-in one) of an instance, or of the first instance of an object.
ScriptValue InstanceVar(double target, const char* name, int index = -1);
void SetInstanceVar(double target, const char* name, const ScriptValue& value, int index = -1);
// The id of the first instance of an object (-4 when there is none).
double FirstInstance(int object);
// Removes an instance at once, without its destroy event.
void RemoveInstance(double instance);
// A built-in function by name, as the game calls it.
ScriptValue Call(const char* builtin, std::initializer_list<ScriptValue> arguments = {});
// asset_get_index of the name.
double AssetIndex(const char* name);
bool Truth(ScriptValue value);
// Runs a script of the game with the instance of this id as self (and other).
ScriptValue RunScriptAs(int id, ScriptRoutine routine, std::initializer_list<ScriptValue> arguments = {});

// Instances of the running room, by id: created as the game's instance_create does (Create runs
// at once), their variables read and written by name (user or built-in), counted by object name
// (descendants included).
int CreateAt(const char* object, double x, double y);
bool Alive(int id);
ScriptValue Get(int id, const char* variable, int index = -1);
double Real(int id, const char* variable, int index = -1);
void Set(int id, const char* variable, const ScriptValue& value, int index = -1);
int Count(const char* object);
// Destroys every instance of the object and its descendants, without their Destroy events' effects
// mattering to the test that follows.
void DestroyAll(const char* object);
int ObjectIndex(const char* object);

// The text of a value ("" for non-texts).
std::string Text(const ScriptValue& value);

// Tests that need the running game derive from this. Every case of the program, once the game
// has started, starts on the game as its first start left it: the game restarted as game_restart
// does it (every room and instance gone, the boot run again), on the first start's save area,
// globals and rooms' views, and its first steps run.
class GameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartGame(); }
};

}  // namespace game_test
