// The graphics quality table: the shipped file gives every level of the settings panel its
// settings, each level draws at least what the one below it draws, and faults name the field.

#include "core/GraphicsContent.h"
#include "core/MenuContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

// The tests load the real content folder, found from this source file's own path, and then feed
// altered copies of the same JSON to the parser. The menu file is loaded first because its list of
// quality levels sets how many entries the graphics table must hold. ParseGraphicsContent returns
// an optional error text and writes to an out parameter, so the fault test checks both the message
// and that the out parameter was left alone.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content";
}

TEST(GraphicsContentTest, EveryQualityLevelHasSettingsAndEachDrawsAtLeastTheOneBelow) {
    const MenuContentLoad menu = LoadMenuContent(ShippedContent());
    ASSERT_FALSE(menu.error) << *menu.error;
    const GraphicsContentLoad load =
        LoadGraphicsContent(ShippedContent(), menu.content.qualityLevels.size());
    ASSERT_FALSE(load.error) << *load.error;
    const std::vector<fo::GraphicsQuality>& levels = load.content.levels;
    ASSERT_EQ(levels.size(), menu.content.qualityLevels.size());
    // Starts at 1 so that each level has one below it. Checking neighbours is enough, since "at
    // least" carries over from level to level.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const fo::GraphicsQuality& below = levels[i - 1];
        const fo::GraphicsQuality& level = levels[i];
        SCOPED_TRACE(menu.content.qualityLevels[i]);
        EXPECT_GE(level.drawDistance, below.drawDistance);
        EXPECT_GE(level.resolutionScale, below.resolutionScale);
        EXPECT_GE(level.effectDetail, below.effectDetail);
        EXPECT_GE(level.shadowCount, below.shadowCount);
        // Fails only when the level below has shadows and this one has none: once shadows come on,
        // they stay on for the higher levels.
        EXPECT_TRUE(level.shadows || !below.shadows);
    }
    // The ends differ in everything a player can see.
    const fo::GraphicsQuality& lowest = levels.front();
    const fo::GraphicsQuality& highest = levels.back();
    // The loop above accepts equal neighbours, so a table of identical levels would pass it. These
    // strict checks on the two ends rule that out.
    EXPECT_FALSE(lowest.shadows);
    EXPECT_TRUE(highest.shadows);
    EXPECT_LT(lowest.resolutionScale, highest.resolutionScale);
    EXPECT_LT(lowest.drawDistance, highest.drawDistance);
    EXPECT_LT(lowest.effectDetail, highest.effectDetail);
    // Flashes are gone in a blink; smoke hangs on after the blast.
    EXPECT_LT(load.content.effects.playerFlash, 0.1);
    EXPECT_GT(load.content.effects.smoke, load.content.effects.fireball);
}

TEST(GraphicsContentTest, FaultsNameTheirField) {
    std::ifstream in(ShippedContent() / kGraphicsFile);
    const json shipped = json::parse(in);
    const std::size_t count = shipped["levels"].size();
    // The level count is kept apart from the document, so a case can fault an unchanged file by
    // asking for a count it does not have.
    struct Fault {
        const char* what;
        json document;
        std::size_t levelCount;
        const char* error;
    };
    // Each copy breaks one thing and leaves the rest valid, so the error can only come from that
    // change.
    json scaled = shipped;
    scaled["levels"][1]["resolutionScale"] = 2.0;
    json unknown = shipped;
    unknown["levels"][0]["bloom"] = true;
    json missing = shipped;
    missing["levels"][2].erase("shadows");
    json noShadows = shipped;
    noShadows["levels"][3]["shadowCount"] = 0;
    // Only the smoke is changed. The 0.3 is a fault in relation to the fireball's shipped
    // lifetime, so changing that lifetime can affect this case.
    json shortSmoke = shipped;
    shortSmoke["effects"]["smoke"] = 0.3;
    json noEffects = shipped;
    noEffects.erase("effects");
    // The first case asks for count + 1 and expects "7", which ties it to a shipped file of 6
    // levels. Adding a level means changing that text too.
    const Fault faults[] = {
        {"a level short", shipped, count + 1, "expected 7 levels"},
        {"scale beyond 1", scaled, count, "levels[1].resolutionScale"},
        {"an unknown field", unknown, count, "levels[0].bloom"},
        {"a missing field", missing, count, "levels[2]"},
        {"no shadow allowed", noShadows, count, "levels[3].shadowCount"},
        {"smoke gone before the fireball", shortSmoke, count, "effects.smoke"},
        {"no lifetimes", noEffects, count, "effects"},
    };
    for (const Fault& f : faults) {
        GraphicsContent out;
        // One entry is a marker: a parser that filled the table before finding the fault would
        // change the size from 1.
        out.levels.resize(1);
        const auto error = ParseGraphicsContent(f.document, "graphics.json", f.levelCount, out);
        ASSERT_TRUE(error) << f.what;
        EXPECT_NE(error->find(f.error), std::string::npos) << f.what << ": " << *error;
        EXPECT_EQ(out.levels.size(), 1u) << f.what << ": nothing of a faulty load is used";
    }
}

}  // namespace
