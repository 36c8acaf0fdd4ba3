/*
 * Turns a recorded run into checksummed lines of text and back. ReplayWriter formats each record,
 * adds it to a running digest and closes with that digest. ReadReplay mirrors it: it hashes a
 * line, splits it into words and hands them to the Reader, whose section decides which records may
 * come next. The section moves forward at the first line, at "begin", at "end" and at "digest".
 * The first line that does not fit ends the read with its number and a reason, so the caller gets
 * a whole replay or none. Writing and parsing must change together.
 */
#include "automation/ReplayFile.h"

#include "automation/Script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <set>

namespace fo::automation {
namespace {

using Kind = ReplayStep::Kind;
using InputKind = touch::RigInput::Kind;
using Words = std::vector<std::string>;

constexpr const char* kMagic = "fieldops-replay";

// The whole word must be the number. from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of the end and is refused, as are an empty word and a value outside the
// type's range.
template <typename Number>
bool ParseNumber(const std::string& word, Number* out, bool finite = true) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, *out);
    if (ec != std::errc() || ptr != end) {
        return false;
    }
    // from_chars takes "nan" and "inf" for floating-point types, so they are refused here unless
    // the caller passes finite as false.
    if constexpr (std::is_floating_point_v<Number>) {
        return !finite || std::isfinite(*out);
    }
    return true;
}

// Takes just the two forms that {:d} gives a bool in ReplayWriter::Step; a word such as "true"
// makes the line malformed.
bool ParseFlag(const std::string& word, bool* out) {
    if (word != "0" && word != "1") {
        return false;
    }
    *out = word == "1";
    return true;
}

bool ParseOutcome(const std::string& word, bool* ok) {
    if (word != "ok" && word != "failed") {
        return false;
    }
    *ok = word == "ok";
    return true;
}

// The type stands before the key so that ParseStoreEntry knows how to read the value. fmt writes
// the shortest decimal that reads back as the same float, so a finite value comes through the file
// unchanged.
std::string StoreLine(const char* record, const StoreEntry& e) {
    if (e.Type() == StoreValueType::Int) {
        return fmt::format("{} int {} {}", record, QuoteWord(e.key),
                           std::get<std::int32_t>(e.value));
    }
    return fmt::format("{} float {} {}", record, QuoteWord(e.key), std::get<float>(e.value));
}

// "store|final int|float KEY VALUE"; false when the words do not make one.
bool ParseStoreEntry(const Words& w, StoreEntry* out) {
    if (w.size() != 4) {
        return false;
    }
    out->key = w[2];
    if (w[1] == "int") {
        std::int32_t v = 0;
        // This makes the variant hold an int, so that std::get below can give ParseNumber a
        // reference into it; asking for a type it does not hold would throw.
        out->value = v;
        return ParseNumber(w[3], &std::get<std::int32_t>(out->value));
    }
    if (w[1] == "float") {
        float v = 0;
        if (!ParseNumber(w[3], &v, false)) {  // a damaged save may hold NaN or infinity
            return false;
        }
        out->value = v;
        return true;
    }
    return false;
}

// Each word brings its own leading space, so the callers' formats put nothing between the outcome
// and the words: {a, b} after ok gives ok "a" "b".
std::string CommandWords(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) {
        text += " " + QuoteWord(w);
    }
    return text;
}

// One step's line, or nullopt when the words are not a step.
std::optional<ReplayStep> ParseStep(const Words& w) {
    ReplayStep s;
    const std::string& name = w[0];
    // Answers true so that it can stand inside the && chains, after the word count. If a later
    // word does not fit, the half-filled step is dropped as a whole.
    auto input = [&](InputKind kind) {
        s.kind = Kind::Input;
        s.input.kind = kind;
        return true;
    };
    bool fits = false;
    if (name == "frame") {
        s.kind = Kind::Frame;
        // The time must be finite and not negative. Whether times run forward is checked by the
        // player, which has the clock to compare with.
        fits = w.size() == 2 && ParseNumber(w[1], &s.now) && s.now >= 0;
    } else if (name == "touch-began" || name == "touch-moved") {
        fits = w.size() == 4 &&
               input(name == "touch-began" ? InputKind::TouchBegan : InputKind::TouchMoved) &&
               ParseNumber(w[1], &s.input.id) && ParseNumber(w[2], &s.input.x) &&
               ParseNumber(w[3], &s.input.y);
    } else if (name == "touch-ended") {
        fits = w.size() == 2 && input(InputKind::TouchEnded) && ParseNumber(w[1], &s.input.id);
    } else if (name == "axis") {
        fits = w.size() == 4 && input(InputKind::Axis) && ParseNumber(w[1], &s.input.id) &&
               ParseNumber(w[3], &s.input.x);
        // The name is read outside the && chain, so it needs a size guard of its own: the short
        // line "axis 1" has no w[2].
        s.input.name = w.size() > 2 ? w[2] : "";
    } else if (name == "axis-delta") {
        fits = w.size() == 3 && input(InputKind::AxisDelta) && ParseNumber(w[2], &s.input.x);
        s.input.name = w.size() > 1 ? w[1] : "";
    } else if (name == "button") {
        fits = w.size() == 4 && input(InputKind::Button) && ParseNumber(w[1], &s.input.id) &&
               ParseFlag(w[3], &s.input.held);
        s.input.name = w.size() > 2 ? w[2] : "";
    } else if (name == "key") {
        fits = w.size() == 4 && input(InputKind::Key) && ParseNumber(w[1], &s.input.id) &&
               ParseNumber(w[2], &s.input.code) && ParseFlag(w[3], &s.input.held);
    } else if (name == "release") {
        fits = w.size() == 2 && input(InputKind::Release) && ParseNumber(w[1], &s.input.id);
    } else if (name == "app-pause" || name == "app-focus") {
        s.kind = name == "app-pause" ? Kind::AppPause : Kind::AppFocus;
        fits = w.size() == 2 && ParseFlag(w[1], &s.on);
    } else if (name == "command") {
        s.kind = Kind::Command;
        // `command 12 ok "a" "b"` gives frames 12, ok true and words {a, b}. Four words are the
        // least, since there must be a command to run again.
        fits = w.size() >= 4 && ParseNumber(w[1], &s.frames) && s.frames >= 0 &&
               ParseOutcome(w[2], &s.ok);
        if (fits) {
            s.words.assign(w.begin() + 3, w.end());
        }
    } else if (name == "check") {
        s.kind = Kind::Check;
        // A check line carries no frame count, so its own words start one place earlier than a
        // command's and s.frames stays 0.
        fits = w.size() >= 3 && ParseOutcome(w[1], &s.ok);
        if (fits) {
            s.words.assign(w.begin() + 2, w.end());
        }
    }
    if (!fits) {
        return std::nullopt;
    }
    return s;
}

// Reads the file's sections in order; each Take* answers "" when its line fits.
class Reader {
public:
    std::string Header(const Words& w, ReplayHeader& h) {
        const std::string& name = w[0];
        if (name == "begin" && w.size() == 1) {
            // Header lines may come in any order, so a missing one can be told only at "begin".
            // Content files and store keys are not required: a run may have none.
            for (const char* field : {"build", "seed", "frame-step", "local-clock", "content"}) {
                if (!seen_.contains(field)) {
                    return fmt::format("the header has no \"{}\" line", field);
                }
            }
            section = Section::Steps;
            return {};
        }
        // insert answers false for a name that is already there. content-file and store are exempt
        // because they come once per file or key.
        if (name != "content-file" && name != "store" && !seen_.insert(name).second) {
            return fmt::format("a second \"{}\" line", name);
        }
        bool fits = false;
        if (name == "build") {
            fits = w.size() == 2;
            h.build = w.size() == 2 ? w[1] : "";
        } else if (name == "seed") {
            fits = w.size() == 2 && ParseNumber(w[1], &h.seed);
        } else if (name == "frame-step") {
            fits = w.size() == 2 && ParseNumber(w[1], &h.frameStep) && h.frameStep > 0 &&
                   h.frameStep <= 1;
        } else if (name == "local-clock") {
            fits = w.size() == 2 && ParseNumber(w[1], &h.localClockMs);
        } else if (name == "content") {
            fits = w.size() == 2;
            h.contentHash = w.size() == 2 ? w[1] : "";
        } else if (name == "content-file") {
            fits = w.size() == 3;
            if (fits) {
                h.contentFiles.emplace_back(w[1], w[2]);
            }
        } else if (name == "store") {
            StoreEntry e;
            fits = ParseStoreEntry(w, &e);
            // Pushed even when it did not parse: the error returned below ends the read, and the
            // header is dropped with it.
            h.store.push_back(std::move(e));
        } else {
            return fmt::format("unknown header line \"{}\"", name);
        }
        return fits ? std::string() : fmt::format("malformed \"{}\" line", name);
    }

    std::string Step(const Words& w, int line, Replay& r) {
        if (w[0] == "end") {
            const bool fits = w.size() == 4 && ParseNumber(w[1], &r.end.frames) &&
                              r.end.frames >= 0 && ParseNumber(w[2], &r.end.exitCode);
            if (!fits) {
                return "malformed \"end\" line";
            }
            r.end.scene = w[3];
            // From here on the lines go to Final, so a step after the end record is refused.
            section = Section::Final;
            return {};
        }
        std::optional<ReplayStep> step = ParseStep(w);
        if (!step) {
            return fmt::format("malformed or unknown step \"{}\"", w[0]);
        }
        // The player names this line when the replay departs from the recording at this step.
        step->line = line;
        r.steps.push_back(std::move(*step));
        return {};
    }

    std::string Final(const Words& w, std::uint64_t digestBefore, Replay& r) {
        if (w[0] == "digest") {
            // Compared as text, so the word must have the exact form Hex64 gives. digestBefore
            // leaves out the digest line, which cannot contain a checksum of itself.
            if (w.size() != 2 || w[1] != Hex64(digestBefore)) {
                return "the checksum does not match: the file was changed or damaged";
            }
            section = Section::Done;
            return {};
        }
        StoreEntry e;
        if (w[0] != "final" || !ParseStoreEntry(w, &e)) {
            return fmt::format("malformed \"{}\" line after the end record", w[0]);
        }
        r.end.store.push_back(std::move(e));
        return {};
    }

    // In file order, and the section only moves forward. ReadReplay takes it from Magic to Header,
    // and the methods above take it on from there.
    enum class Section { Magic, Header, Steps, Final, Done };
    Section section = Section::Magic;

private:
    std::set<std::string> seen_;
};

}  // namespace

// A digest can be built in pieces: hashing "b" with the digest of "a" as the seed equals hashing
// "ab". No bytes give the seed back, which is how reader and writer get the same starting value.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    // unsigned char matters: where char is signed, a byte such as 0xC3 would widen to a negative
    // number and disturb the upper bits of h. The product wraps modulo 2^64.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Padded with zeros and in lower case, so 255 gives 00000000000000ff and equal values give equal
// text.
std::string Hex64(std::uint64_t value) {
    return fmt::format("{:016x}", value);
}

std::string QuoteWord(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        // A bare quote would end the word early, and a final backslash would escape the closing
        // quote. So a"b is written "a\"b".
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + "\"";
}

ReplayRead ReadReplay(std::istream& in) {
    Replay replay;
    Reader reader;
    std::uint64_t digest = Fnv1a({});
    std::string text;
    int line = 0;
    auto fail = [&line](const std::string& why) {
        return ReplayRead{std::nullopt, fmt::format("line {}: {}", line, why)};
    };
    while (std::getline(in, text)) {
        ++line;
        const std::uint64_t before = digest;
        // getline drops the newline that ReplayWriter::Line hashed, so it is put back. Blank and
        // comment lines are hashed before they are skipped, so adding one above the digest line
        // breaks the checksum.
        digest = Fnv1a(text + "\n", digest);
        std::string error;
        auto words = SplitWords(text, &error);
        if (!words) {
            return fail(error);
        }
        if (words->empty()) {
            continue;
        }
        using Section = Reader::Section;
        switch (reader.section) {
            case Section::Magic:
                if (words->size() != 2 || (*words)[0] != kMagic) {
                    return fail("not a Field Ops replay (no \"fieldops-replay\" first line)");
                }
                // Compared as text, so "01" is refused although its value is 1.
                if ((*words)[1] != std::to_string(kReplayFormatVersion)) {
                    return fail(fmt::format("replay format {} is not the one this build reads ({})",
                                            (*words)[1], kReplayFormatVersion));
                }
                reader.section = Section::Header;
                break;
            case Section::Header:
                error = reader.Header(*words, replay.header);
                break;
            case Section::Steps:
                error = reader.Step(*words, line, replay);
                break;
            case Section::Final:
                error = reader.Final(*words, before, replay);
                break;
            case Section::Done:
                error = "lines after the checksum";
                break;
        }
        if (!error.empty()) {
            return fail(error);
        }
    }
    // Done is reached only through a matching digest, so a file cut between two records ends up
    // here.
    if (reader.section != Reader::Section::Done) {
        return fail("the file ends before its end record and checksum (cut short?)");
    }
    return {std::move(replay), {}};
}

// Records go through here so that digest_ covers the very bytes that reach the stream. The digest
// line alone bypasses it.
void ReplayWriter::Line(const std::string& text) {
    digest_ = Fnv1a(text + "\n", digest_);
    out_ << text << '\n';
}

// Call this once before the first Step, and End once after the last: the reader refuses records in
// another order.
void ReplayWriter::Header(const ReplayHeader& h) {
    Line(fmt::format("{} {}", kMagic, kReplayFormatVersion));
    Line("build " + QuoteWord(h.build));
    Line(fmt::format("seed {}", h.seed));
    Line(fmt::format("frame-step {}", h.frameStep));
    Line(fmt::format("local-clock {}", h.localClockMs));
    // Hashes are written without quotes, so each must be a single word without spaces or the
    // reader's word count fails.
    Line("content " + h.contentHash);
    for (const auto& [path, hash] : h.contentFiles) {
        Line(fmt::format("content-file {} {}", QuoteWord(path), hash));
    }
    for (const auto& e : h.store) {
        Line(StoreLine("store", e));
    }
    Line("begin");
}

void ReplayWriter::Step(const ReplayStep& s) {
    const touch::RigInput& in = s.input;
    switch (s.kind) {
        case Kind::Frame:
            // The shortest form that reads back as the same double, so the player advances the
            // clock to the exact recorded time.
            Line(fmt::format("frame {}", s.now));
            return;
        case Kind::AppPause:
            Line(fmt::format("app-pause {:d}", s.on));
            return;
        case Kind::AppFocus:
            Line(fmt::format("app-focus {:d}", s.on));
            return;
        case Kind::Command:
            Line(fmt::format("command {} {}{}", s.frames, s.ok ? "ok" : "failed",
                             CommandWords(s.words)));
            return;
        case Kind::Check:
            Line(fmt::format("check {}{}", s.ok ? "ok" : "failed", CommandWords(s.words)));
            return;
        // The other kinds have returned by now; input goes on to the switch over the rig's own
        // kinds.
        case Kind::Input:
            break;
    }
    switch (in.kind) {
        case InputKind::TouchBegan:
            Line(fmt::format("touch-began {} {} {}", in.id, in.x, in.y));
            break;
        case InputKind::TouchMoved:
            Line(fmt::format("touch-moved {} {} {}", in.id, in.x, in.y));
            break;
        case InputKind::TouchEnded:
            Line(fmt::format("touch-ended {}", in.id));
            break;
        case InputKind::Axis:
            Line(fmt::format("axis {} {} {}", in.id, QuoteWord(in.name), in.x));
            break;
        case InputKind::AxisDelta:
            Line(fmt::format("axis-delta {} {}", QuoteWord(in.name), in.x));
            break;
        case InputKind::Button:
            Line(fmt::format("button {} {} {:d}", in.id, QuoteWord(in.name), in.held));
            break;
        case InputKind::Key:
            Line(fmt::format("key {} {} {:d}", in.id, in.code, in.held));
            break;
        case InputKind::Release:
            Line(fmt::format("release {}", in.id));
            break;
    }
}

void ReplayWriter::End(const ReplayEnd& end) {
    Line(fmt::format("end {} {} {}", end.frames, end.exitCode, QuoteWord(end.scene)));
    for (const auto& e : end.store) {
        Line(StoreLine("final", e));
    }
    const std::uint64_t digest = digest_;
    // Written straight to the stream, since the reader compares it with the digest of the lines
    // above it.
    out_ << "digest " << Hex64(digest) << '\n';
}

}  // namespace fo::automation
