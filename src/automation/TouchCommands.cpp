// Commands that touch the screen as fingers do: each finger goes down, moves and lifts
// through the input rig's touch routing (on-screen controls first, then the UI's drag
// surfaces, then a tap on the UI), exactly as a phone's touches arrive; drag and hold play
// out over game frames. `expect hud` checks what the level screen shows.

#include "automation/Driver.h"
#include "automation/ScreenPoint.h"
#include "platform/engine/GameObject.h"
#include "platform/touchinput/TouchInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fo::automation {
namespace {

// The finger drag and hold use, apart from any a script holds down with touch-down.
constexpr int kGestureFinger = 1000;

bool ParsePoint(const Args& a, std::size_t first, glm::vec2* out) {
    double x = 0;
    double y = 0;
    if (!ParseDouble(a[first], &x) || !ParseDouble(a[first + 1], &y)) {
        return false;
    }
    *out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool ParseFinger(const std::string& word, int* out) {
    return ParseInt(word, out) && *out >= 0 && *out < kGestureFinger;
}

touch::TouchInput* Rig(Driver& d) {
    return touch::TouchInput::Find(d.engine());
}

Outcome NoRig() {
    return Outcome::Fail("no touch-input rig is running");
}

std::string Taken(bool taken) {
    return taken ? "taken by a control" : "tapped the screen";
}

Outcome TouchDown(Driver& d, const Args& a) {
    int finger = 0;
    glm::vec2 p;
    if (!ParseFinger(a[0], &finger) || !ParsePoint(a, 1, &p)) {
        return Outcome::Fail("touch-down takes ID (0 to 999) X Y in screen pixels");
    }
    touch::TouchInput* rig = Rig(d);
    if (!rig) {
        return NoRig();
    }
    return Outcome::Ok(Taken(rig->TouchBegan(finger, p)));
}

Outcome TouchMove(Driver& d, const Args& a) {
    int finger = 0;
    glm::vec2 p;
    if (!ParseFinger(a[0], &finger) || !ParsePoint(a, 1, &p)) {
        return Outcome::Fail("touch-move takes ID (0 to 999) X Y in screen pixels");
    }
    touch::TouchInput* rig = Rig(d);
    if (!rig) {
        return NoRig();
    }
    rig->TouchMoved(finger, p);
    return Outcome::Ok();
}

Outcome TouchUp(Driver& d, const Args& a) {
    int finger = 0;
    if (!ParseFinger(a[0], &finger)) {
        return Outcome::Fail("touch-up takes ID (0 to 999)");
    }
    touch::TouchInput* rig = Rig(d);
    if (!rig) {
        return NoRig();
    }
    rig->TouchEnded(finger);
    return Outcome::Ok();
}

bool ParseSeconds(const std::string& word, double* out) {
    return ParseDouble(word, out) && *out >= 0 && std::isfinite(*out);
}

int FramesFor(Driver& d, double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / d.frameStep())));
}

// One finger from the first point to the second, moving evenly over the frames of SECONDS.
Outcome Drag(Driver& d, const Args& a) {
    glm::vec2 from;
    glm::vec2 to;
    double seconds = 0;
    if (!ParsePoint(a, 0, &from) || !ParsePoint(a, 2, &to) || !ParseSeconds(a[4], &seconds)) {
        return Outcome::Fail("drag takes X0 Y0 X1 Y1 SECONDS (not negative)");
    }
    touch::TouchInput* rig = Rig(d);
    if (!rig) {
        return NoRig();
    }
    const bool taken = rig->TouchBegan(kGestureFinger, from);
    const int frames = FramesFor(d, seconds);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        rig->TouchMoved(kGestureFinger, from + (to - from) * t);
        d.engine().AdvanceFrames(1, d.frameStep());
    }
    rig->TouchEnded(kGestureFinger);
    return Outcome::Ok(Taken(taken));
}

// One finger held still on a point for SECONDS of frames, then lifted.
Outcome Hold(Driver& d, const Args& a) {
    glm::vec2 p;
    double seconds = 0;
    if (!ParsePoint(a, 0, &p) || !ParseSeconds(a[2], &seconds)) {
        return Outcome::Fail("hold takes X Y SECONDS (not negative)");
    }
    touch::TouchInput* rig = Rig(d);
    if (!rig) {
        return NoRig();
    }
    const bool taken = rig->TouchBegan(kGestureFinger, p);
    d.engine().AdvanceFrames(FramesFor(d, seconds), d.frameStep());
    rig->TouchEnded(kGestureFinger);
    return Outcome::Ok(Taken(taken));
}

// A finger held on a control's centre for SECONDS, wherever the layout puts it.
Outcome HoldOn(Driver& d, const Args& a) {
    double seconds = 0;
    if (!ParseSeconds(a[1], &seconds)) {
        return Outcome::Fail("hold-on takes PATH SECONDS (not negative)");
    }
    Outcome why;
    const auto point = ScreenPointOn(d, a[0], {0.0f, 0.0f}, &why);
    touch::TouchInput* rig = Rig(d);
    if (!point || !rig) {
        return point ? NoRig() : why;
    }
    const bool taken = rig->TouchBegan(kGestureFinger, *point);
    d.engine().AdvanceFrames(FramesFor(d, seconds), d.frameStep());
    rig->TouchEnded(kGestureFinger);
    return Outcome::Ok(Taken(taken));
}

// Finger ID goes down on a control, at FX FY half-sizes from its centre (a stick pushed up is
// 0 0.9); it stays down until touch-up.
Outcome TouchDownOn(Driver& d, const Args& a) {
    int finger = 0;
    if (!ParseFinger(a[0], &finger)) {
        return Outcome::Fail("touch-down-on takes ID (0 to 999) PATH [FX FY]");
    }
    glm::vec2 offset(0.0f);
    if (a.size() == 4 && !ParsePoint(a, 2, &offset)) {
        return Outcome::Fail("touch-down-on takes FX FY as numbers");
    }
    Outcome why;
    const auto point = ScreenPointOn(d, a[1], offset, &why);
    touch::TouchInput* rig = Rig(d);
    if (!point || !rig) {
        return point ? NoRig() : why;
    }
    return Outcome::Ok(Taken(rig->TouchBegan(finger, *point)));
}

// Shown: the object and every parent up to the scene root are active.
Outcome ExpectHud(Driver& d, const Args& a) {
    bool wantShown = false;
    if (a[1] == "visible") {
        wantShown = true;
    } else if (a[1] != "hidden") {
        return Outcome::Fail("expect hud takes PATH visible|hidden");
    }
    GameObject* object = d.engine().Find(a[0]);
    if (!object) {
        return Outcome::Fail("no object at " + a[0]);
    }
    const bool shown = object->activeInHierarchy();
    if (shown == wantShown) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("{} is {}", a[0], shown ? "visible" : "hidden"));
}

// Words: a finger id, screen points, and time that must fit the engine's frame counter.
WordCheck FingerId() {
    return WholeNumber("ID", 0, kGestureFinger - 1);
}

LineCheck GestureCheck(std::size_t points) {
    return [points](Driver& d, const Args& a) -> std::optional<std::string> {
        for (std::size_t i = 0; i < points * 2; ++i) {
            if (auto why = Number(i % 2 == 0 ? "X" : "Y")(a[i])) {
                return why;
            }
        }
        const std::string& seconds = a[points * 2];
        if (auto why = NumberAtLeast("SECONDS", 0.0)(seconds)) {
            return why;
        }
        return Driver::CheckPlayTime("SECONDS", NumberOf(seconds), d.frameStep());
    };
}

}  // namespace

void RegisterTouchCommands(Driver& d) {
    const LineCheck fingerAndPoint = EachWord({FingerId(), Number("X"), Number("Y")});
    d.AddCommand("touch-down", {"touch-down ID X Y", 3, 3, TouchDown, fingerAndPoint});
    d.AddCommand("touch-move", {"touch-move ID X Y", 3, 3, TouchMove, fingerAndPoint});
    d.AddCommand("touch-up", {"touch-up ID", 1, 1, TouchUp, EachWord({FingerId()})});
    d.AddCommand("drag", {"drag X0 Y0 X1 Y1 SECONDS", 5, 5, Drag, GestureCheck(2)});
    d.AddCommand("hold", {"hold X Y SECONDS", 3, 3, Hold, GestureCheck(1)});
    d.AddCommand("hold-on", {"hold-on PATH SECONDS", 2, 2, HoldOn,
                             [](Driver& d, const Args& a) -> std::optional<std::string> {
                                 if (auto why = NumberAtLeast("SECONDS", 0.0)(a[1])) {
                                     return why;
                                 }
                                 return Driver::CheckPlayTime("SECONDS", NumberOf(a[1]),
                                                              d.frameStep());
                             }});
    d.AddCommand("touch-down-on", {"touch-down-on ID PATH [FX FY]", 2, 4, TouchDownOn,
                                   [](Driver&, const Args& a) -> std::optional<std::string> {
                                       if (a.size() == 3) {
                                           return "FX and FY go together";
                                       }
                                       if (auto why = FingerId()(a[0])) {
                                           return why;
                                       }
                                       for (std::size_t i = 2; i < a.size(); ++i) {
                                           if (auto why = Number(i == 2 ? "FX" : "FY")(a[i])) {
                                               return why;
                                           }
                                       }
                                       return std::nullopt;
                                   }});
    d.AddExpectation("hud", {"hud PATH visible|hidden", 2, 2, ExpectHud,
                             EachWord({{}, OneOf("hud", {"visible", "hidden"})})});
}

}  // namespace fo::automation
