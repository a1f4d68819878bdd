#pragma once
// The per-frame animation of a room's layers: offsets scroll by their speeds, background and
// sprite elements advance their image, tilemaps their animation frame.

class CRoom;

// Layer model only; once per frame before the Begin Step events.
void room_update_layers(CRoom* room);
