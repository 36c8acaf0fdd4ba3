// The screens' layouts of content/ui: the shipped files load, and a fault names its file and
// field.

#include "core/ScreenLayouts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Layouts are read from a folder or from JSON text into one ScreenLayouts, where a screen is found
// by a "canvas/panel" key and its nodes by name. Several files can add to the same set, so the
// parser also has to refuse a screen that is already there. Parsing and loading report a fault as
// an optional error, which is why ASSERT_FALSE on the result means success.
std::filesystem::path ShippedFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content" / kScreenLayoutsFolder;
}

TEST(ScreenLayoutsTest, ShippedFilesLoadWithTheMainMenuAndThePausePanel) {
    const ScreenLayoutsLoad load = LoadScreenLayouts(ShippedFolder(), kShippedScreenLayoutFiles);
    ASSERT_FALSE(load.error) << *load.error;
    const ScreenLayout* menu = load.layouts.Find("MenuCanvas/MainMenuPanel");
    ASSERT_TRUE(menu);
    const auto play = menu->nodes.find("PlayButton");
    // Stops the test before play is dereferenced, which would be undefined for the end iterator.
    ASSERT_NE(play, menu->nodes.end());
    EXPECT_EQ(play->second.anchor, fo::Anchor::Center);
    EXPECT_EQ(play->second.label, "Play");
    EXPECT_TRUE(load.layouts.Find("GamePlayCanvas/PausePanel"));
}

// Without a list of required files, an absent folder gives an empty set and no error. The list
// passed in the other loading tests is what makes a file compulsory.
TEST(ScreenLayoutsTest, AMissingFolderIsNoLayout) {
    const ScreenLayoutsLoad load = LoadScreenLayouts("/nonexistent/ui");
    EXPECT_FALSE(load.error);
    EXPECT_TRUE(load.layouts.screens.empty());
}

TEST(ScreenLayoutsTest, AMissingShippedFileIsAnErrorNamingIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "fieldops-layouts-missing";
    // Clears what an earlier run may have left: a failed ASSERT below returns before the last
    // line's clean-up, and copy_file refuses to overwrite an existing level.json.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // One required file is present, so the error has to come from the absent menu.json and not
    // from an empty folder.
    std::filesystem::copy_file(ShippedFolder() / "level.json", folder / "level.json");
    const ScreenLayoutsLoad load = LoadScreenLayouts(folder, kShippedScreenLayoutFiles);
    ASSERT_TRUE(load.error);
    EXPECT_NE(load.error->find("menu.json: missing"), std::string::npos) << *load.error;
    std::filesystem::remove_all(folder);
}

TEST(ScreenLayoutsTest, NodeFieldsAreRead) {
    ScreenLayouts layouts;
    // "_note" holds a plain string where a node would be an object. The parse succeeds only if
    // that key is passed over as a remark.
    const json document = json::parse(R"({"screens": {"C/P": {"_note": "x",
        "B": {"anchor": "TopRight", "position": [-10, -20], "size": [300, 90],
              "label": "Go", "picture": "CoinsIcon"}}}})");
    ASSERT_FALSE(ParseScreenLayouts(document, "t.json", layouts));
    // at() throws if the node was not stored, so a lost node fails the test here instead of being
    // created empty.
    const UiNodeLayout& b = layouts.Find("C/P")->nodes.at("B");
    EXPECT_EQ(b.anchor, fo::Anchor::TopRight);
    EXPECT_EQ(b.position, glm::vec2(-10, -20));
    EXPECT_EQ(b.size, glm::vec2(300, 90));
    EXPECT_EQ(b.label, "Go");
    EXPECT_EQ(b.picture, "CoinsIcon");
}

struct FaultCase {
    const char* document;
    const char* error;
};

// The whole message is compared, so the path to the field and the wording are both fixed;
// rewording an error in the parser means changing it here. A size of [0, 1] shows that one zero
// side is enough to be refused.
TEST(ScreenLayoutsTest, FaultsNameTheFileAndTheField) {
    const std::vector<FaultCase> cases = {
        {R"({"screen": {}})", "t.json: screen: unknown field"},
        {R"({"screens": {"C/P": {"B": {"anchor": "Up", "position": [0, 0], "size": [1, 1]}}}})",
         "t.json: screens.C/P.B.anchor: unknown anchor \"Up\" (TopLeft .. BottomRight)"},
        {R"({"screens": {"C/P": {"B": {"anchor": "Top", "position": [0], "size": [1, 1]}}}})",
         "t.json: screens.C/P.B.position: expected [x, y]"},
        {R"({"screens": {"C/P": {"B": {"anchor": "Top", "position": [0, 0], "size": [0, 1]}}}})",
         "t.json: screens.C/P.B.size: must be positive"},
        {R"({"screens": {"C/P": {"B": {"anchor": "Top", "position": [0, 0]}}}})",
         "t.json: screens.C/P.B.size: missing field"},
        {R"({"screens": {"C/P": {"B": {"anchor": "Top", "position": [0, 0], "size": [1, 1],
             "colour": "red"}}}})",
         "t.json: screens.C/P.B.colour: unknown field"},
    };
    for (const FaultCase& c : cases) {
        // A fresh set for each case: the documents reuse the screen C/P, and a screen left from an
        // earlier case could be refused as a duplicate before the intended fault is found.
        ScreenLayouts layouts;
        const auto error = ParseScreenLayouts(json::parse(c.document), "t.json", layouts);
        ASSERT_TRUE(error) << c.document;
        EXPECT_EQ(*error, c.error) << c.document;
    }
}

TEST(ScreenLayoutsTest, TwoFilesMayNotLayOutOneScreen) {
    ScreenLayouts layouts;
    // The screen has no nodes, yet it still claims its name. The same document is parsed under two
    // file names, so only the repetition can be at fault.
    const json one = json::parse(R"({"screens": {"C/P": {}}})");
    ASSERT_FALSE(ParseScreenLayouts(one, "a.json", layouts));
    const auto error = ParseScreenLayouts(one, "b.json", layouts);
    ASSERT_TRUE(error);
    // The error names the second file, b.json, the one being read when the clash is found.
    EXPECT_EQ(*error, "b.json: screens.C/P: already laid out by another file");
}

}  // namespace
