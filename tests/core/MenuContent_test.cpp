// The menu's content file: the shipped one loads with the values the menu is built for;
// each kind of fault is refused naming its field.

#include "core/MenuContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

// The shipped menu file is checked in two ways: loaded whole and compared with pinned values, and
// parsed again with one field changed for each row of a fault table. The parameterised test takes
// a fresh copy from Shipped(), applies its row, and expects an error text and an untouched output.
// A deliberate change to a pinned value in the content file needs the same change here.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content";
}

json Shipped() {
    std::ifstream in(ShippedContent() / kMenuFile);
    return json::parse(in);
}

TEST(MenuContentTest, ShippedFileLoads) {
    const MenuContentLoad load = LoadMenuContent(ShippedContent());
    ASSERT_FALSE(load.error) << *load.error;
    const MenuContent& c = load.content;
    EXPECT_EQ(c.levelCount, 17);
    EXPECT_FLOAT_EQ(c.progressTotalLevels, 16.0f);
    EXPECT_EQ(c.difficulties.size(), 3u);
    EXPECT_FALSE(c.gameModes.empty());
    EXPECT_EQ(c.qualityLevels.size(), 6u);
    EXPECT_FLOAT_EQ(c.startupFillRate, 0.1f);
    // Only the sum of the two holds is pinned: 6 and 3 pass as well as 5 and 4.
    EXPECT_FLOAT_EQ(c.startupInterstitialHold + c.startupBannerHold, 9.0f);
    EXPECT_FLOAT_EQ(c.loaderWait, 3.0f);
}

// One row of the table: the field to change, its new value, and a piece of text the error must
// contain.
struct Fault {
    const char* field;
    json value;  // null: remove the field
    const char* error;
};

class MenuContentFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(MenuContentFaults, NameTheField) {
    const Fault& f = GetParam();
    json document = Shipped();
    // A JSON null stands for removal, so no row can test a field that is present but null.
    // Assigning to a name the document lacks adds it, which is how the unknown field rows work.
    if (f.value.is_null()) {
        document.erase(f.field);
    } else {
        document[f.field] = f.value;
    }
    MenuContent out;
    // 99 lies within the allowed range but differs from the shipped 17, so a parser that copied
    // the level count before failing on a later field would be noticed.
    out.levelCount = 99;
    const auto error = ParseMenuContent(document, "menu.json", out);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(f.error), std::string::npos) << *error;
    EXPECT_EQ(out.levelCount, 99) << "nothing of a faulty document is used";
}

// The levelCount rows cover a missing field, a wrong type and a value beyond each end of the
// range. The text "17" is refused although it reads as a number, so strings are not converted.
INSTANTIATE_TEST_SUITE_P(
    Fields, MenuContentFaults,
    ::testing::Values(
        Fault{"levelCount", nullptr, "menu.json: levelCount: missing field"},
        Fault{"levelCount", 0, "levelCount: 0 out of range [1, 100]"},
        Fault{"levelCount", "17", "levelCount: expected a whole number"},
        Fault{"levelCount", 1000000, "levelCount: 1000000 out of range [1, 100]"},
        Fault{"difficulties", json::array({"Easy", "Hard"}), "difficulties"},
        Fault{"difficulties", json::array({"E", "M", "H", "X"}), "4 entries out of range [3, 3]"},
        Fault{"gameModes", json::array(), "gameModes: 0 entries out of range [1, 8]"},
        Fault{"qualityLevels", json::array({1, 2}), "qualityLevels[0]"},
        Fault{"loaderWait", 0, "loaderWait: expected a number above 0"},
        Fault{"musicVolume", 1.5, "musicVolume: 1.5 out of range [0, 1]"},
        // The link addresses live in store.json alone.
        Fault{"privacyPolicyUrl", "https://example.com/privacy", "privacyPolicyUrl: unknown field"},
        Fault{"levelsCount", 17, "levelsCount: unknown field"}));

// A file that cannot be opened comes back as an error in the load result, in the same "file:
// problem" form as a parse fault.
TEST(MenuContentTest, MissingFileIsNamed) {
    const MenuContentLoad load = LoadMenuContent("/nonexistent-content");
    ASSERT_TRUE(load.error);
    EXPECT_NE(load.error->find("menu.json: cannot open"), std::string::npos);
}

}  // namespace
