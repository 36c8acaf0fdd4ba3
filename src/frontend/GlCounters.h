#pragma once
// What the renderer asked of GL since the counters were last cleared: the render benchmark
// clears them before a frame and reads them after it, so a frame's draw calls, state changes
// and uploads are counted where they are made rather than estimated.

#include <cstdint>

namespace fo::frontend {

struct GlCounters {
    std::uint64_t drawCalls = 0;
    std::uint64_t uniformSets = 0;
    std::uint64_t programBinds = 0;
    std::uint64_t textureBinds = 0;
    std::uint64_t bufferBinds = 0;  // vertex arrays and buffers
    std::uint64_t bufferUploads = 0;
    std::uint64_t textureUploads = 0;

    std::uint64_t StateChanges() const {
        return uniformSets + programBinds + textureBinds + bufferBinds;
    }
};

// The one set of counters of the process's GL context (the window's, on the main thread).
GlCounters& GlFrameCounters();

}  // namespace fo::frontend
