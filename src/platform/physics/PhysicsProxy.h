#pragma once
// What a Bullet object stands for, as its user pointer: the collider of a standalone object
// (statics, triggers, the character capsule) or the body of a rigid body's compound. The
// pair filter reads it; contacts and queries resolve colliders through the shapes instead.

namespace fo {

class Collider;
class Rigidbody;

struct PhysicsProxy {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace fo
