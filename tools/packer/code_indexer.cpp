/*
 * Numbers the instances and tiles placed in rooms, then builds the project's list of code entries
 * and stores each entry's index in the script, event, room, instance or timeline moment that owns
 * it. NumberPlacedIds has to come before AssignCodeIndices, because an instance's id becomes part
 * of its creation code's name. Both walk the project in stored order, so reordering resources
 * changes the numbers.
 */
#include <set>
#include <stdexcept>
#include <string>

#include "tools/packer/game_project.h"

const char* EventKindName(int type) {
    static const char* const kNames[] = {"Create",     "Destroy", "Alarm",   "Step",    "Collision",
                                         "Keyboard",   "Mouse",   "Other",   "Draw",    "KeyPress",
                                         "KeyRelease", "",        "CleanUp", "Gesture", "PreCreate"};
    // Out-of-range types and type 11 both give empty text, so the lookup stays inside the table.
    return type >= 0 && type < 15 ? kNames[type] : "";
}

void NumberPlacedIds(GameProject& project) {
    int32_t nextInstance = 100000;
    int32_t nextTile = 10000000;
    for (RoomResource& room : project.roomResources) {
        for (RoomInstance& instance : room.instances) instance.id = nextInstance++;
        for (RoomTile& tile : room.tiles) tile.id = nextTile++;
    }
    // The counter stands one past the last id given: three instances take 100000 to 100002, and
    // 100002 is stored. With none placed, the base itself is stored.
    project.header.lastInstanceId = nextInstance == 100000 ? 100000 : nextInstance - 1;
    project.header.lastTileId = nextTile == 10000000 ? 10000000 : nextTile - 1;
}

void AssignCodeIndices(GameProject& project) {
    project.code.clear();
    std::set<std::string> names;
    auto add = [&project, &names](std::string name, CodeKind kind) {
        // Entry names become C++ function names in the generated source, so a repeated one has to
        // stop the packing here.
        if (!names.insert(name).second)
            throw std::runtime_error("two code entries would both be named " + name + "; rename a resource");
        project.code.push_back({std::move(name), kind});
        return int32_t(project.code.size() - 1);
    };
    for (ScriptResource& script : project.scripts)
        script.code = add("pvl_Script_" + script.name, CodeKind::Script);
    for (ObjectResource& object : project.objects)
        for (ObjectEvent& event : object.events)
            event.code =
                add("pvl_Object_" + object.name + "_" + EventKindName(event.type) + "_" +
                        (event.subtypeName.empty() ? std::to_string(event.subtype) : event.subtypeName),
                    CodeKind::ObjectEvent);
    for (RoomResource& room : project.roomResources) {
        room.code = room.hasCreationCode ? add("pvl_Room_" + room.name + "_Create", CodeKind::Event) : -1;
        for (RoomInstance& instance : room.instances)
            instance.code = instance.hasCreationCode
                                ? add("pvl_Room_" + room.name + "_Instance_" + std::to_string(instance.id),
                                      CodeKind::Event)
                                : -1;
    }
    for (TimelineResource& timeline : project.timelines)
        for (TimelineMoment& moment : timeline.moments)
            moment.code =
                add("pvl_Timeline_" + timeline.name + "_" + std::to_string(moment.step), CodeKind::Event);
}
