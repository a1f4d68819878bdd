#pragma once
// Where the stage-6 boss's first form holds its two arm guns: x -/+ dx, y + dy from its origin by
// the frame of the arm swing. The art tool draws the cannons there and the game fires from there,
// both from this table; it includes nothing, so that the tool reads it as the game does.

namespace stage6 {

struct Guns {
    double dx, dy;
};

// Frames 8 to 12 swing the guns in toward the body and up; every other frame holds them out.
constexpr Guns guns_of(int frame) {
    switch (frame) {
        case 8:
        case 12:
            return {41, 10};
        case 9:
        case 11:
            return {30, 5};
        case 10:
            return {20, 0};
        default:
            return {46, 15};
    }
}

}  // namespace stage6
