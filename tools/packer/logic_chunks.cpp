/*
 * Serialises the game's settings and logic resources into binary chunks, one builder function for
 * each chunk. The order of the write calls is the layout: moving, adding or dropping one shifts
 * all that follows it in the record. Where a record refers to data that comes later, a slot is
 * reserved first and filled with the chunk's current size once the target is about to be written.
 * Lists of records share one helper that does this, and it nests: a record's writer may start
 * further lists in the same chunk. Timelines and object events share the one-action list that
 * carries a code index.
 */
#include "tools/packer/logic_chunks.h"

#include <stdexcept>

#include "engine/data/game_data_format.h"

namespace {

// A text reference, or 0 for an empty text.
void OptionalText(ChunkBuilder& chunk, const std::string& text) {
    // The zero word takes the place of the reference, so the fields after it keep their positions.
    if (text.empty())
        chunk.U32(0);
    else
        chunk.Text(text);
}

// Writes records through a pointer list: each record starts where the writer is called.
template <typename Items, typename Write>
void PointerListOf(ChunkBuilder& chunk, const Items& items, Write write) {
    // Reserves all slots before any record is written; they lie 4 bytes apart, so three items use
    // first, first + 4 and first + 8. An empty list writes no records.
    const size_t first = chunk.PointerList(items.size());
    size_t i = 0;
    for (const auto& item : items) {
        // Must come before write(item), because the chunk's size is the record's start only until
        // the record's first word is added.
        chunk.PointAt(first + 4 * i++, chunk.Size());
        write(item);
    }
}

// An action list of one action whose record names the code index.
void ActionList(ChunkBuilder& chunk, int32_t code) {
    chunk.U32(1);
    // The list is a count, one pointer and then the record, which follows directly after the slot
    // that points to it.
    const size_t action = chunk.OffsetPlaceholder();
    chunk.PointAt(action, chunk.Size());
    // Every word of the record is written, zeros included, so that the code index lands at
    // kActionCodeWord and the record has its full length.
    for (uint32_t word = 0; word < gamedata::kActionRecordWords; ++word)
        chunk.I32(word == gamedata::kActionCodeWord ? code : 0);
}

// Packs alpha into the top byte above a 24-bit colour; whatever the colour had in its top byte is
// dropped. Alpha 0.5 gives 0.5 * 255 + 0.5 = 128, so 0xFF8040 becomes 0x80FF8040.
uint32_t ColourWord(uint32_t colour, float alpha) {
    // Clamping keeps the product within one byte: an alpha of 2.0 would otherwise give 510 and
    // lose its high bits in the shift.
    const float clamped = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    return (colour & 0xFFFFFFu) | uint32_t(clamped * 255.0f + 0.5f) << 24;
}

}  // namespace

ChunkBuilder OptionsChunk(const GameOptions& options) {
    ChunkBuilder chunk("OPTN");
    chunk.U32(0x80000000u);  // flag layout marker
    chunk.U32(2);
    // The 64-bit flags fill words 2 and 3, counted from 0, so scale is word 4 and word9 and word10
    // land at the positions in their names.
    chunk.U64(options.flags);
    chunk.I32(options.scale);
    chunk.U32(options.windowColour);
    chunk.I32(options.colourDepth);
    chunk.I32(options.resolution);
    chunk.I32(options.frequency);
    chunk.U32(options.word9);
    chunk.I32(options.word10);
    chunk.U32(0);  // words 11 and 12
    chunk.U32(0);
    OptionalText(chunk, options.word13Text);
    chunk.I32(options.word14);
    // The count goes ahead of the name and value pairs, which have no pointers of their own.
    chunk.U32(uint32_t(options.constants.size()));
    for (const auto& [name, value] : options.constants) {
        chunk.Text(name);
        chunk.Text(value);
    }
    return chunk;
}

// Both counts come first, then the keys once, then a name, a region and the texts for each
// language.
ChunkBuilder LanguageChunk(const LanguageTables& tables) {
    ChunkBuilder chunk("LANG");
    chunk.U32(1);
    chunk.U32(uint32_t(tables.languages.size()));
    chunk.U32(uint32_t(tables.keys.size()));
    for (const std::string& key : tables.keys) chunk.Text(key);
    for (const Language& language : tables.languages) {
        chunk.Text(language.name);
        OptionalText(chunk, language.region);
        // No count is written for these texts. The key count in the header is what gives their
        // number, so each language needs one text per key, in the order of the keys.
        for (const std::string& text : language.texts) chunk.Text(text);
    }
    return chunk;
}

// Three nested pointer lists: packages hold files and files hold functions. Each inner list is the
// last part of its parent's record, so the parent's fixed fields stay together ahead of it.
ChunkBuilder ExtensionChunk(const std::vector<ExtensionPackage>& packages) {
    ChunkBuilder chunk("EXTN");
    PointerListOf(chunk, packages, [&chunk](const ExtensionPackage& package) {
        chunk.Text(package.tag);
        chunk.Text(package.name);
        chunk.Text(package.thirdText);
        PointerListOf(chunk, package.files, [&chunk](const ExtensionFile& file) {
            chunk.Text(file.fileName);
            chunk.Text(file.finalFunction);
            chunk.Text(file.initFunction);
            chunk.I32(file.kind);
            PointerListOf(chunk, file.functions, [&chunk](const ExtensionFunction& function) {
                chunk.Text(function.name);
                chunk.I32(function.id);
                chunk.I32(function.convention);
                chunk.I32(function.resultType);
                chunk.Text(function.externalName);
                // Argument types are stored inline behind their count, without pointers, so a
                // function with two arguments ends in three words: 2 and the two types.
                chunk.U32(uint32_t(function.argumentTypes.size()));
                for (int32_t type : function.argumentTypes) chunk.I32(type);
            });
        });
    });
    return chunk;
}

ChunkBuilder PathChunk(const std::vector<PathResource>& paths) {
    ChunkBuilder chunk("PATH");
    PointerListOf(chunk, paths, [&chunk](const PathResource& path) {
        chunk.Text(path.name);
        chunk.I32(path.kind);
        chunk.U32(path.closed ? 1 : 0);
        chunk.I32(path.precision);
        // Points follow inline, three floats each, so the count is what marks the end of the
        // record.
        chunk.U32(uint32_t(path.points.size()));
        for (const PathPoint& point : path.points) {
            chunk.F32(point.x);
            chunk.F32(point.y);
            chunk.F32(point.speed);
        }
    });
    return chunk;
}

ChunkBuilder ScriptChunk(const std::vector<ScriptResource>& scripts) {
    ChunkBuilder chunk("SCPT");
    PointerListOf(chunk, scripts, [&chunk](const ScriptResource& script) {
        chunk.Text(script.name);
        chunk.I32(script.code);
    });
    return chunk;
}

ChunkBuilder GlobalInitChunk(const GameProject& project) {
    ChunkBuilder chunk("GLOB");
    chunk.U32(uint32_t(project.header.globalInit.size()));
    for (const std::string& name : project.header.globalInit) {
        // The search runs on after a match, so if two scripts share the name, the later one's code
        // is used.
        const ScriptResource* found = nullptr;
        for (const ScriptResource& script : project.scripts)
            if (script.name == name) found = &script;
        if (found == nullptr)
            throw std::runtime_error("game.json: global_init names unknown script \"" + name + "\"");
        // Codes are written in the order of global_init, not in that of the script list.
        chunk.I32(found->code);
    }
    return chunk;
}

ChunkBuilder ShaderChunk(const std::vector<ShaderResource>& shaders) {
    ChunkBuilder chunk("SHDR");
    PointerListOf(chunk, shaders, [&chunk](const ShaderResource& shader) {
        chunk.Text(shader.name);
        // The top bit is set for every shader and the kind takes the bits below it: kind 1 is
        // written as 0x80000001.
        chunk.U32(0x80000000u | (uint32_t(shader.kind) & 0x7FFFFFFFu));
        // The sources carry no count, so an empty one still takes its word as 0; skipping it would
        // shift the sources and attributes behind it.
        for (const std::string& source : shader.sources) OptionalText(chunk, source);
        chunk.U32(uint32_t(shader.attributes.size()));
        for (const std::string& attribute : shader.attributes) chunk.Text(attribute);
        chunk.U32(2);                                        // extended record version
        for (int word = 0; word < 12; ++word) chunk.U32(0);  // no precompiled blobs
    });
    return chunk;
}

ChunkBuilder TimelineChunk(const std::vector<TimelineResource>& timelines) {
    ChunkBuilder chunk("TMLN");
    PointerListOf(chunk, timelines, [&chunk](const TimelineResource& timeline) {
        chunk.Text(timeline.name);
        chunk.U32(uint32_t(timeline.moments.size()));
        // Positions of the moments' pointer slots, in the order of the moments, kept until the
        // action lists are written.
        std::vector<size_t> lists;
        for (const TimelineMoment& moment : timeline.moments) {
            chunk.I32(moment.step);
            lists.push_back(chunk.OffsetPlaceholder());
        }
        // A second pass, so that the pairs of step and pointer stay side by side; writing each
        // action list straight after its pair would split them.
        for (size_t i = 0; i < lists.size(); ++i) {
            chunk.PointAt(lists[i], chunk.Size());
            ActionList(chunk, timeline.moments[i].code);
        }
    });
    return chunk;
}

ChunkBuilder ObjectChunk(const std::vector<ObjectResource>& objects, int headerVersion) {
    ChunkBuilder chunk("OBJT");
    PointerListOf(chunk, objects, [&chunk, headerVersion](const ObjectResource& object) {
        chunk.Text(object.name);
        chunk.I32(object.sprite);
        chunk.U32(object.visible ? 1 : 0);
        chunk.U32(object.solid ? 1 : 0);
        chunk.I32(object.depth);
        chunk.U32(object.persistent ? 1 : 0);
        chunk.I32(object.parent);
        chunk.I32(object.mask);
        // Below header version 6 the whole physics block is left out and the event lists follow
        // the mask directly.
        if (headerVersion >= 6) {
            const ObjectPhysics& physics = object.physics;
            chunk.U32(physics.enabled ? 1 : 0);
            chunk.U32(physics.sensor ? 1 : 0);
            chunk.I32(physics.shape);
            chunk.F32(physics.density);
            chunk.F32(physics.restitution);
            chunk.I32(physics.group);
            chunk.F32(physics.linearDamping);
            chunk.F32(physics.angularDamping);
            // The vertex count stands apart from the vertices from version 9 on, since three more
            // words come between them; in versions 6 to 8 the vertices follow it at once.
            chunk.U32(uint32_t(physics.vertices.size()));
            if (headerVersion >= 9) {
                chunk.F32(physics.friction);
                chunk.U32(physics.awake ? 1 : 0);
                chunk.U32(physics.kinematic ? 1 : 0);
            }
            for (const auto& [x, y] : physics.vertices) {
                chunk.F32(x);
                chunk.F32(y);
            }
        }
        // One slot for each event type, whether the object uses it or not, since a type is
        // identified by its position in this outer list.
        const size_t typeLists = chunk.PointerList(gamedata::kObjectEventTypeCount);
        for (int type = 0; type < gamedata::kObjectEventTypeCount; ++type) {
            chunk.PointAt(typeLists + 4 * size_t(type), chunk.Size());
            // Collected first because the inner pointer list needs its length before its records.
            // Events keep their order from the object, and a type without events gets an empty
            // list.
            std::vector<const ObjectEvent*> events;
            for (const ObjectEvent& event : object.events)
                if (event.type == type) events.push_back(&event);
            PointerListOf(chunk, events, [&chunk](const ObjectEvent* event) {
                chunk.I32(event->subtype);
                ActionList(chunk, event->code);
            });
        }
    });
    return chunk;
}

namespace {

// Writes the fields common to all layers, then a body chosen by layer.type. A type outside 1 to 4
// gets the common fields alone.
void LayerRecord(ChunkBuilder& chunk, const RoomLayer& layer) {
    OptionalText(chunk, layer.name);
    chunk.I32(layer.id);
    chunk.I32(layer.type);
    chunk.I32(layer.depth);
    for (float f : {layer.x, layer.y, layer.hSpeed, layer.vSpeed}) chunk.F32(f);
    chunk.U32(layer.visible ? 1 : 0);
    switch (layer.type) {
        case 1:
            chunk.U32(layer.backgroundVisible ? 1 : 0);
            chunk.U32(layer.foreground ? 1 : 0);
            chunk.I32(layer.sprite);
            chunk.U32(layer.tileH ? 1 : 0);
            chunk.U32(layer.tileV ? 1 : 0);
            chunk.U32(layer.stretch ? 1 : 0);
            chunk.U32(ColourWord(layer.colour, layer.alpha));
            chunk.F32(layer.imageIndex);
            chunk.F32(layer.imageSpeed);
            chunk.I32(layer.speedType);
            break;
        case 2:
            chunk.U32(uint32_t(layer.instances.size()));
            for (int32_t id : layer.instances) chunk.I32(id);
            break;
        case 3: {
            // Both slots are reserved before either list, so the two pointers stand together at
            // the start of the body.
            const size_t tiles = chunk.OffsetPlaceholder();
            const size_t sprites = chunk.OffsetPlaceholder();
            chunk.PointAt(tiles, chunk.Size());
            PointerListOf(chunk, layer.tiles, [&chunk](const RoomLayerTile& t) {
                // The two closing zeros fill the places where RoomChunk writes depth and id for a
                // room's own tiles, which gives both kinds of tile the same 12-word record.
                for (int32_t word : {t.x, t.y, t.sprite, t.left, t.top, t.width, t.height, 0, 0})
                    chunk.I32(word);
                chunk.F32(t.xScale);
                chunk.F32(t.yScale);
                chunk.U32(ColourWord(t.colour, t.alpha));
            });
            chunk.PointAt(sprites, chunk.Size());
            PointerListOf(chunk, layer.sprites, [&chunk](const RoomLayerSprite& s) {
                OptionalText(chunk, s.name);
                for (int32_t word : {s.sprite, s.x, s.y}) chunk.I32(word);
                chunk.F32(s.xScale);
                chunk.F32(s.yScale);
                chunk.U32(ColourWord(s.colour, s.alpha));
                chunk.F32(s.imageSpeed);
                chunk.I32(s.speedType);
                chunk.F32(s.imageIndex);
                chunk.F32(s.angle);
            });
            break;
        }
        case 4:
            chunk.I32(layer.tileset);
            chunk.I32(layer.width);
            chunk.I32(layer.height);
            // The cells have no count of their own; width and height give it, so a layer of 4 by 3
            // must bring 12 cells.
            for (uint32_t cell : layer.cells) chunk.U32(cell);
            break;
        default:
            break;
    }
}

}  // namespace

// Each room is a head of fixed fields and pointers, followed by the lists those pointers lead to.
// The slots filled further down are the ones reserved in the head.
ChunkBuilder RoomChunk(const std::vector<RoomResource>& rooms) {
    ChunkBuilder chunk("ROOM");
    PointerListOf(chunk, rooms, [&chunk](const RoomResource& room) {
        chunk.Text(room.name);
        OptionalText(chunk, room.caption);
        chunk.I32(room.width);
        chunk.I32(room.height);
        chunk.I32(room.speed);
        chunk.U32(room.persistent ? 1 : 0);
        chunk.U32(room.colour);
        chunk.U32(room.showColour ? 1 : 0);
        chunk.I32(room.code);
        // Version 2 is chosen for rooms with layers. It decides both whether the head has a layers
        // pointer and whether that list is written, so the two tests below must agree.
        const uint32_t version = room.layers.empty() ? 0u : 2u;
        // Bit 2 is inverted: it is set when the display is not cleared. A room with layers and
        // enabled views that clears the display but not the views gives 1 | 2 << 16, or
        // 0x00020001.
        chunk.U32((room.viewsEnabled ? 1u : 0u) | (room.clearViews ? 2u : 0u) |
                  (room.clearDisplay ? 0u : 4u) | version << 16);
        const size_t backgrounds = chunk.OffsetPlaceholder();
        const size_t views = chunk.OffsetPlaceholder();
        const size_t instances = chunk.OffsetPlaceholder();
        const size_t tiles = chunk.OffsetPlaceholder();
        chunk.U32(room.physics ? 1 : 0);
        // Counted from 0 at the name, these words hold the gap between the physics switch at word
        // 14 and gravityX at word 19.
        for (int word = 15; word <= 18; ++word) chunk.U32(0);
        chunk.F32(room.gravityX);
        chunk.F32(room.gravityY);
        chunk.F32(room.pixelsToMetres);
        // The 0 is a mere filler for rooms without layers, where it is not used again.
        const size_t layers = version >= 2 ? chunk.OffsetPlaceholder() : 0;

        chunk.PointAt(backgrounds, chunk.Size());
        PointerListOf(chunk, room.backgrounds, [&chunk](const RoomBackground& b) {
            chunk.U32(b.visible ? 1 : 0);
            chunk.U32(b.foreground ? 1 : 0);
            chunk.I32(b.background);
            chunk.I32(b.x);
            chunk.I32(b.y);
            chunk.U32(b.tileH ? 1 : 0);
            chunk.U32(b.tileV ? 1 : 0);
            chunk.I32(b.hSpeed);
            chunk.I32(b.vSpeed);
            chunk.U32(b.stretch ? 1 : 0);
        });
        chunk.PointAt(views, chunk.Size());
        PointerListOf(chunk, room.views, [&chunk](const RoomView& v) {
            // The order in this braced list is the order in the record, 14 words in all.
            for (int32_t word :
                 {int32_t(v.visible ? 1 : 0), v.xView, v.yView, v.wView, v.hView, v.xPort, v.yPort, v.wPort,
                  v.hPort, v.hBorder, v.vBorder, v.hSpeed, v.vSpeed, v.object})
                chunk.I32(word);
        });
        chunk.PointAt(instances, chunk.Size());
        PointerListOf(chunk, room.instances, [&chunk](const RoomInstance& i) {
            chunk.I32(i.x);
            chunk.I32(i.y);
            chunk.I32(i.object);
            chunk.I32(i.id);
            chunk.I32(i.code);
            chunk.F32(i.xScale);
            chunk.F32(i.yScale);
            chunk.U32(ColourWord(i.colour, i.alpha));
            chunk.F32(i.angle);
            chunk.I32(-1);  // pre-creation code
        });
        chunk.PointAt(tiles, chunk.Size());
        PointerListOf(chunk, room.tiles, [&chunk](const RoomTile& t) {
            for (int32_t word : {t.x, t.y, t.background, t.left, t.top, t.width, t.height, t.depth, t.id})
                chunk.I32(word);
            chunk.F32(t.xScale);
            chunk.F32(t.yScale);
            chunk.U32(ColourWord(t.colour, t.alpha));
        });
        if (version >= 2) {
            chunk.PointAt(layers, chunk.Size());
            PointerListOf(chunk, room.layers,
                          [&chunk](const RoomLayer& layer) { LayerRecord(chunk, layer); });
        }
    });
    return chunk;
}
