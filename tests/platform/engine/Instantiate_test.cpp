// Objects made from templates: named "<template>(Clone)", placed at a pose, awake once built.

#include "platform/engine/EngineFixture.h"

#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;

// Checks how registered builder functions are turned into live objects, and above all when those
// objects wake. SetUp registers a three-level soldier whose components write to the shared journal
// and whose Awake stores what it could see at that moment. Tests then instantiate it directly,
// under a parent, inside another template, inside a scene build and during a frame. In each nested
// case waking must wait for the outermost build to finish, which the journal shows by being empty
// while building goes on. Start follows later, in a frame after the clone was made.
class InstantiateTest : public EngineTest {
protected:
    // Starts at a position that no test expects, so a comparison fails if Awake did not run.
    glm::vec3 positionAtAwake{-1.0f};
    std::string nameAtAwake;
    bool rifleExistedAtAwake = false;

    // Only registers the builder; it runs on each Instantiate call, so the scene is still empty
    // when a test begins.
    void SetUp() override {
        // Soldier
        //   Rifle
        //     Muzzle
        engine.templates().Add("Soldier", [this](Engine& e) {
            GameObject* root = e.CreateObject("Soldier");
            root->AddComponent<Scripted>([this](Scripted& s) {
                s.onAwake = [this](Scripted& self) {
                    positionAtAwake = self.transform().Position();
                    nameAtAwake = self.gameObject().name();
                    // The rifle and muzzle are created after this component is added, so this is
                    // true only if Awake is held back until the builder has returned.
                    rifleExistedAtAwake =
                        self.gameObject().FindChild("Rifle/Muzzle") != nullptr &&
                        self.gameObject().GetComponentInChildren<Recorder>() != nullptr;
                };
            });
            root->AddComponent<Recorder>(journal, "soldier");
            GameObject* rifle = e.CreateObject("Rifle", root);
            rifle->AddComponent<Recorder>(journal, "rifle");
            e.CreateObject("Muzzle", rifle)->AddComponent<Recorder>(journal, "muzzle");
            return root;
        });
    }
};

// Name and pose are already final when Awake runs. Waking goes from parent to child, and each
// object gets its Awake and OnEnable before the next object begins. Start waits for the first
// frame.
TEST_F(InstantiateTest, BuildsTheTreeAtThePoseThenWakesIt) {
    const glm::quat facingRight = Transform::QuatFromEuler({0, 90, 0});
    GameObject* clone = engine.Instantiate("Soldier", {1, 2, 3}, facingRight);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Soldier(Clone)");
    EXPECT_EQ(nameAtAwake, "Soldier(Clone)");
    EXPECT_TRUE(rifleExistedAtAwake) << "Awake ran before the whole tree was built";
    EXPECT_TRUE(glm::all(glm::epsilonEqual(positionAtAwake, glm::vec3(1, 2, 3), 1e-5f)));
    EXPECT_GT(std::abs(glm::dot(clone->transform().Rotation(), facingRight)), 1 - 1e-5f);
    EXPECT_EQ(engine.Find("Soldier(Clone)/Rifle/Muzzle"), clone->Child(0)->Child(0));
    EXPECT_THAT(journal, ElementsAre("soldier:Awake", "soldier:OnEnable", "rifle:Awake",
                                     "rifle:OnEnable", "muzzle:Awake", "muzzle:OnEnable"));
    Frames(1);
    EXPECT_EQ(clone->GetComponent<Recorder>()->startFrame, 1);
}

// The pose is in world space even with a parent. Read as local, (1, 0, 0) under a squad at x = 100
// turned by 180 degrees would end up at x = 99. The corrected position must already be in place at
// Awake.
TEST_F(InstantiateTest, ClonesUnderAParentTakeTheWorldPoseGiven) {
    GameObject* squad = engine.CreateObject("Squad");
    squad->transform().SetPosition({100, 0, 0});
    squad->transform().SetEulerAngles({0, 180, 0});
    GameObject* clone = engine.Instantiate("Soldier", {1, 0, 0}, glm::quat(1, 0, 0, 0), squad);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), squad);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(clone->transform().Position(), glm::vec3(1, 0, 0), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(positionAtAwake, glm::vec3(1, 0, 0), 1e-4f)));
    EXPECT_EQ(engine.roots().size(), 1u);
}

// A soldier carries three recorders, so two clones make 6, and destroying one leaves 3.
TEST_F(InstantiateTest, EachCloneIsItsOwnTree) {
    GameObject* a = engine.Instantiate("Soldier", {}, glm::quat(1, 0, 0, 0));
    GameObject* b = engine.Instantiate("Soldier", {}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(a, b);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 6u);
    engine.Destroy(a);
    Frames(1);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(InstantiateTest, UnknownTemplateIsLoggedAndBuildsNothing) {
    EXPECT_EQ(engine.Instantiate("Tank", {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template named \"Tank\""));
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(InstantiateTest, TemplateThatBuildsNothingIsLogged) {
    // The return type is spelled out because a lambda returning only nullptr would deduce
    // std::nullptr_t.
    engine.templates().Add("Empty", [](Engine&) -> GameObject* { return nullptr; });
    EXPECT_EQ(engine.Instantiate("Empty", {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "built nothing"));
}

// The later builder wins, with a warning. Its object has no children, and Child(0) returns null
// for that, which tells it apart from a soldier with its rifle.
TEST_F(InstantiateTest, RegisteringATemplateAgainReplacesIt) {
    engine.templates().Add("Soldier", [](Engine& e) { return e.CreateObject("Other"); });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "registered again"));
    EXPECT_EQ(engine.Instantiate("Soldier", {}, glm::quat(1, 0, 0, 0))->Child(0), nullptr);
}

// The inner Instantiate returns a finished but sleeping tree. When the outer build ends,
// everything wakes in tree order, so the leader comes last as the second child of the squad.
TEST_F(InstantiateTest, NestedTemplateWakesWithItsOuterTree) {
    engine.templates().Add("Squad", [this](Engine& e) {
        GameObject* root = e.CreateObject("Squad");
        root->AddComponent<Recorder>(journal, "squad");
        GameObject* member = e.Instantiate("Soldier", {}, glm::quat(1, 0, 0, 0), root);
        EXPECT_TRUE(journal.empty()) << "the inner clone woke before the outer tree was built";
        e.CreateObject("Leader", root)->AddComponent<Recorder>(journal, "leader");
        return member ? root : nullptr;
    });
    ASSERT_NE(engine.Instantiate("Squad", {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_THAT(journal,
                ElementsAre("squad:Awake", "squad:OnEnable", "soldier:Awake", "soldier:OnEnable",
                            "rifle:Awake", "rifle:OnEnable", "muzzle:Awake", "muzzle:OnEnable",
                            "leader:Awake", "leader:OnEnable"));
}

// The failing inner call must leave the outer build's hold on waking in place. If it released that
// hold on its way out, the outer Awake would show up in the journal before the builder returned.
TEST_F(InstantiateTest, FailedInnerTemplateDoesNotWakeTheOuterTreeEarly) {
    engine.templates().Add("Empty", [](Engine&) -> GameObject* { return nullptr; });
    engine.templates().Add("Outer", [this](Engine& e) {
        GameObject* root = e.CreateObject("Outer");
        root->AddComponent<Recorder>(journal, "outer");
        e.Instantiate("Empty", {}, glm::quat(1, 0, 0, 0), root);
        EXPECT_TRUE(journal.empty()) << "the outer tree woke while it was being built";
        return root;
    });
    ASSERT_NE(engine.Instantiate("Outer", {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_THAT(journal, ElementsAre("outer:Awake", "outer:OnEnable"));
}

// A scene build holds back waking just as a template does. The flag is set by the Awake of an
// object created after the clone, and the 6 journal entries are Awake and OnEnable for three
// recorders.
TEST_F(InstantiateTest, CloneMadeInASceneBuildWakesWithTheScene) {
    bool laterExisted = false;
    engine.scenes().Add(0, "Level", [&](Engine& e) {
        e.Instantiate("Soldier", {}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(journal.empty());
        e.CreateObject("Later")->AddComponent<Scripted>(
            [&](Scripted& s) { s.onAwake = [&](Scripted&) { laterExisted = true; }; });
    });
    engine.LoadScene(0);
    EXPECT_TRUE(laterExisted);
    EXPECT_EQ(journal.size(), 6u);
}

// A clone made in an update wakes at once, in frame 1, but its Start and first update wait for
// frame 2. A startFrame of -1 means that Start has not run yet.
TEST_F(InstantiateTest, CloneMadeDuringAFrameStartsInTheNextFrame) {
    GameObject* made = nullptr;
    engine.CreateObject("Spawner")->AddComponent<Scripted>()->onUpdate = [&](Scripted& s) {
        // Limits the spawner to one clone, as its update runs again in the second frame.
        if (!made) {
            made = s.engine().Instantiate("Soldier", {}, glm::quat(1, 0, 0, 0));
        }
    };
    Frames(1);
    ASSERT_NE(made, nullptr);
    auto* rec = made->GetComponent<Recorder>();
    EXPECT_EQ(rec->awakeFrame, 1);
    EXPECT_EQ(rec->startFrame, -1);
    Frames(1);
    EXPECT_EQ(rec->startFrame, 2);
    EXPECT_EQ(rec->firstUpdateFrame, 2);
}

}  // namespace
}  // namespace fo::test
