/*
 * Gives a control its own rig source id, taken on first use and kept, and clears what was set
 * under that id when the control is disabled.
 */
#include "platform/touchinput/VirtualControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace fo::touch {

void VirtualControl::OnDisable() {
    // Runs before the source is dropped, so the derived control also resets its own held state.
    PointerUp();
    // Still kDirectSource means no id was taken; releasing that shared source would drop values
    // written by others.
    if (source_ != kDirectSource) {
        if (TouchInput* rig = TouchInput::Find(engine())) {
            rig->ReleaseSource(source_);
        }
    }
}

TouchInput* VirtualControl::input() {
    TouchInput* rig = TouchInput::Find(engine());
    if (!rig && !warned_) {
        warned_ = true;
        Log::Errorf("{} on {}: no input rig installed (TouchInput::Install)", TypeName(),
                    gameObject().Path());
    }
    return rig;
}

SourceId VirtualControl::source() {
    if (source_ == kDirectSource) {
        if (TouchInput* rig = input()) {
            source_ = rig->NewSource();
        }
    }
    return source_;
}

}  // namespace fo::touch
