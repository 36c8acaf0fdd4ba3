#pragma once
// Which collider a Bullet hit belongs to. Every collider's shape carries the collider as its
// user pointer; a rigid body's compound carries none, so its hits name the child index.

#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

namespace fo {

inline Collider* ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
    if (!shape || !shape->isCompound()) {
        return ColliderOfShape(shape);
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int count = compound->getNumChildShapes();
    if (childIndex >= 0 && childIndex < count) {
        return ColliderOfShape(compound->getChildShape(childIndex));
    }
    return count == 1 ? ColliderOfShape(compound->getChildShape(0)) : nullptr;
}

// The proxy a Bullet object was registered with, or null for objects the world does not own.
inline const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

}  // namespace fo
