#pragma once
// The capsule controller of the player and the soldiers. It is moved only by Move: each call
// sweeps the capsule through the world, slides along walls, climbs steps up to stepOffset and
// stops on ground no steeper than slopeLimit. The capsule always stands upright along world Y
// around the object's position plus centre, and ignores the object's rotation and scale. It
// is a collider too: rays and overlaps find it, and it enters triggers.

#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"

#include <cstdint>

namespace fo {

// Where the last Move touched something, as bits.
namespace CollisionFlags {
constexpr unsigned kNone = 0;
constexpr unsigned kSides = 1;
constexpr unsigned kAbove = 2;
constexpr unsigned kBelow = 4;
}  // namespace CollisionFlags

class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Full height, caps included; never less than the diameter.
    float height() const { return height_; }
    void SetHeight(float height);
    // Steepest walkable ground, degrees from horizontal.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    // Tallest step climbed while moving sideways.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset);
    // Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width);

    // Moves by `motion` (world units, not scaled by time) and returns CollisionFlags bits.
    // Without gravity in the motion the controller is not grounded.
    unsigned Move(const glm::vec3& motion);
    bool isGrounded() const { return (flags_ & CollisionFlags::kBelow) != 0; }
    unsigned collisionFlags() const { return flags_; }
    // Distance the last Move covered over that frame's scaled delta time.
    glm::vec3 velocity() const { return velocity_; }

    glm::vec3 WorldCentre() const override;
    glm::quat WorldRotation() const override;
    Bounds bounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    std::optional<shape::RayEntry> RayShape(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, const glm::vec3& centre,
                                            const glm::quat& rotation,
                                            const glm::vec3& dimensions) const override;
    glm::vec3 ScaledDimensions() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& dimensions) const override;
    bool MovesItself() const override { return true; }
    glm::vec3 ContactVelocity() const override { return velocity_; }

private:
    struct SweepHit;
    class Neighbourhood;
    // Nearest blocking hit moving the capsule from `from` along `direction` for `distance`.
    bool Sweep(const glm::vec3& from, const glm::vec3& direction, float distance,
               SweepHit& hit) const;
    // Pushes the capsule out of anything it overlaps; `clear` tells whether the last test
    // found it touching nothing.
    glm::vec3 Depenetrate(glm::vec3 position, bool& clear);
    // The last Move left the capsule here clear of everything, and nothing it feels has moved
    // since: there is nothing to push it out of.
    bool StillClear(const glm::vec3& start, LayerMask felt, std::uint64_t epoch) const;
    // `landedOn`, when given, receives what a vertical slide stopped on.
    glm::vec3 Slide(glm::vec3 position, glm::vec3 motion, bool vertical, unsigned& flags,
                    const Collider** landedOn = nullptr) const;
    // The last Move stood still on the ground, and nothing since could make this one differ.
    bool StillAtRest(const glm::vec3& start, const glm::vec3& motion, LayerMask felt,
                     std::uint64_t epoch) const;
    void NoteRest(const glm::vec3& start, const glm::vec3& end, const glm::vec3& motion,
                  LayerMask felt, std::uint64_t epoch, const Collider* ground);
    bool Walkable(const glm::vec3& normal) const;
    void PlaceAt(const glm::vec3& centre);
    void Segment(glm::vec3& a, glm::vec3& b) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    unsigned flags_ = CollisionFlags::kNone;
    glm::vec3 velocity_{0.0f};
    // A Move that left the capsule exactly where it began, standing on still ground: the same
    // Move from the same place in the same world gives the same answer without sweeping.
    struct Rest {
        bool valid = false;
        const PhysicsWorld* world = nullptr;
        glm::vec3 centre{0.0f};
        glm::vec3 motion{0.0f};
        LayerMask felt = 0;  // the layers the capsule collided with
        std::uint64_t epoch = 0;
    };
    Rest rest_;
    // Where the last Move ended, reached from a clear start by sweeps that stopped short of
    // everything they met: what it felt then cannot overlap it until that scenery changes.
    struct Clearance {
        bool valid = false;
        const PhysicsWorld* world = nullptr;
        glm::vec3 centre{0.0f};
        LayerMask felt = 0;
        std::uint64_t epoch = 0;
    };
    Clearance clearance_;
    // Set by a sweep that passed over a hit for its normal alone (a graze, or moving away from
    // something already touched): the capsule may end against it.
    mutable bool passedTouching_ = false;
    // What the Move under way can meet, for its sweeps; null outside a Move.
    const Neighbourhood* neighbourhood_ = nullptr;
};

}  // namespace fo
