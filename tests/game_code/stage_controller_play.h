#pragma once
// A stage played by its controller and camera alone, as the frame runs them: the controller's step,
// the camera's end step, the view corner read for the next frame. What the schedule creates is
// noted (clock value, object, place relative to the view, movement) and removed at once, except
// the kinds a test keeps.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

void pvl_Object_obj_ctrl_camera_Step_2(CInstance* self, CInstance* other);

namespace game_test {

using StepEvent = void (*)(CInstance*, CInstance*);

struct Spawn {
    int time;
    std::string object;
    double dx, dy;
    double movement;
};

class StagePlay {
public:
    StagePlay(int room, StepEvent step) : step_(step) {
        EnterRoom(room);
        controller_ = FirstInstanceAny(res::obj_ctrl_stage);
        camera_ = FirstInstance(res::obj_ctrl_camera);
        start_y_ = Real(int(camera_), "y");
        last_id_ = Room_LastInstanceId();
    }
    ~StagePlay() { EnterRoom(res::rm_menu); }

    // One step; the spawns it made.
    std::vector<Spawn> Step(const std::set<std::string>& keep = {}) {
        const double speed = Global("spd_y").real;
        RunEvent(controller_, step_);
        if (Global("spd_y").real != speed) ++speed_changes_;
        std::vector<Spawn> made;
        const double xv = Global("xview").real, yv = Global("yview").real;
        const int time = int(Real(int(controller_), "stage_time"));
        for (int id = last_id_ + 1; id <= Room_LastInstanceId(); ++id) {
            CInstance* instance = InstanceStore::find(id);
            if (instance == nullptr) continue;
            const std::string object = Object_GetName(instance->object_index);
            // The camera and the music fade come from the scripts the schedule calls.
            if (object == "obj_ctrl_camera" || object == "obj_fade") continue;
            const ScriptValue movement = Get(id, "movement");
            // Positions are single precision: offsets to the hundredth.
            const auto offset = [](double v) { return std::round(v * 100) / 100; };
            made.push_back({time, object, offset(instance->x() - xv), offset(instance->y() - yv),
                            movement.kind_of() == VALUE_REAL ? movement.real : -1});
            if (!keep.count(object)) RemoveInstance(id);
        }
        last_id_ = Room_LastInstanceId();
        RunEvent(camera_, pvl_Object_obj_ctrl_camera_Step_2);
        RunScriptAs(controller_, pvl_Script_scr_view_vars);
        return made;
    }
    // A clock that stands still this long is stuck: the play gives up rather than hang the test.
    static constexpr int kStillSteps = 20000;
    std::vector<Spawn> StepTo(int time, const std::set<std::string>& keep = {}) {
        std::vector<Spawn> all;
        for (int last = Time(), still = 0; Time() < time;) {
            for (Spawn& s : Step(keep)) all.push_back(s);
            still = Time() == last ? still + 1 : 0;
            last = Time();
            if (still == kStillSteps) {
                ADD_FAILURE() << "gave up waiting for the stage clock to reach " << time << ": it stood at "
                              << last << " for " << kStillSteps << " steps";
                break;
            }
        }
        return all;
    }
    // What the test itself created from here on is not the schedule's.
    void Adopt() { last_id_ = Room_LastInstanceId(); }
    // Changes of the scroll speed so far (each of the stages' changes sets a new value).
    int SpeedChanges() const { return speed_changes_; }
    int Time() const { return int(Real(int(controller_), "stage_time")); }
    double Scrolled() const { return start_y_ - Real(int(camera_), "y"); }
    double controller() const { return controller_; }

private:
    static double FirstInstanceAny(int object) {
        for (int id = 100000; id <= Room_LastInstanceId(); ++id) {
            CInstance* instance = InstanceStore::find(id);
            if (instance != nullptr &&
                Truth(Call("object_is_ancestor", {double(instance->object_index), double(object)})))
                return id;
        }
        return -4;
    }

    StepEvent step_;
    double controller_ = -4, camera_ = -4, start_y_ = 0;
    int last_id_ = 0;
    int speed_changes_ = 0;
};

inline std::map<std::string, int> CountByObject(const std::vector<Spawn>& spawns) {
    std::map<std::string, int> counts;
    for (const Spawn& s : spawns) ++counts[s.object];
    return counts;
}

inline int Times(const std::vector<Spawn>& spawns) {
    std::set<int> times;
    for (const Spawn& s : spawns) times.insert(s.time);
    return int(times.size());
}

inline std::vector<Spawn> At(const std::vector<Spawn>& spawns, int time) {
    std::vector<Spawn> out;
    for (const Spawn& s : spawns)
        if (s.time == time) out.push_back(s);
    return out;
}

}  // namespace game_test
