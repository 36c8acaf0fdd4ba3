/*
 * Places markers around a player and checks which ones the minimap lists and where it puts them.
 * World x and z, taken relative to the centre object and divided by the range, become map x and y,
 * and marks beyond the range are pulled to the edge.
 */
#include "platform/engine/GameObject.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/packages/PackagesFixture.h"

#include <algorithm>

namespace fo::packages::test {
namespace {

class MinimapTest : public PackagesTest {
protected:
    GameObject* player = engine.CreateObject("Player");
    Minimap* map = engine.CreateObject("Minimap")->AddComponent<Minimap>();

    MinimapTest() {
        map->centre = Ref<GameObject>(player);
        map->range = 50.0f;
        // Off the origin, so a position not taken relative to the centre would show up as wrong.
        player->transform().SetPosition({100, 0, 100});
    }
    MinimapMarker* Marker(const char* name, glm::vec3 at) {
        GameObject* object = engine.CreateObject(name);
        object->transform().SetPosition(at);
        return object->AddComponent<MinimapMarker>();
    }
    // Returns a pointer into marks, or null when no mark has the name, so the vector must outlive
    // the result.
    const MinimapMark* MarkOf(const std::vector<MinimapMark>& marks, const char* name) {
        auto it = std::find_if(marks.begin(), marks.end(), [&](const MinimapMark& m) {
            return m.marker->gameObject().name() == name;
        });
        return it == marks.end() ? nullptr : &*it;
    }
};

TEST_F(MinimapTest, ListsOnlyVisibleMarkersOnActiveObjects) {
    Marker("Documents", {110, 0, 100});
    Marker("Hostage", {100, 0, 90})->SetVisible(false);
    Marker("Weapon", {90, 0, 100})->gameObject().SetActive(false);
    const auto marks = map->Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].marker->gameObject().name(), "Documents");
    EXPECT_EQ(marks[0].worldPosition, glm::vec3(110, 0, 100));
}

TEST_F(MinimapTest, PlacesMarksAroundTheCentreAndPinsFarOnesToTheEdge) {
    // (125 - 100) / 50 = 0.5; the height of 3 has no effect.
    Marker("East", {125, 3, 100});
    Marker("North", {100, 0, 150});
    // The raw position is (-100 / 50, -50 / 50) = (-2, -1). Dividing both by 2 gives (-1, -0.5),
    // which keeps the direction; clamping each axis alone would give (-1, -1).
    Marker("FarSouthWest", {0, 0, 50});
    const auto marks = map->Marks();
    const auto* east = MarkOf(marks, "East");
    const auto* north = MarkOf(marks, "North");
    const auto* far = MarkOf(marks, "FarSouthWest");
    ASSERT_TRUE(east && north && far);
    EXPECT_EQ(east->mapPosition, glm::vec2(0.5f, 0.0f));
    EXPECT_FALSE(east->clamped);
    EXPECT_EQ(north->mapPosition, glm::vec2(0.0f, 1.0f));
    EXPECT_TRUE(far->clamped);
    EXPECT_FLOAT_EQ(far->mapPosition.x, -1.0f);
    EXPECT_FLOAT_EQ(far->mapPosition.y, -0.5f);
}

TEST_F(MinimapTest, SwitchingAMarkerBackOnShowsItAgain) {
    MinimapMarker* target = Marker("Tank", {100, 0, 120});
    target->SetVisible(false);
    EXPECT_TRUE(map->Marks().empty());
    target->SetVisible(true);
    EXPECT_EQ(map->Marks().size(), 1u);
}

}  // namespace
}  // namespace fo::packages::test
