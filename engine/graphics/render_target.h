#pragma once
// The device's render targets: up to four simultaneous colour targets, and a stack of 8 saved
// target sets that surface targets push and pop. Frame begin and end empty the stack.

#include "engine/graphics/device_types.h"

struct DeviceTexture;

bool render_target_stack_push();
bool render_target_stack_pop();
void render_target_stack_reset();
// Drops the saved entries, going back to the targets of the bottom one.
void render_target_stack_discard();
int render_target_stack_depth();
// Makes the texture's colour image the target of the slot (slot 0 also takes its depth buffer).
bool render_target_bind(int slot, DeviceTexture* texture);
// The texture bound in a slot, null for none (the back buffer in slot 0).
DeviceTexture* render_target_bound(int slot);
// Copies a drawn render target into its texture (drawing goes straight into the texture here, so
// only the mark is cleared).
void device_texture_resolve_target(DeviceTexture* texture);

// True when a saved entry of the stack holds the texture.
bool render_target_stack_holds(const DeviceTexture* texture);
// Removes the texture from the slots.
void render_target_unbind_texture(const DeviceTexture* texture);
// Removes the texture from the slots and from every saved entry.
void render_target_forget_texture(const DeviceTexture* texture);
