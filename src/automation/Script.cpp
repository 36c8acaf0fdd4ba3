/*
 * Cuts one script line into words in a single forward pass, where each round of the outer loop
 * skips blanks and then stops at a comment or takes one quoted or bare word.
 */
#include "automation/Script.h"

namespace fo::automation {

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        if (line[i] == '#') {
            break;  // the rest of the line is a comment
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The character after a backslash is taken as it is, so `\n` gives the letter n. A
                // backslash that ends the line is kept, and the quote then counts as unterminated.
                if (c == '\\' && i < line.size()) {
                    word.push_back(line[i++]);
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word.push_back(c);
                }
            }
            if (!closed) {
                if (error) {
                    *error = "unterminated quote";
                }
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word.push_back(line[i++]);
            }
        }
        // Empty quotes give an empty word. A closing quote ends the word even with no space after
        // it, so `"a"b` gives a and b.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace fo::automation
