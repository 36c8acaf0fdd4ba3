#pragma once
// The bounds of content values. Each loader keeps one table of ContentField for its file; the
// loader reads every number and list with the range from that table (RangeOf, EntriesOf), and
// its tests walk the same table, so a range is stated once.

#include <cstddef>
#include <string_view>

// The values one content number may take, both ends included.
struct ContentRange {
    double minimum = 0.0;
    double maximum = 0.0;
};

// What a table entry bounds: the value of the field (for a list of numbers or of [x, y, z],
// each of its elements; for [x, y, z], each axis), or the number of entries of a list.
enum class ContentBound { Value, Entries };

// One entry of a loader's range table: the field's key as the file spells it, and its range.
struct ContentField {
    std::string_view field;
    ContentRange range;
    ContentBound bound = ContentBound::Value;
};

// The range of `field` in `table`, or null when the table has none.
template <std::size_t N>
const ContentRange* FindRange(const ContentField (&table)[N], std::string_view field,
                              ContentBound bound = ContentBound::Value) {
    for (const ContentField& entry : table) {
        if (entry.field == field && entry.bound == bound) {
            return &entry.range;
        }
    }
    return nullptr;
}

// The range of `field` in `table`; a field missing from the table does not compile.
template <std::size_t N>
consteval ContentRange RangeOf(const ContentField (&table)[N], std::string_view field,
                               ContentBound bound = ContentBound::Value) {
    for (const ContentField& entry : table) {
        if (entry.field == field && entry.bound == bound) {
            return entry.range;
        }
    }
    throw "field missing from the range table";
}

// The number of entries the list `field` may hold.
template <std::size_t N>
consteval ContentRange EntriesOf(const ContentField (&table)[N], std::string_view field) {
    return RangeOf(table, field, ContentBound::Entries);
}
