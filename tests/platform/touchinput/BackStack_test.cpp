// The back stack: each press reaches the top-most open layer and only it; a layer without a
// back action keeps the press; the world in play is on top only while nothing open lies above.

#include "platform/touchinput/BackStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fo::touch {
namespace {

// Builds a BackStack from named layers whose open state is a bool in the test, then presses back
// and compares the name the stack returns with the names the layers recorded. The two can differ:
// a layer without a back action is still returned as the taker of the press, but records nothing.
// PlayOnTop is checked on the same kind of layers, with one of them marked as play.
class BackStackTest : public ::testing::Test {
protected:
    // A layer that records its presses in `pressed` and is open while `open` says so.
    BackStack::LayerId Layer(const std::string& name, int height, bool* open, bool keeps = false,
                             bool play = false) {
        // Holds the pointer, not the value, so a test can open or close a layer after adding it.
        // The bool must outlive the layer's use in the stack.
        BackLayer layer{.name = name, .height = height, .open = [open] { return *open; }};
        // With `keeps` set, back stays empty, which makes a layer that takes the press and does
        // nothing.
        if (!keeps) {
            layer.back = [this, name] { pressed.push_back(name); };
        }
        layer.play = play;
        return stack.Add(std::move(layer));
    }

    BackStack stack;
    std::vector<std::string> pressed;
};

TEST_F(BackStackTest, ThePressGoesToTheTopMostOpenLayerOnly) {
    bool menu = true;
    bool settings = false;
    bool dialog = false;
    bool ad = false;
    Layer("main menu", back_layer::kScene, &menu);
    Layer("settings", back_layer::kScene + 10, &settings);
    Layer("share sheet", back_layer::kSystemDialog, &dialog);
    Layer("full-screen ad", back_layer::kFullScreenAd, &ad);
    struct Case {
        bool settings, dialog, ad;
        const char* top;
    };
    // The main menu is open throughout, so it takes the press only when the other three are
    // closed. In the third case settings is open too, and the higher share sheet wins.
    const Case cases[] = {
        {false, false, false, "main menu"},   {true, false, false, "settings"},
        {true, true, false, "share sheet"},   {false, true, false, "share sheet"},
        {true, true, true, "full-screen ad"}, {false, false, true, "full-screen ad"},
    };
    for (const Case& c : cases) {
        settings = c.settings;
        dialog = c.dialog;
        ad = c.ad;
        // Emptied for each case, so the check below also fails if a lower layer was pressed as
        // well.
        pressed.clear();
        EXPECT_EQ(stack.Back(), std::optional<std::string>(c.top));
        EXPECT_EQ(pressed, std::vector<std::string>{c.top});
    }
}

TEST_F(BackStackTest, EqualHeightsGoToTheLayerAddedLast) {
    bool open = true;
    Layer("first", 5, &open);
    Layer("second", 5, &open);
    EXPECT_EQ(stack.Back(), std::optional<std::string>("second"));
}

TEST_F(BackStackTest, ALayerWithoutBackKeepsThePressFromTheLayersBelow) {
    bool open = true;
    Layer("level in play", back_layer::kScene, &open, false, true);
    Layer("consent form", back_layer::kConsentForm, &open, true);
    EXPECT_EQ(stack.Back(), std::optional<std::string>("consent form"));
    EXPECT_TRUE(pressed.empty());
}

TEST_F(BackStackTest, NothingOpenTakesNothingAndRemovedLayersAreGone) {
    bool open = false;
    const auto id = Layer("pause panel", 10, &open);
    EXPECT_EQ(stack.Back(), std::nullopt);
    open = true;
    // The layer is opened before it is removed, so the second empty result comes from the removal
    // and not from a closed layer.
    stack.Remove(id);
    EXPECT_EQ(stack.Back(), std::nullopt);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(BackStackTest, PlayIsOnTopOnlyWhileNothingOpenLiesAboveIt) {
    bool play = true;
    bool levelEnd = false;
    bool ad = false;
    Layer("level in play", back_layer::kScene, &play, false, true);
    Layer("level complete", back_layer::kScene + 10, &levelEnd, true);
    Layer("full-screen ad", back_layer::kFullScreenAd, &ad, true);
    EXPECT_TRUE(stack.PlayOnTop());
    levelEnd = true;
    EXPECT_FALSE(stack.PlayOnTop());
    levelEnd = false;
    ad = true;
    EXPECT_FALSE(stack.PlayOnTop());
    // Closing the ad first leaves the play layer's own state as the one reason for the last
    // result.
    ad = false;
    play = false;  // paused: play itself is not open
    EXPECT_FALSE(stack.PlayOnTop());
}

TEST_F(BackStackTest, ABackActionMayRemoveItsOwnLayer) {
    bool open = true;
    // The action captures id by reference because Add returns it only after the lambda is made; by
    // the time of the press it holds the real value.
    BackStack::LayerId id = 0;
    id = stack.Add({.name = "dialog",
                    .height = 1,
                    .open = [&open] { return open; },
                    .back = [this, &id] { stack.Remove(id); }});
    // The name must still come back intact although the layer was removed during its own action.
    EXPECT_EQ(stack.Back(), std::optional<std::string>("dialog"));
    EXPECT_EQ(stack.Top(), nullptr);
}

}  // namespace
}  // namespace fo::touch
