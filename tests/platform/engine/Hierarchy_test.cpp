// Parents and children, lookups by path, tag and type, and messages sent upwards.

#include "platform/engine/EngineFixture.h"
#include "platform/engine/Layers.h"

#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

namespace fo::test {
namespace {

using ::testing::ElementsAre;

// Compares each component within 1e-4, because poses that pass through rotations and scales pick
// up float rounding that an exact comparison would reject.
MATCHER_P(NearVec, expected, "") {
    return glm::all(glm::epsilonEqual(arg, expected, 1e-4f));
}

// A quaternion and its negation describe the same rotation, so the sign of the dot product is
// dropped. Both inputs must be of unit length. The limit of 1 - 1e-5 lets through a difference of
// about half a degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class HierarchyTest : public EngineTest {};

TEST_F(HierarchyTest, SetParentKeepsTheWorldPoseByDefault) {
    GameObject* vehicle = engine.CreateObject("Vehicle");
    vehicle->transform().SetPosition({10, 0, 5});
    vehicle->transform().SetEulerAngles({0, 90, 0});
    vehicle->transform().SetLocalScale({2, 2, 2});
    GameObject* crate = engine.CreateObject("Crate");
    crate->transform().SetPosition({1, 2, 3});
    crate->transform().SetEulerAngles({10, 20, 30});
    const glm::quat worldRot = crate->transform().Rotation();

    // Keeping the world pose means the local position, rotation and scale are worked out anew
    // against the vehicle.
    crate->SetParent(vehicle);
    EXPECT_EQ(crate->parent(), vehicle);
    EXPECT_THAT(crate->transform().Position(), NearVec(glm::vec3(1, 2, 3)));
    EXPECT_TRUE(SameRotation(crate->transform().Rotation(), worldRot));
    // The world offset from the vehicle is (1,2,3) - (10,0,5) = (-9,2,-2). Undoing the 90 degree
    // turn about Y gives (2,2,-9), and dividing by the scale of 2 gives (1,1,-4.5).
    EXPECT_THAT(crate->transform().LocalPosition(), NearVec(glm::vec3(1, 1, -4.5f)));
    EXPECT_THAT(crate->transform().LossyScale(), NearVec(glm::vec3(1, 1, 1)));
    EXPECT_THAT(crate->transform().LocalScale(), NearVec(glm::vec3(0.5f, 0.5f, 0.5f)));
    ASSERT_EQ(vehicle->children().size(), 1u);
    // A parented object leaves the root list, so only the vehicle is left there.
    EXPECT_EQ(engine.roots().size(), 1u);

    // The crate rises by exactly 1, from y = 2 to y = 3: the vehicle's scale of 2 does not stretch
    // its own translation.
    vehicle->transform().Translate({0, 1, 0});
    EXPECT_THAT(crate->transform().Position(), NearVec(glm::vec3(1, 3, 3))) << "child follows";

    // A null parent makes the crate a root again, still keeping the world pose, so its local scale
    // goes from 0.5 back to 0.5 * 2 = 1.
    crate->SetParent(nullptr);
    EXPECT_EQ(crate->parent(), nullptr);
    EXPECT_THAT(crate->transform().LocalScale(), NearVec(glm::vec3(1, 1, 1)));
    EXPECT_THAT(crate->transform().Position(), NearVec(glm::vec3(1, 3, 3)));
    EXPECT_TRUE(SameRotation(crate->transform().Rotation(), worldRot));
    EXPECT_EQ(engine.roots().size(), 2u);
    EXPECT_TRUE(vehicle->children().empty());
}

TEST_F(HierarchyTest, SetParentWithoutKeepingTheWorldPoseKeepsTheLocalOne) {
    GameObject* hand = engine.CreateObject("Hand");
    hand->transform().SetPosition({0, 1, 0});
    GameObject* gun = engine.CreateObject("Gun");
    gun->transform().SetPosition({0, 0, 0.5f});
    // With false the local numbers stay as they are and are read in the hand's space, so the gun
    // moves in the world from (0,0,0.5) to (0,1,0.5).
    gun->SetParent(hand, false);
    EXPECT_THAT(gun->transform().LocalPosition(), NearVec(glm::vec3(0, 0, 0.5f)));
    EXPECT_THAT(gun->transform().Position(), NearVec(glm::vec3(0, 1, 0.5f)));
}

TEST_F(HierarchyTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B", a);
    // Either call would close a loop in the tree, which a walk up the parents could not leave. The
    // object itself counts as its own descendant here, so both calls log the same refusal and the
    // old links stay.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(log.Count("own descendant"), 2);
}

TEST_F(HierarchyTest, ParentingUnderAnInactiveObjectSwitchesTheChildOff) {
    GameObject* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* o = engine.CreateObject("O");
    // The object is active at this point, so Awake and OnEnable run during the attach, before any
    // frame.
    o->AddComponent<Recorder>(journal, "o");
    o->SetParent(hidden);
    // activeSelf is the object's own flag and is untouched by the move; activeInHierarchy also
    // needs every object above it to be active.
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->activeInHierarchy());
    o->SetParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    // Awake comes once, while each change of effective activity brings its own OnDisable or
    // OnEnable. Start is absent because no frame has run.
    EXPECT_THAT(journal, ElementsAre("o:Awake", "o:OnEnable", "o:OnDisable", "o:OnEnable"));
}

class FindTest : public EngineTest {
protected:
    // UI
    //   Panel (inactive)
    //     Button  [Usable]
    //   Label     [Usable]
    // Player      [Player]
    //   Weapon    [Usable]
    GameObject* ui = engine.CreateObject("UI");
    // Members are initialised in the order of declaration, so each parent must stand above its
    // children. That order also fixes the scene order the tag tests expect: UI, Panel, Button,
    // Label, Player, Weapon.
    GameObject* panel = engine.CreateObject("Panel", ui);
    GameObject* button = engine.CreateObject("Button", panel);
    GameObject* label = engine.CreateObject("Label", ui);
    GameObject* player = engine.CreateObject("Player");
    GameObject* weapon = engine.CreateObject("Weapon", player);

    void SetUp() override {
        button->SetTag("Usable");
        label->SetTag("Usable");
        player->SetTag("Player");
        weapon->SetTag("Usable");
        // Only the panel's own flag is cleared; the button below it is off through its parent
        // alone, so switching the panel on brings it back.
        panel->SetActive(false);
    }
};

TEST_F(FindTest, FindsByPathIncludingInactiveObjects) {
    EXPECT_EQ(engine.Find("UI"), ui);
    EXPECT_EQ(engine.Find("UI/Panel/Button"), button);
    EXPECT_EQ(engine.Find("Player/Weapon"), weapon);
    // This path starts below the object it is called on, so it does not name UI itself.
    EXPECT_EQ(ui->FindChild("Panel/Button"), button);
    // Each level has to be named: the button is a grandchild of UI, not a child.
    EXPECT_EQ(engine.Find("UI/Button"), nullptr);
    EXPECT_EQ(engine.Find("Button"), nullptr) << "a path starts at a root";
    EXPECT_EQ(engine.Find("UI/Panel/Button/Nothing"), nullptr);
    EXPECT_EQ(engine.Find(""), nullptr);
    EXPECT_EQ(button->Path(), "UI/Panel/Button");
}

TEST_F(FindTest, PathFindsTheMatchUnderAnyRootOfThatName) {
    GameObject* second = engine.CreateObject("UI");
    GameObject* extra = engine.CreateObject("Extra", second);
    // The first root called UI has no Extra, so the search must go on to the next root of that
    // name instead of giving up.
    EXPECT_EQ(engine.Find("UI/Extra"), extra);
}

TEST_F(FindTest, TagSearchSkipsInactiveObjects) {
    EXPECT_EQ(engine.FindWithTag("Player"), player);
    // The button has the tag as well but is left out, because its panel is inactive.
    EXPECT_THAT(engine.FindGameObjectsWithTag("Usable"), ElementsAre(label, weapon));
    EXPECT_EQ(engine.FindWithTag("Usable"), label);
    EXPECT_EQ(engine.FindWithTag("Heli"), nullptr);
    EXPECT_TRUE(engine.FindGameObjectsWithTag("Heli").empty());
    panel->SetActive(true);
    // The button now leads, since a parent's subtree is walked before the next sibling.
    EXPECT_THAT(engine.FindGameObjectsWithTag("Usable"), ElementsAre(button, label, weapon));
    EXPECT_TRUE(button->CompareTag("Usable"));
}

TEST_F(FindTest, TagSearchSkipsObjectsBeingDestroyed) {
    engine.Destroy(label);
    // No frame has run since Destroy, so the label must vanish from searches at once and not only
    // when the destruction is carried out.
    EXPECT_THAT(engine.FindGameObjectsWithTag("Usable"), ElementsAre(weapon));
}

// Tag searches keep scene order whatever order the tags were given in, and follow the
// scene as objects are retagged, moved, deactivated and destroyed.
TEST_F(FindTest, TagSearchFollowsSceneOrderAndChanges) {
    weapon->SetTag("Usable");  // again: listed once
    EXPECT_THAT(engine.FindGameObjectsWithTag("Usable"), ElementsAre(label, weapon));
    weapon->SetParent(ui);  // now after the label under UI, still before nothing else
    GameObject* late = engine.CreateObject("Late");
    late->SetTag("Usable");
    label->SetParent(late);
    // The walk goes through UI, where the panel is off and the weapon now sits last, then Player,
    // then Late with the label below it. The label therefore moves from first to last without
    // being retagged.
    EXPECT_THAT(engine.FindGameObjectsWithTag("Usable"), ElementsAre(weapon, late, label));
    label->SetTag("Spent");
    EXPECT_THAT(engine.FindGameObjectsWithTag("Usable"), ElementsAre(weapon, late));
    EXPECT_EQ(engine.FindWithTag("Spent"), label);
    ui->SetActive(false);
    // The weapon went off with UI, its new parent, which leaves Late as the first match.
    EXPECT_EQ(engine.FindWithTag("Usable"), late);
    // The label is now a child of Late and is destroyed with it, which is why the "Spent" search
    // below finds nothing.
    engine.Destroy(late);
    engine.AdvanceFrames(1);
    EXPECT_TRUE(engine.FindGameObjectsWithTag("Usable").empty());
    EXPECT_EQ(engine.FindWithTag("Spent"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Player"), player);
}

TEST_F(FindTest, UntaggedObjectsAreFoundByTheirDefaultTag) {
    // The panel has the default tag too but is still inactive; the other four objects were tagged
    // in SetUp.
    EXPECT_THAT(engine.FindGameObjectsWithTag("Untagged"), ElementsAre(ui));
    panel->SetActive(true);
    EXPECT_THAT(engine.FindGameObjectsWithTag("Untagged"), ElementsAre(ui, panel));
    // An empty tag is no way to ask for untagged objects; it matches nothing.
    EXPECT_EQ(engine.FindWithTag(""), nullptr);
}

struct Health : Component {
    int points = 100;
};
// Deriving from Health lets the tests check that a search for a base type also returns components
// of derived types.
struct Armor : Health {};

TEST_F(FindTest, FindObjectOfTypeReturnsTheFirstLiveComponent) {
    auto* hidden = button->AddComponent<Health>();
    auto* shown = weapon->AddComponent<Health>();
    auto* derived = player->AddComponent<Armor>();
    EXPECT_EQ(engine.FindObjectOfType<Health>(), shown);
    EXPECT_EQ(engine.FindObjectOfType<Health>(true), hidden);
    EXPECT_EQ(engine.FindObjectOfType<Armor>(), derived);
    // The player stands before the weapon in the scene, yet its component comes second: type
    // searches keep attach order, unlike tag searches, which keep scene order.
    EXPECT_THAT(engine.FindObjectsOfType<Health>(), ElementsAre(shown, derived));
    EXPECT_THAT(engine.FindObjectsOfType<Health>(true), ElementsAre(hidden, shown, derived));
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);

    // Destroys the component alone; the weapon object stays in the scene.
    engine.Destroy(shown);
    EXPECT_EQ(engine.FindObjectOfType<Health>(), derived) << "a destroyed component is not live";
    Frames(1);
    // Passing true widens the search to inactive objects, not to destroyed components.
    EXPECT_THAT(engine.FindObjectsOfType<Health>(true), ElementsAre(hidden, derived));
}

// The kept list must always say what a scene walk would, whatever switched a component on or
// off: its own flag, an object above it, a destruction, or a type asked for only after its
// components came alive.
TEST_F(FindTest, EnabledOfTypeFollowsEnableDisableAndDestroyInAttachOrder) {
    auto* early = label->AddComponent<Health>();
    auto* hidden = button->AddComponent<Health>();
    // This first request comes after both components were attached, so the list has to be gathered
    // from what already exists. The hidden one is left out because its panel is off.
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(early)) << "built from the scene";
    auto* derived = player->AddComponent<Armor>();
    auto* onWeapon = weapon->AddComponent<Health>();
    // Captures by reference and asks for both lists afresh on every call, so it compares the state
    // at that moment.
    auto matchesWalk = [&] {
        EXPECT_EQ(engine.EnabledOfType<Health>(), engine.FindObjectsOfType<Health>());
    };
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(early, derived, onWeapon));
    matchesWalk();

    panel->SetActive(true);
    // The hidden component was enabled last but attached second, and it takes the second place.
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(early, hidden, derived, onWeapon))
        << "attach order, not the order of enabling";
    matchesWalk();
    player->SetActive(false);
    // The weapon is a child of the player, so switching off one object removes two components.
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(early, hidden));
    matchesWalk();
    player->SetActive(true);
    // matchesWalk is left out after this step, because the two lists are meant to differ while a
    // component is disabled on an active object.
    early->SetEnabled(false);
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(hidden, derived, onWeapon))
        << "a walk finds a switched-off component; the list holds only enabled ones";
    early->SetEnabled(true);
    // Armor is asked for here for the first time, long after the component came alive, so this
    // list too must be built from the scene.
    EXPECT_THAT(engine.EnabledOfType<Armor>(), ElementsAre(derived));

    engine.Destroy(weapon);
    Frames(1);
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(early, hidden, derived));
    matchesWalk();
    // An Armor is held in the list for Health and in the one for Armor, and must leave both. The
    // player object itself remains.
    engine.Destroy(derived);
    Frames(1);
    EXPECT_THAT(engine.EnabledOfType<Health>(), ElementsAre(early, hidden));
    EXPECT_TRUE(engine.EnabledOfType<Armor>().empty());
    matchesWalk();
}

TEST_F(FindTest, GetComponentOnSelfChildrenAndParents) {
    auto* inPanel = button->AddComponent<Health>();
    auto* onWeapon = weapon->AddComponent<Health>();
    auto* armor = weapon->AddComponent<Armor>();
    EXPECT_EQ(weapon->GetComponent<Health>(), onWeapon);
    // The Armor counts as a Health, so asking for all of them gives both in attach order, while
    // the single lookup above gives the first.
    EXPECT_THAT(weapon->GetComponents<Health>(), ElementsAre(onWeapon, armor));
    // A plain lookup stays on the object itself and does not see the weapon below the player.
    EXPECT_EQ(player->GetComponent<Health>(), nullptr);
    EXPECT_EQ(player->GetComponentInChildren<Armor>(), armor);
    EXPECT_EQ(ui->GetComponentInChildren<Health>(), nullptr) << "the panel is inactive";
    EXPECT_EQ(ui->GetComponentInChildren<Health>(true), inPanel);
    EXPECT_THAT(engine.Find("Player")->GetComponentsInChildren<Health>(),
                ElementsAre(onWeapon, armor));
    // Gives the parent a match of its own, so the next check has two candidates and shows that the
    // nearer one wins.
    player->AddComponent<Health>();
    EXPECT_EQ(weapon->GetComponentInParent<Health>(), onWeapon) << "self first";
    EXPECT_EQ(button->GetComponentInParent<Armor>(), nullptr);
    // Called on a component, the lookup searches the object that component sits on.
    EXPECT_EQ(onWeapon->GetComponent<Armor>(), armor);
}

TEST_F(FindTest, MessageGoesToTheObjectAndItsParentsOnly) {
    std::vector<std::string> got;
    // Builds a configure function that Scripted runs in its constructor to set onMessage. The
    // label is a pointer to a string literal, so copying it into the inner lambdas is enough,
    // while the results go to the shared vector by reference. The parameter hides the fixture's
    // label object inside the lambda.
    auto receiver = [&got](const char* label) {
        return [&got, label](Scripted& s) {
            s.onMessage = [&got, label](Scripted&, std::string_view name, const std::any& v) {
                got.push_back(std::string(label) + ":" + std::string(name) + "=" +
                              std::to_string(std::any_cast<float>(v)));
            };
        };
    };
    GameObject* scope = engine.CreateObject("Scope", weapon);
    scope->AddComponent<Scripted>(receiver("scope"));
    weapon->AddComponent<Health>();  // no receiver for the message: ignored
    player->AddComponent<Scripted>(receiver("player"));
    // The label is not above the scope, so an entry from it would show the message spreading
    // sideways.
    label->AddComponent<Scripted>(receiver("label"));

    // The value must be a float: any_cast<float> throws for any other stored type, even a double.
    scope->SendMessageUpwards("Damage", 25.0f);
    // The order shows the path: the object itself first, then upwards past the weapon, which has
    // no hook for it. std::to_string writes six decimals.
    EXPECT_THAT(got, ElementsAre("scope:Damage=25.000000", "player:Damage=25.000000"));
}

TEST_F(FindTest, MessageSkipsInactiveObjects) {
    int received = 0;
    // The hook is set in the component's constructor, so it is in place even on the button, whose
    // Awake has not run.
    auto count = [&received](Scripted& s) {
        s.onMessage = [&received](Scripted&, std::string_view, const std::any&) { ++received; };
    };
    GameObject* scope = engine.CreateObject("Scope", weapon);
    scope->AddComponent<Scripted>(count);
    weapon->AddComponent<Scripted>(count);
    player->AddComponent<Scripted>(count);
    button->AddComponent<Scripted>(count);  // never woke: its panel is inactive
    ui->AddComponent<Scripted>(count);
    weapon->SetActive(false);  // switches the scope off as well
    // The scope and the weapon are both off, but the walk does not stop at them and still reaches
    // the player.
    scope->SendMessageUpwards("Damage", 5.0f);
    EXPECT_EQ(received, 1) << "only the active player receives";
    button->SendMessageUpwards("Damage", 5.0f);
    // The counter is not reset: the button and its panel are skipped, and UI adds one to the
    // earlier 1.
    EXPECT_EQ(received, 2) << "only the active root receives";
}

struct LayerCase {
    const char* name;
    int layer;
};

class LayerNameTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerNameTest, NameAndNumberMapBothWays) {
    EXPECT_EQ(NameToLayer(GetParam().name), GetParam().layer);
    EXPECT_EQ(LayerToName(GetParam().layer), GetParam().name);
    // A mask has one bit for each layer, so Enemy on 13 gives 1 << 13 = 8192.
    EXPECT_EQ(MaskOf({GetParam().name}), 1u << GetParam().layer);
}

// Enemy, Aircraft and Ignore Raycast have their numbers written out, so renumbering one of those
// layers fails here. The Default and Player cases follow their constants.
INSTANTIATE_TEST_SUITE_P(Engine, LayerNameTest,
                         ::testing::Values(LayerCase{"Default", Layer::kDefault},
                                           LayerCase{"Player", Layer::kPlayer},
                                           LayerCase{"Enemy", 13}, LayerCase{"Aircraft", 24},
                                           LayerCase{"Ignore Raycast", 2}));

TEST(LayerTest, UnknownNamesAndNumbersAreEmpty) {
    EXPECT_EQ(NameToLayer("Nope"), -1);
    EXPECT_EQ(NameToLayer(""), -1);
    EXPECT_EQ(LayerToName(32), "");
    EXPECT_EQ(LayerToName(-1), "");
    // Layers run from 0 to 31. Shifting a 32-bit value by 32 is undefined in C++, so the number
    // has to be checked before the shift.
    EXPECT_EQ(MaskOf(32), 0u);
    // An unknown name adds no bit and does not spoil the rest: 8192 + 16777216 = 16785408.
    EXPECT_EQ(MaskOf({"Enemy", "Aircraft", "Nope"}), (1u << 13) | (1u << 24));
}

TEST_F(HierarchyTest, LayerOutsideTheRangeIsRefused) {
    GameObject* enemy = engine.CreateObject("Enemy");
    GameObject* part = engine.CreateObject("Head", enemy);
    enemy->SetLayerRecursively(Layer::kEnemy);
    // The child was not set directly; the recursive call reached it from the parent.
    EXPECT_EQ(part->layer(), 13);
    enemy->SetLayer(40);
    // A refused layer leaves the previous one in place and does not fall back to the default.
    EXPECT_EQ(enemy->layer(), 13);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside 0-31"));
}

}  // namespace
}  // namespace fo::test
