#pragma once
// The replay file: what a recorded run was fed, frame by frame, so a replay feeds the same.
//
// Text, one record a line, words as in scripts ("quoted" where they may hold spaces):
//   fieldops-replay 1                    the format and its version
//   build VERSION                        the binary that recorded it
//   seed N                               the engine's random seed
//   frame-step SECONDS                   the driver's default frame step
//   local-clock MS                       the device's wall clock at the start (ms since 1970)
//   content HASH / content-file "PATH" HASH   what the content folder held
//   store int|float "KEY" VALUE          the store the run started from, one key a line
//   begin
//   then, in the order they came: frame NOW (a frame starting at clock time NOW), the rig's
//   outside input (touch-began F X Y, touch-moved F X Y, touch-ended F, axis S "NAME" V,
//   axis-delta "NAME" V, button S "NAME" 0|1, key S CODE 0|1, release S), app-pause 0|1,
//   app-focus 0|1, command FRAMES ok|failed WORDS... (a script command that changes the game
//   and the frames it ran itself) and check ok|failed WORDS... (an expectation and its answer)
//   end FRAMES EXIT "SCENE"              how the run ended
//   final int|float "KEY" VALUE          the whole store at the end
//   digest HASH                          a checksum of every line before it
// A file cut short, damaged or of another version is refused with the line that is wrong.

#include "platform/store/KeyValueStore.h"
#include "platform/touchinput/RigInput.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fo::automation {

inline constexpr int kReplayFormatVersion = 1;

struct ReplayHeader {
    std::string build;
    std::uint32_t seed = 0;
    double frameStep = 1.0 / 60.0;
    std::int64_t localClockMs = 0;
    std::string contentHash;
    std::vector<std::pair<std::string, std::string>> contentFiles;  // path, hash
    std::vector<StoreEntry> store;
};

struct ReplayStep {
    enum class Kind { Frame, Input, AppPause, AppFocus, Command, Check };
    Kind kind = Kind::Frame;
    double now = 0.0;                  // Frame
    touch::RigInput input{};           // Input
    bool on = false;                   // AppPause, AppFocus
    std::int64_t frames = 0;           // Command: the frames it ran
    bool ok = true;                    // Command, Check: it passed
    std::vector<std::string> words{};  // Command, Check
    int line = 0;                      // where it was read from (replays)

    static ReplayStep Frame(double now) {
        ReplayStep s;
        s.now = now;
        return s;
    }
    static ReplayStep Input(const touch::RigInput& input) {
        ReplayStep s;
        s.kind = Kind::Input;
        s.input = input;
        return s;
    }
    // AppPause or AppFocus.
    static ReplayStep App(Kind kind, bool on) {
        ReplayStep s;
        s.kind = kind;
        s.on = on;
        return s;
    }
    // Command or Check.
    static ReplayStep Line(Kind kind, std::int64_t frames, bool ok,
                           std::vector<std::string> words) {
        ReplayStep s;
        s.kind = kind;
        s.frames = frames;
        s.ok = ok;
        s.words = std::move(words);
        return s;
    }
};

struct ReplayEnd {
    std::int64_t frames = 0;
    int exitCode = 0;
    std::string scene{};
    std::vector<StoreEntry> store{};
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayStep> steps;
    ReplayEnd end;
};

struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;  // "line N: ..." when there is no replay
};

ReplayRead ReadReplay(std::istream& in);

// FNV-1a, 64 bits; `seed` continues an earlier digest.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);
// 16 hex digits.
std::string Hex64(std::uint64_t value);

// Writes a replay as the run goes; the checksum covers every line written.
class ReplayWriter {
public:
    explicit ReplayWriter(std::ostream& out) : out_(out) {}
    void Header(const ReplayHeader& header);
    void Step(const ReplayStep& step);
    void End(const ReplayEnd& end);

private:
    void Line(const std::string& text);
    std::ostream& out_;
    std::uint64_t digest_ = Fnv1a({});
};

// The words a line is written with: quoted, with \" and \\ escaped.
std::string QuoteWord(const std::string& word);

}  // namespace fo::automation
