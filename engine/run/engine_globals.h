#pragma once
// Engine-wide values of the legacy game model: score, lives and health with their window-caption
// texts and show flags, and the cursor sprite.

#include <cstdint>
#include <string>

struct EngineGlobals {
    int32_t score = 0;
    int32_t lives = 0;
    double health = 0;
    bool show_score = false, show_lives = false, show_health = false;
    std::string caption_score, caption_lives, caption_health;
    int32_t cursor_sprite = -1;
    bool show_cursor = true;
};
EngineGlobals& engine_globals();
// Lives and health to a new value; crossing from above 0 to 0 or less sends the no-more-lives
// (other 6) or no-more-health (other 9) event to every instance.
void engine_set_lives(int32_t lives);
void engine_set_health(double health);
