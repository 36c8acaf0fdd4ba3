// A model preview turns from side on each time it is shown, and its model builds into looks.

#include "platform/ui/ModelPreview.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

TEST(ModelPreview, EachShowingStartsSideOnAndTurnsFromThere) {
    DeterministicClock clock;
    Engine engine{clock};
    GameObject* display = engine.CreateObject("Display");
    auto* preview = display->AddComponent<ModelPreview>();
    engine.Advance(2.0, 1.0 / 60.0);
    const double now = engine.time().unscaledTime;
    // Two seconds of turning are expected on top of the start angle; the half-degree tolerance
    // leaves room for frame stepping.
    EXPECT_NEAR(preview->YawAt(now), preview->startYaw + 2.0f * preview->turnSpeed, 0.5f);

    display->SetActive(false);
    // The clock runs on while the preview is hidden. No frame passes after it is shown again, so
    // the yaw must be exactly the start angle, with nothing carried over from the first showing.
    engine.Advance(1.0, 1.0 / 60.0);
    display->SetActive(true);
    EXPECT_FLOAT_EQ(preview->YawAt(engine.time().unscaledTime), preview->startYaw);
}

TEST(ModelPreview, AModelsPartsBuildIntoPlacedLooks) {
    DeterministicClock clock;
    Engine engine{clock};
    GameObject* weapon = engine.CreateObject("Weapon");
    ModelPart barrel;
    barrel.shape = PrimitiveType::Cylinder;
    barrel.position = {0.0f, 0.05f, 0.3f};
    barrel.scale = {0.02f, 0.2f, 0.02f};
    // A quarter turn about X lays the cylinder's long Y axis along Z.
    barrel.rotation = {90.0f, 0.0f, 0.0f};
    BuildModelLooks(*weapon, {ModelPart{}, barrel}, {0.2f, -0.2f, 0.5f});
    ASSERT_EQ(weapon->children().size(), 2u);
    // Looks are created in the order of the parts, so index 1 is the barrel.
    const GameObject& look = *weapon->children()[1];
    EXPECT_EQ(look.name(), "Look");
    // The offset is added to the part's own position: 0.05 - 0.2 = -0.15 and 0.3 + 0.5 = 0.8.
    EXPECT_NEAR(glm::length(look.transform().LocalPosition() - glm::vec3(0.2f, -0.15f, 0.8f)), 0.0f,
                1e-5f);
    const auto* renderer = look.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->primitive, PrimitiveType::Cylinder);
    // Turned so that the cylinder lies along the barrel.
    EXPECT_GT(std::abs((look.transform().LocalRotation() * glm::vec3(0, 1, 0)).z), 0.99f);
}

}  // namespace
}  // namespace fo::test
