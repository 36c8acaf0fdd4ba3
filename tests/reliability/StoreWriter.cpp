// A session that does nothing but write the store, for the crash harness: it opens the data
// dir's store, then writes and tells, on stdout, what it starts and which frames have ended.
// The harness kills it at random points and checks what the store promises survived.
//
//   store_writer DATA_DIR RUN WRITES [FRAME_MICROS]
//       one write a frame: "begin KEY TYPE VALUE" before it, "ack KEY TYPE VALUE SECONDS"
//       once its frame has ended. Values are unique per run and write, so the harness can
//       tell which write a value on disk came from.
//   store_writer --frames DATA_DIR RUN FRAMES [FRAME_MICROS]
//       a game's frames: each writes its number into "Frame" and "FrameAsFloat" in one
//       transaction and into "FrameAlone" on its own, then ends, and "frame N SECONDS" is
//       printed.
//
// FRAME_MICROS paces the frames as a game at a frame rate does (0, the default: as fast as
// they go).
//
// SECONDS is the store's clock (steady_clock) when the frame had ended. Both print
// "opened frames-behind N seconds-behind S" first: the store's bound.
// Each line is flushed before the next write starts, so a line the harness has read is one
// the store got that far with.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Few keys, many writes: most writes overwrite a row, as the game's saves do.
constexpr int kKeyCount = 24;

std::string KeyFor(int write) {
    return "Raw_" + std::to_string(write % kKeyCount);
}

void Say(const char* format, auto... values) {
    std::fprintf(stdout, format, values...);
    std::fflush(stdout);
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Pace(long frameMicros) {
    if (frameMicros > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(frameMicros));
    }
}

void WriteStream(fo::SqliteStore& store, long run, int writes, long frameMicros) {
    for (int write = 0; write < writes; ++write) {
        const std::string key = KeyFor(write);
        const bool asFloat = write % 3 == 2;
        const char* type = asFloat ? "float" : "int";
        // Whole numbers up to 2^24 are exact as floats, so both kinds compare exactly.
        const long value = (run % 500) * 20000 + write;
        Say("begin %s %s %ld\n", key.c_str(), type, value);
        if (asFloat) {
            store.SetFloat(key, static_cast<float>(value));
        } else {
            store.SetInt(key, static_cast<std::int32_t>(value));
        }
        Pace(frameMicros);
        store.EndFrame();
        Say("ack %s %s %ld %.6f\n", key.c_str(), type, value, Now());
    }
}

void PlayFrames(fo::SqliteStore& store, int frames, long frameMicros) {
    for (int frame = 1; frame <= frames; ++frame) {
        store.Transaction([&] {
            store.SetInt("Frame", frame);
            store.SetFloat("FrameAsFloat", static_cast<float>(frame));
        });
        store.SetInt("FrameAlone", frame);
        Pace(frameMicros);
        store.EndFrame();
        Say("frame %d %.6f\n", frame, Now());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool frames = argc > 1 && std::strcmp(argv[1], "--frames") == 0;
    char** args = argv + (frames ? 1 : 0);
    const int count = argc - (frames ? 1 : 0);
    if (count != 4 && count != 5) {
        std::fprintf(stderr,
                     "usage: store_writer DATA_DIR RUN WRITES [FRAME_MICROS]\n"
                     "       store_writer --frames DATA_DIR RUN FRAMES [FRAME_MICROS]\n");
        return 2;
    }
    const long run = std::strtol(args[2], nullptr, 10);
    const int writes = static_cast<int>(std::strtol(args[3], nullptr, 10));
    fo::Log::SetStderr(true);
    auto opened = fo::SqliteStore::Open(args[1]);
    if (!opened.store) {
        Say("open-failed %s\n", opened.error.c_str());
        return 2;
    }
    Say("opened frames-behind %llu seconds-behind %.3f\n",
        static_cast<unsigned long long>(fo::SqliteStore::kFramesBehindAtMost),
        fo::SqliteStore::kSecondsBehindAtMost);
    const long frameMicros = count == 5 ? std::strtol(args[4], nullptr, 10) : 0;
    if (frames) {
        PlayFrames(*opened.store, writes, frameMicros);
    } else {
        WriteStream(*opened.store, run, writes, frameMicros);
    }
    opened.store.reset();  // the close flushes: "done" means everything is on disk
    Say("done\n");
    return 0;
}
