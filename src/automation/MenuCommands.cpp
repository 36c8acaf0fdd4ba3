// Commands about the screens between levels: loading bars, the applied settings (graphics
// quality, listener volume, background music) and keys held as a player would.

#include "automation/Driver.h"
#include "flow/LoadingPanel.h"
#include "flow/SettingsApplier.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/KeyboardMouseMapping.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

#include <cmath>

namespace fo::automation {
namespace {

// Fills and volumes are floats stepped by frame times; a script names them to two places.
constexpr double kTolerance = 0.01;

// The bar at PATH: a picture, or the first bar of the loading panel at PATH.
Image* LoadingBar(Driver& d, const std::string& path, Outcome* why) {
    GameObject* object = d.engine().Find(path);
    if (!object) {
        *why = Outcome::Fail("no object at " + path);
        return nullptr;
    }
    if (auto* loader = object->GetComponent<LoadingPanel>()) {
        if (loader->LoadingBars.empty() || !loader->LoadingBars.front()) {
            *why = Outcome::Fail(path + "'s loader has no bar");
            return nullptr;
        }
        return loader->LoadingBars.front().Get();
    }
    auto* image = object->GetComponent<Image>();
    if (!image) {
        *why = Outcome::Fail(path + " is neither a loading panel nor a picture");
    }
    return image;
}

Outcome ExpectLoadingFill(Driver& d, const Args& a) {
    const double want = NumberOf(a[1]);
    Outcome why;
    Image* bar = LoadingBar(d, a[0], &why);
    if (!bar) {
        return why;
    }
    if (std::abs(bar->fillAmount() - want) <= kTolerance) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("the bar is filled to {:.3f}", bar->fillAmount()));
}

Outcome ExpectQuality(Driver& d, const Args& a) {
    const int want = IntOf(a[0]);
    auto* app = d.engine().services().Get<AppServices>();
    if (!app) {
        return Outcome::Fail("no app services are running");
    }
    if (app->QualityLevel() == want) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("quality level {}", app->QualityLevel()));
}

Outcome ExpectVolume(Driver& d, const Args& a) {
    const double want = NumberOf(a[0]);
    auto* audio = d.engine().services().Get<AudioSystem>();
    if (!audio) {
        return Outcome::Fail("no audio system is running");
    }
    if (std::abs(audio->volume() - want) <= kTolerance) {
        return Outcome::Ok();
    }
    return Outcome::Fail(fmt::format("the listener volume is {:.3f}", audio->volume()));
}

Outcome ExpectMusic(Driver& d, const Args& a) {
    GameObject* tagged = d.engine().FindWithTag(kBackgroundMusicTag);
    auto* source = tagged ? tagged->GetComponent<AudioSource>() : nullptr;
    if (!source) {
        return Outcome::Fail("no object tagged \"BGMusic\" with an audio source");
    }
    if (source->isPlaying() == (a[0] == "playing")) {
        return Outcome::Ok();
    }
    return Outcome::Fail(source->isPlaying() ? "the music is playing" : "the music is stopped");
}

// Holds the key for SECONDS (one frame by default), as a player's press, then lets go.
Outcome HoldKey(Driver& d, const Args& a) {
    const int code = touch::KeyCodeOf(a[0]);
    const double seconds = a.size() > 1 ? NumberOf(a[1]) : 0.0;
    auto* input = d.engine().services().Get<touch::TouchInput>();
    if (!input) {
        return Outcome::Fail("no input rig is running");
    }
    const touch::SourceId source = input->NewSource();
    input->SetKey(source, code, true);
    if (seconds > 0) {
        d.engine().Advance(seconds, d.frameStep());
    } else {
        d.engine().AdvanceFrames(1, d.frameStep());
    }
    input->ReleaseSource(source);
    return Outcome::Ok();
}

// The layer the next back press goes to ("none" when nothing is open); "level in play" on
// top is also what lets the mouse capture the look.
Outcome ExpectBackTop(Driver& d, const Args& a) {
    auto* input = d.engine().services().Get<touch::TouchInput>();
    if (!input) {
        return Outcome::Fail("no input rig is running");
    }
    const touch::BackLayer* top = input->backStack().Top();
    const std::string name = top ? top->name : "none";
    if (name == a[0]) {
        return Outcome::Ok();
    }
    return Outcome::Fail("the back key goes to " + name);
}

// A key name the input mapping knows; any other is a malformed word.
std::optional<std::string> KnownKey(const std::string& word) {
    if (touch::KeyCodeOf(word) == touch::Key::kNone) {
        return "unknown key \"" + word + "\"";
    }
    return std::nullopt;
}

// The key is held while time runs, so the time must fit the engine's frame counter.
std::optional<std::string> CheckKey(Driver& d, const Args& a) {
    if (auto why = KnownKey(a[0])) {
        return why;
    }
    if (a.size() < 2) {
        return std::nullopt;
    }
    if (auto why = NumberAtLeast("SECONDS", 0.0)(a[1])) {
        return why;
    }
    return Driver::CheckPlayTime("SECONDS", NumberOf(a[1]), d.frameStep());
}

}  // namespace

void RegisterMenuCommands(Driver& d) {
    d.AddCommand("key", {"key NAME [SECONDS]", 1, 2, HoldKey, CheckKey});
    d.AddExpectation("back-top", {"back-top NAME", 1, 1, ExpectBackTop});
    d.AddExpectation("loading-fill", {"loading-fill PATH VALUE", 2, 2, ExpectLoadingFill,
                                      EachWord({{}, Number("VALUE")})});
    d.AddExpectation("quality",
                     {"quality N", 1, 1, ExpectQuality, EachWord({WholeNumber("N", 0, 1000)})});
    d.AddExpectation("volume", {"volume V", 1, 1, ExpectVolume, EachWord({Number("V")})});
    d.AddExpectation("music", {"music playing|stopped", 1, 1, ExpectMusic,
                               EachWord({OneOf("music", {"playing", "stopped"})})});
}

}  // namespace fo::automation
