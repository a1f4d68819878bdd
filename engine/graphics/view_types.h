#pragma once
// What the drawing pass maps through: the window view slots and the mapping's state, the GUI space
// settings, the application surface's state and the surfaces' limits, and the particle shape images.

#include <cstdint>

struct WindowViewSlot {
    bool active = false;
    float view_x = 0, view_y = 0, view_w = 0, view_h = 0;  // room coordinates
    float port_x = 0, port_y = 0, port_w = 0, port_h = 0;  // application-surface pixels
    float angle = 0;                                       // degrees
    int surface = -1;
    int camera = -1;
};
constexpr int kWindowViewSlots = 32;

// What the mapping reads of the window and the running room; the view set-up keeps it current.
struct WindowViewState {
    bool use_application_surface = true;  // with keep aspect: the surface keeps its proportions
    bool application_surface_enabled = true;
    float port_scale_x = 1.0f, port_scale_y = 1.0f;
    bool room_exists = false;
    int room_width = 0, room_height = 0;
    bool room_view_visible[8] = {};
    int room_view_surface[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

struct GuiSpaceSettings {
    float width = -1, height = -1;  // -1: the back buffer's size
    bool maximise = false;
    float scale_x = 1, scale_y = 1;
    float offset_x = -1.0f, offset_y = -1.0f;  // 2147483648.0: no offset
};

constexpr float kGuiNoOffset = 2147483648.0f;

struct ApplicationSurfaceState {
    bool enabled = true;
    bool in_use = true;  // the enabled flag latched at the start of each pass
    bool draw = true;    // copy the surface into the back buffer
    int32_t restore_w = -1, restore_h = -1;
    bool resize_pending = false;
    int32_t pending_w = 0, pending_h = 0;
    bool named = false;   // game code has read or used its id
    bool direct = false;  // the last pass drew the room straight into the back buffer
};

constexpr int kApplicationSurfaceNone = int(0xFEEEDEADu);
constexpr int kSurfaceSavedStates = 36;

// Images 1 to 14 are the particle shapes (shape k in image k + 1): white texels of 64 x 64 whose
// alpha draws the shape about the centre.
constexpr int kParticleShapeImages = 14;
constexpr int kParticleShapeSize = 64;
