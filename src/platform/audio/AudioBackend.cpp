/*
 * Gives each kind of voice a fixed word for display, with "?" for a value outside the enum.
 */
#include "platform/audio/AudioBackend.h"

namespace fo {

const char* ToString(VoiceKind kind) {
    switch (kind) {
        case VoiceKind::Source:
            return "source";
        case VoiceKind::OneShot:
            return "one-shot";
        case VoiceKind::AtPoint:
            return "at-point";
    }
    return "?";
}

}  // namespace fo
