/*
 * Gathers the layouts of the menu screens from a folder of JSON files into one ScreenLayouts.
 * LoadScreenLayouts first checks that the required files exist, then feeds every .json file, in
 * sorted order, to ParseScreenLayouts, which adds that file's screens to those already collected.
 * Screen and Node read the levels below, passing down a path that names the place of a fault. A
 * screen may be laid out by one file only, and any fault discards the whole load.
 */
#include "core/ScreenLayouts.h"

#include "core/ContentReader.h"
#include "core/HudLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using nlohmann::json;

namespace {

// Names starting with an underscore, such as "_note", are skipped among screens and among a
// screen's nodes. The fields inside a node are not put to this test.
bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

// The length is checked first, so that both elements exist when they are read: [10] and [10, 20,
// 30] are both refused.
bool Pair(ContentReader& r, const json& value, const std::string& path, glm::vec2& out) {
    if (!value.is_array() || value.size() != 2) {
        return r.Fail(path, "expected [x, y]");
    }
    // Canvas units of the 1920x1080 reference screen; a few screens' width either way.
    constexpr ContentRange kCanvasUnits{-8000, 8000};
    return r.Float(value[0], ContentReader::Element(path, 0), out.x, kCanvasUnits) &&
           r.Float(value[1], ContentReader::Element(path, 1), out.y, kCanvasUnits);
}

// An absent key is no fault and leaves `out` unset, so users can tell "not given" from an empty
// text.
bool OptionalText(ContentReader& r, const json& node, const std::string& path, const char* key,
                  std::optional<std::string>& out) {
    if (!node.contains(key)) {
        return true;
    }
    std::string text;
    if (!r.Text(node[key], ContentReader::Member(path, key), text)) {
        return false;
    }
    out = std::move(text);
    return true;
}

bool Node(ContentReader& r, const json& value, const std::string& path, UiNodeLayout& out) {
    if (!r.Object(value, path, {"anchor", "position", "size", "label", "picture"})) {
        return false;
    }
    // Anchor, position and size are required; label and picture are optional and read last.
    const json* anchor = r.Field(value, path, "anchor");
    const json* position = r.Field(value, path, "position");
    const json* size = r.Field(value, path, "size");
    std::string anchorName;
    if (!anchor || !position || !size ||
        !r.Text(*anchor, ContentReader::Member(path, "anchor"), anchorName)) {
        return false;
    }
    // The same anchor names as in the HUD's file, so both kinds of layout are spelled alike.
    const auto parsed = ParseAnchor(anchorName);
    if (!parsed) {
        return r.Fail(ContentReader::Member(path, "anchor"),
                      "unknown anchor \"" + anchorName + "\" (TopLeft .. BottomRight)");
    }
    out.anchor = *parsed;
    if (!Pair(r, *position, ContentReader::Member(path, "position"), out.position) ||
        !Pair(r, *size, ContentReader::Member(path, "size"), out.size)) {
        return false;
    }
    // The canvas range lets negative numbers through, which suits a position but not a size. The
    // negated form refuses NaN as well.
    if (!(out.size.x > 0.0f && out.size.y > 0.0f)) {
        return r.Fail(ContentReader::Member(path, "size"), "must be positive");
    }
    return OptionalText(r, value, path, "label", out.label) &&
           OptionalText(r, value, path, "picture", out.picture);
}

bool Screen(ContentReader& r, const json& value, const std::string& path, ScreenLayout& out) {
    // Node names are free, so no list of known keys can be given; the type is checked here before
    // the loop walks the members.
    if (!value.is_object()) {
        return r.Fail(path, "expected an object of nodes");
    }
    for (const auto& [name, node] : value.items()) {
        if (IsComment(name)) {
            continue;
        }
        UiNodeLayout layout;
        if (!Node(r, node, ContentReader::Member(path, name), layout)) {
            return false;
        }
        out.nodes.emplace(name, std::move(layout));
    }
    return true;
}

}  // namespace

const ScreenLayout* ScreenLayouts::Find(std::string_view screen) const {
    auto it = screens.find(screen);
    return it == screens.end() ? nullptr : &it->second;
}

// Adds to `out` rather than replacing it, so it can be called once per file with the same target.
// On a fault `out` is left as it was.
std::optional<std::string> ParseScreenLayouts(const json& document, std::string_view source,
                                              ScreenLayouts& out) {
    ContentReader r(source);
    if (!r.Object(document, "", {"screens"})) {
        return r.error();
    }
    const json* screens = r.Field(document, "", "screens");
    if (!screens) {
        return r.error();
    }
    if (!screens->is_object()) {
        r.Fail("screens", "expected an object of screens");
        return r.error();
    }
    // This document's screens wait here until all of them have been read, so a fault in the third
    // does not leave the first two in `out`.
    ScreenLayouts parsed;
    for (const auto& [name, screen] : screens->items()) {
        if (IsComment(name)) {
            continue;
        }
        const std::string path = ContentReader::Member("screens", name);
        // `out` holds the screens of earlier documents, so a name found there comes from another
        // file.
        if (out.Find(name)) {
            r.Fail(path, "already laid out by another file");
            return r.error();
        }
        ScreenLayout layout;
        if (!Screen(r, screen, path, layout)) {
            return r.error();
        }
        parsed.screens.emplace(name, std::move(layout));
    }
    // Merging would leave behind any name already present, but the check in the loop has ruled
    // those out, so every screen moves over.
    out.screens.merge(parsed.screens);
    return std::nullopt;
}

ScreenLayoutsLoad LoadScreenLayouts(const std::filesystem::path& folder,
                                    std::span<const char* const> required) {
    ScreenLayoutsLoad load;
    std::error_code ec;
    // Required files are checked before any is parsed, so a missing one is reported by name
    // instead of as screens that lack a layout.
    for (const char* name : required) {
        const std::filesystem::path file = folder / name;
        if (!std::filesystem::exists(file, ec)) {
            load.error = file.string() + ": missing (the screens' layout)";
            return load;
        }
    }
    // Reached without the folder only when nothing in it is required; the result is then an empty
    // set of layouts and no error.
    if (!std::filesystem::is_directory(folder, ec)) {
        return load;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorting fixes which file is blamed for a repeated screen: if
    // a.json and b.json both lay it out, the error names b.json.
    std::ranges::sort(files);
    for (const auto& file : files) {
        json document;
        // The || keeps a document that could not be read from being parsed; either step leaves its
        // fault in `error`.
        if ((load.error = ContentReader::ReadFile(file, document)) ||
            (load.error = ParseScreenLayouts(document, file.string(), load.layouts))) {
            // Drops the screens of the files read before the fault, so a failed load carries no
            // partial set.
            load.layouts = {};
            return load;
        }
    }
    return load;
}
