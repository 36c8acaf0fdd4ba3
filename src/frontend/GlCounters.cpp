/*
 * Keeps one shared set of counters, made on first call.
 */
#include "frontend/GlCounters.h"

namespace fo::frontend {

GlCounters& GlFrameCounters() {
    static GlCounters counters;
    return counters;
}

}  // namespace fo::frontend
