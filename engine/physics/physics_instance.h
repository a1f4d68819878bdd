#pragma once
// Where instances meet the physics world: bodies built from an object's physics properties when an
// instance is made, changes object or is carried into a room, and released with the instance.

class CInstance;

class CPhysicsWorld;

// Builds the instance's body in the world (null: none) from its object's physics properties when
// the object uses physics and the instance has a sprite.
void physics_instance_build_body(CInstance* instance, CPhysicsWorld* world);
// Destroys the instance's body through the world that holds it.
void physics_instance_release(CInstance* instance);
// The instance took another object: its body goes and one for the new object is built.
void physics_instance_object_changed(CInstance* instance);
// Makes instances reach their bodies when they change object or go (the world does it when made).
void physics_instance_install_hooks();
