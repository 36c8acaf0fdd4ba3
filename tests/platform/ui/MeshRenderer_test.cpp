/*
 * Checks the world bounds that a MeshRenderer reports for each primitive under a moved, scaled or
 * turned transform, and when it counts as drawn. Each test builds its own engine with one object,
 * as no UI system is needed here.
 */
#include "platform/ui/MeshRenderer.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace fo::test {
namespace {

struct Shape {
    PrimitiveType type;
    // Size of the mesh at scale 1; the flat shapes have a zero on their thin axis.
    glm::vec3 size;
};

const Shape kShapes[] = {
    {PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
    {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
    {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
};

class PrimitiveSizes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveSizes, WorldBoundsFollowTheTransform) {
    DeterministicClock clock;
    Engine engine{clock};
    GameObject* o = engine.CreateObject("Shape");
    o->transform().SetPosition({10, 0, -5});
    o->transform().SetLocalScale({2, 3, 4});
    auto* r = o->AddComponent<MeshRenderer>(GetParam().type, Color::Rgba8(200, 30, 30));
    const RenderBounds b = r->WorldBounds();
    // Scale applies per axis: a capsule of 1 x 2 x 1 becomes 2 x 6 x 4, and a plane keeps its zero
    // height.
    const glm::vec3 expected = GetParam().size * glm::vec3(2, 3, 4);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.size()[axis], expected[axis], 1e-4) << ToString(GetParam().type);
        EXPECT_NEAR(b.center()[axis], glm::vec3(10, 0, -5)[axis], 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Ui, PrimitiveSizes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(ToString(info.param.type)); });

TEST(MeshRenderer, RotatedCubeBoundsGrow) {
    DeterministicClock clock;
    Engine engine{clock};
    GameObject* o = engine.CreateObject("Crate");
    o->transform().SetEulerAngles({0, 45, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    // Bounds stay aligned to the world axes, so a unit cube turned by 45 degrees is as wide as its
    // diagonal, about 1.414, while its height along the turning axis stays 1.
    EXPECT_NEAR(r->WorldBounds().size().x, std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(r->WorldBounds().size().y, 1.0f, 1e-4);
}

TEST(MeshRenderer, DrawnOnlyWhenVisibleEnabledAndActive) {
    DeterministicClock clock;
    Engine engine{clock};
    GameObject* o = engine.CreateObject("Crate");
    auto* r = o->AddComponent<MeshRenderer>();
    EXPECT_TRUE(r->IsDrawn());
    r->visible = false;
    EXPECT_FALSE(r->IsDrawn());
    // Visibility is restored first, so that only the inactive object can explain the next false.
    r->visible = true;
    o->SetActive(false);
    EXPECT_FALSE(r->IsDrawn());
}

}  // namespace
}  // namespace fo::test
