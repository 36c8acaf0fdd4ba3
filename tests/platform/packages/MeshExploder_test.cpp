/*
 * Blows objects apart and checks the pieces' number, size, place, colour and lifetime, and what is
 * left of the original. The fixture's tank stands off the origin; the bounds test makes its own
 * targets at the origin, so that piece positions can be compared with plain limits.
 */
#include "platform/packages/MeshExploder.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/PackagesFixture.h"
#include "platform/ui/MeshRenderer.h"

namespace fo::packages::test {
namespace {

// Only the UI's RenderBounds is seen here (MeshRenderer.h); the pieces' bodies are checked through
// the physics world in PiecePhysics_test.cpp.
class MeshExploderTest : public PackagesTest {
protected:
    GameObject* tank = engine.CreateObject("Tank");
    MeshExploder* exploder = nullptr;

    MeshExploderTest() {
        tank->transform().SetPosition({10, 1, 0});
        tank->transform().SetLocalScale({2, 2, 2});
        tank->AddComponent<MeshRenderer>(PrimitiveType::Cube, Color::Rgba8(60, 90, 40));
        exploder = tank->AddComponent<MeshExploder>();
    }
};

TEST_F(MeshExploderTest, FillsTheBoundsWithTheAskedNumberOfPieces) {
    struct Case {
        int count;
        float pieceSize;
    };
    // The sizes fit a cubic grid over the 2-unit cube with just enough cells: 5 pieces need 2
    // cells a side, as 8 do, so each is 2 / 2 = 1 wide; 27 need 3 a side, giving 2 / 3.
    for (const Case c : {Case{8, 1.0f}, Case{5, 1.0f}, Case{27, 2.0f / 3.0f}, Case{1, 2.0f}}) {
        GameObject* target = engine.CreateObject("Target");
        target->transform().SetLocalScale({2, 2, 2});
        target->AddComponent<MeshRenderer>(PrimitiveType::Cube);
        auto* ex = target->AddComponent<MeshExploder>();
        ex->pieceCount = c.count;
        const auto pieces = ex->Explode();
        ASSERT_EQ(static_cast<int>(pieces.size()), c.count);
        for (GameObject* piece : pieces) {
            EXPECT_NEAR(piece->transform().LocalScale().x, c.pieceSize, 1e-5f) << c.count;
            const glm::vec3 p = piece->transform().Position();
            // The cube spans -1 to 1, so a piece's centre plus half its width may reach 1: for 8
            // pieces, 0.5 + 0.5.
            EXPECT_LE(glm::abs(p.x) + c.pieceSize / 2, 1.0f + 1e-4f) << c.count;
            EXPECT_LE(glm::abs(p.y) + c.pieceSize / 2, 1.0f + 1e-4f) << c.count;
            EXPECT_TRUE(piece->GetComponent<MeshRenderer>()->IsDrawn());
        }
    }
}

TEST_F(MeshExploderTest, HidesTheOriginalAndBlowsApartOnlyOnce) {
    int raised = 0;
    exploder->onExploded.AddListener([&] { ++raised; });
    const auto pieces = exploder->Explode();
    EXPECT_EQ(pieces.size(), 8u);
    EXPECT_FALSE(tank->GetComponent<MeshRenderer>()->IsDrawn());
    // Hiding is done on the renderer; the object itself stays active.
    EXPECT_TRUE(tank->activeSelf());
    EXPECT_TRUE(exploder->Explode().empty());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(pieces[0]->GetComponent<MeshRenderer>()->color, Color::Rgba8(60, 90, 40));
}

TEST_F(MeshExploderTest, PiecesGoAfterTheirLifetime) {
    exploder->pieceLifetime = 2.0f;
    exploder->Explode();
    // 1.5 s is short of the 2 s lifetime, and the further 1.0 s makes 2.5, past it.
    engine.Advance(1.5, 0.05);
    EXPECT_EQ(engine.Find("Tank Piece 0") != nullptr, true);
    engine.Advance(1.0, 0.05);
    EXPECT_EQ(engine.Find("Tank Piece 0"), nullptr);
    EXPECT_NE(engine.Find("Tank"), nullptr);
}

TEST_F(MeshExploderTest, NothingToBlowApartWithoutARenderer) {
    auto* bare = engine.CreateObject("Bare")->AddComponent<MeshExploder>();
    EXPECT_TRUE(bare->Explode().empty());
    // A failed attempt does not count as the one explosion.
    EXPECT_FALSE(bare->exploded());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no MeshRenderer"));
}

}  // namespace
}  // namespace fo::packages::test
