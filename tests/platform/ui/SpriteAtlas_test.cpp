/*
 * Checks the pictures that the atlas draws for itself, the lookup of names, and how a sprite is
 * sampled. The stock table states for each built-in picture whether its corner is clear and its
 * centre solid, which is enough to catch a shape that is missing, inverted or filled. Other tests
 * compare two separate atlases pixel by pixel, follow an unknown name to the placeholder, and
 * replace a generated picture with added art.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace fo::test {
namespace {

int AlphaAtPixel(const Sprite& s, int x, int y) {
    return s.PixelAt(x, y).a;
}

struct Stock {
    const char* name;
    bool cornerClear;  // the top-left pixel is transparent
    bool centreSolid;  // the centre pixel is opaque
};

// White fills its whole square, so its corner is solid. Ring and Checkmark are the two whose
// centre pixel is not fully opaque.
const Stock kStock[] = {
    {"UISprite", true, true}, {"Background", true, true},  {"Knob", true, true},
    {"Circle", true, true},   {"RoundButton", true, true}, {"White", false, true},
    {"Star", true, true},     {"Diamond", true, true},     {"Ring", true, false},
    {"Cross", true, true},    {"Checkmark", true, false},  {"DropdownArrow", true, true},
};

class StockPictures : public ::testing::TestWithParam<Stock> {};

TEST_P(StockPictures, ShapeHasTheExpectedCornerAndCentre) {
    SpriteAtlas atlas;
    const Stock& s = GetParam();
    SpritePtr sprite = atlas.Find(s.name);
    ASSERT_NE(sprite, nullptr) << s.name;
    EXPECT_EQ(AlphaAtPixel(*sprite, 0, 0) == 0, s.cornerClear);
    EXPECT_EQ(AlphaAtPixel(*sprite, sprite->width() / 2, sprite->height() / 2) == 255,
              s.centreSolid);
    // This holds for Ring and Checkmark too, so a pixel must keep its white colour even where it
    // is not opaque.
    EXPECT_EQ(sprite->PixelAt(sprite->width() / 2, sprite->height() / 2).r, 255)
        << "white, so images tint it";
}

INSTANTIATE_TEST_SUITE_P(Ui, StockPictures, ::testing::ValuesIn(kStock),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteAtlas, GeneratedPicturesAreTheSameEveryRun) {
    SpriteAtlas a;
    SpriteAtlas b;
    for (const std::string& name : a.Names()) {
        EXPECT_EQ(a.Find(name)->pixels(), b.Find(name)->pixels()) << name;
    }
    // A size of 40 x 20 also shows that width and height are not swapped.
    a.Define("HealthIcon", {SpriteShape::Star, 40, 20});
    b.Define("HealthIcon", {SpriteShape::Star, 40, 20});
    EXPECT_EQ(a.Find("HealthIcon")->pixels(), b.Find("HealthIcon")->pixels());
    EXPECT_EQ(a.Find("HealthIcon")->width(), 40);
    EXPECT_EQ(a.Find("HealthIcon")->height(), 20);
}

TEST(SpriteAtlas, RoundedButtonEdgesAreSoftAndItsSidesSolid) {
    SpriteAtlas atlas;
    SpritePtr button = atlas.Find("UISprite");
    // Middle of the left edge is inside; the corner arc blends from clear to solid.
    EXPECT_EQ(AlphaAtPixel(*button, 0, 32), 255);
    int partial = 0;
    // The diagonal from the top-left pixel crosses the corner arc, so at least one pixel on it
    // must be neither clear nor solid.
    for (int i = 0; i < 16; ++i) {
        const int a = AlphaAtPixel(*button, i, i);
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_GE(partial, 1) << "anti-aliased corner";
}

TEST(SpriteAtlas, UnknownNameWarnsOnceAndGivesThePlaceholder) {
    // The capture has to exist before the lookups, or their warning would be missed.
    LogCapture log;
    SpriteAtlas atlas;
    SpritePtr first = atlas.Get("Weapon_7");
    SpritePtr second = atlas.Get("Weapon_7");
    EXPECT_EQ(first, atlas.placeholder());
    EXPECT_EQ(second, atlas.placeholder());
    EXPECT_EQ(log.Count("sprite \"Weapon_7\" is not in the atlas"), 1);
    EXPECT_EQ(first->PixelAt(0, 0).a, 255) << "the placeholder takes taps";
    // Get falls back to the placeholder while Find reports the missing name as null, even after
    // Get was asked for it.
    EXPECT_EQ(atlas.Find("Weapon_7"), nullptr);
}

TEST(SpriteAtlas, AddedArtReplacesAGeneratedPicture) {
    SpriteAtlas atlas;
    // One pixel takes four bytes, in the order red, green, blue, alpha.
    auto art = std::make_shared<Sprite>("Star", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    atlas.Add(art);
    EXPECT_EQ(atlas.Get("Star"), art);
}

TEST(Sprite, UvOriginIsTheBottomLeftWhileRowsStartAtTheTop) {
    // 1 x 2 picture: the top row opaque, the bottom row clear.
    Sprite s("Half", 1, 2, {255, 255, 255, 255, 0, 0, 0, 0});
    // A v of 0.75 is in the upper half and so reads row 0, the opaque one; 0.25 reads row 1.
    EXPECT_EQ(s.AlphaAt({0.5f, 0.75f}), 1.0f);
    EXPECT_EQ(s.AlphaAt({0.5f, 0.25f}), 0.0f);
    EXPECT_EQ(s.AlphaAt({5.0f, -3.0f}), 0.0f) << "clamped to the edge";
}

}  // namespace
}  // namespace fo::test
