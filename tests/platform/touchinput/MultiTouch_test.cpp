// Several fingers at once, as on a phone: each finger keeps the control it went down on, so
// one walks the stick while another looks or fires; touches on no control drag the UI's drag
// surfaces or tap the UI.

#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInputFixture.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/DragSurface.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"

#include <gmock/gmock.h>

#include <vector>

namespace fo::touch::test {
namespace {

// A phone's landscape layout on the 1920 x 1080 screen (canvas units are pixels): the stick
// bottom left, the look pad on the right half and the fire button on top of the pad.
class MultiTouch : public TouchInputTest {
protected:
    Canvas* canvas = CreateCanvas(engine, "Controls");
    VirtualTouchpad* pad = Control<VirtualTouchpad>("Look", {960, 0}, {960, 1080});
    VirtualJoystick* stick = Control<VirtualJoystick>("Stick", {100, 100}, {400, 400});
    VirtualButton* fire = Control<VirtualButton>("Fire", {1600, 100}, {200, 200});

    MultiTouch() {
        fire->buttonName = kFire;
        pad->sensitivity = 1.0f;
    }

    template <typename T>
    T* Control(const char* name, glm::vec2 position, glm::vec2 size) {
        GameObject* object = CreateUiObject(canvas->gameObject(), name);
        UiRect::Of(*object).SetAnchored(Anchor::BottomLeft, position, size);
        return object->AddComponent<T>();
    }
};

TEST_F(MultiTouch, StickLookAndFireAtOnce) {
    struct FrameRead {
        float moveY;
        float lookX;
        bool fire;
    };
    std::vector<FrameRead> reads;
    Reader([&](TouchInput& in) {
        reads.push_back(
            {in.GetAxisRaw(kJoystickMoveY), in.GetAxisRaw(kMouseX), in.GetButton(kFire)});
    });
    ASSERT_TRUE(rig->TouchBegan(0, {300, 480}));   // stick, pushed up 9/10 of its travel
    ASSERT_TRUE(rig->TouchBegan(1, {1200, 600}));  // look pad
    rig->TouchMoved(1, {1240, 600});
    ASSERT_TRUE(rig->TouchBegan(2, {1700, 200}));  // fire, over the pad
    Frames(1);
    rig->TouchMoved(0, {300, 300});  // the stick back to its centre: the others hold on
    rig->TouchEnded(2);
    Frames(1);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_FLOAT_EQ(reads[0].moveY, 0.9f);
    EXPECT_FLOAT_EQ(reads[0].lookX, 40.0f);
    EXPECT_TRUE(reads[0].fire);
    EXPECT_FLOAT_EQ(reads[1].moveY, 0.0f);
    EXPECT_FLOAT_EQ(reads[1].lookX, 0.0f);
    EXPECT_FALSE(reads[1].fire);
    EXPECT_TRUE(stick->held());
    EXPECT_TRUE(pad->held());
}

TEST_F(MultiTouch, AFingerKeepsItsControlWhenItSlidesOntoAnother) {
    ASSERT_TRUE(rig->TouchBegan(5, {1200, 600}));  // the pad
    rig->TouchMoved(5, {1700, 200});               // over the fire button
    EXPECT_FALSE(rig->GetButton(kFire));
    EXPECT_TRUE(pad->held());
    rig->TouchEnded(5);
    EXPECT_FALSE(pad->held());
}

TEST_F(MultiTouch, TheLookPadReportsItsTouchAsDragEvents) {
    std::vector<glm::vec2> deltas;
    int begins = 0;
    int ends = 0;
    rig->TouchBegan(1, {1200, 600});  // adds the pad's surface on first use
    DragSurface* surface = pad->gameObject().GetComponent<DragSurface>();
    ASSERT_NE(surface, nullptr);
    rig->TouchEnded(1);
    surface->onBeginDrag.AddListener([&](const PointerDrag&) { ++begins; });
    surface->onDrag.AddListener([&](const PointerDrag& d) { deltas.push_back(d.delta); });
    surface->onEndDrag.AddListener([&](const PointerDrag&) { ++ends; });
    rig->TouchBegan(1, {1200, 600});
    rig->TouchMoved(1, {1210, 590});
    rig->TouchMoved(1, {1205, 590});
    rig->TouchEnded(1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_THAT(deltas, ::testing::ElementsAre(glm::vec2(10, -10), glm::vec2(-5, 0)));
}

TEST_F(MultiTouch, TouchesOffTheControlsDragTheUiOrTapIt) {
    Image* area = CreateImage(canvas->gameObject(), "Turntable", "UISprite", Anchor::BottomLeft,
                              {560, 600}, {300, 300});
    auto* surface = area->gameObject().AddComponent<DragSurface>();
    float dragged = 0.0f;
    surface->onDrag.AddListener([&](const PointerDrag& d) { dragged += d.delta.x; });
    Button* button = CreateButton(canvas->gameObject(), "Pause", "II", Anchor::BottomLeft,
                                  {560, 100}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(rig->TouchBegan(3, {700, 700}));  // the drag surface
    rig->TouchMoved(3, {760, 700});
    rig->TouchEnded(3);
    EXPECT_FLOAT_EQ(dragged, 60.0f);
    EXPECT_FALSE(rig->TouchBegan(4, {600, 150}));  // the button: tapped, not held
    rig->TouchEnded(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MultiTouch, APanelOpenedOverTheControlsTakesTheirTouches) {
    // Controls with graphics, as on the level screen; a pause screen drawn over them.
    CreateImage(pad->gameObject(), "Look Picture", "UISprite", Anchor::Center, {0, 0}, {960, 1080});
    Panel* pause = CreatePanel(canvas->gameObject(), "Pause");
    Button* resume =
        CreateButton(pause->gameObject(), "Resume", "Resume", Anchor::Center, {200, 0}, {300, 100});
    int resumed = 0;
    resume->onClick.AddListener([&] { ++resumed; });

    EXPECT_FALSE(rig->TouchBegan(1, {1160, 540}));  // on Resume, over the look pad
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(pad->held());
    EXPECT_FALSE(rig->TouchBegan(2, {300, 300}));  // the panel covers the stick too
    EXPECT_FALSE(stick->held());

    pause->gameObject().SetActive(false);
    EXPECT_TRUE(rig->TouchBegan(3, {1160, 540}));  // closed: the pad is reachable again
    EXPECT_TRUE(pad->held());
    EXPECT_TRUE(rig->TouchBegan(4, {1700, 200}));  // the fire button, over the pad's picture
    EXPECT_TRUE(fire->held());
}

TEST_F(MultiTouch, ANamelessButtonOnlyTellsItsListeners) {
    fire->buttonName.clear();
    std::vector<bool> changes;
    fire->onHeldChanged.AddListener([&](bool held) { changes.push_back(held); });
    rig->TouchBegan(2, {1700, 200});
    rig->TouchEnded(2);
    EXPECT_THAT(changes, ::testing::ElementsAre(true, false));
    EXPECT_FALSE(rig->GetButton(kFire));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Input button"));
}

}  // namespace
}  // namespace fo::touch::test
