#pragma once
// Parsing of automation scripts: one command per line, words separated by spaces, "double
// quoted" words may hold spaces (\" and \\ escape). A '#' at the start of a word (outside
// quotes) starts a comment that runs to the end of the line; "#1" or a#b are words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fo::automation {

struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;  // words[0] is the command
};

// Splits one line into words, leaving out a trailing comment; nullopt (with a reason) for an
// unterminated quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error);

}  // namespace fo::automation
