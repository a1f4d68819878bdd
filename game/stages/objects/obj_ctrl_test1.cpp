// A test stage: a dialogue box and two carriers, then the backdrop speeding up with the boss
// track; no boss comes, so the stage clears soon after.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_test1_parts {
using namespace stage;

void dialogue_here(Inst self) {
    instance_create(x(self), y(self), obj_ctrl_bosstext);
}

void faster_backdrop(Inst self) {
    background_vspeed(self)[0] += 0.5;
}

const Schedule kSchedule = {
    at({220}, {custom(dialogue_here), spawn(obj_enpowerup, 80, -40), spawn(obj_enpowerup, 160, -40)}),
    at({425}, {custom(faster_backdrop)}),
    at({520}, {boss_music(), custom(faster_backdrop)}),
    at({550, 580, 610}, {custom(faster_backdrop)}),
};

}  // namespace obj_ctrl_test1_parts
}  // namespace

GAME_EVENT(obj_ctrl_test1, Create, 0) {
    using namespace obj_ctrl_test1_parts;
    global[var::level] = 1;
    self[var::stage_time] = 0;
    self[var::completedelay] = 0;
    stage::reset_run_counters();
    global[var::gamebegin] = 1;
    script(pvl_Script_scr_camera_init, 0, 0, 0, 0);
    background_index(self)[0] = bkg_st2boss;
    background_vspeed(self)[0] = 2;
}

GAME_EVENT(obj_ctrl_test1, Step, 0) {
    using namespace obj_ctrl_test1_parts;
    if (stage::count_to_clear(self, 600, 120)) stage::create_clear(self);
    stage::wake_near_view();
    const int time = stage::tick(self, false);
    if (time >= 0) kSchedule.perform(self, time);
}
