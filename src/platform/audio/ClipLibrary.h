#pragma once
// The game's named sound clips. Scenes look clips up by name ("Gunshot", "MenuMusic", ...)
// where the editor would have assigned an asset. One library per run, reached through
// Services like the audio system.
//
// A clip is made from its recipe the first time it is asked for, so a launch pays only for
// the sounds its first screens play (the menu's music and button click); MakeAll makes the
// rest at a moment of the caller's choosing (the gameplay scene's build, behind the loading
// panel), so no frame of play pays for a sound's first use. Lookups and making are safe from
// any thread; the samples are the same whenever and wherever a clip is made.

#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class ClipLibrary {
public:
    // Holds every standard clip's recipe and makes none of them yet.
    ClipLibrary();

    // The clip, made now when it was not made before. Null, with a warning, for a name the
    // library does not hold.
    AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Sorted.
    std::vector<std::string> Names() const;
    // Adds a clip made elsewhere; one with the same name is replaced (and the replacement
    // logged, since two clips sharing a name is usually a mistake).
    void Add(AudioClipPtr clip);

    // Makes every clip not made yet (about 30 s of sound, 15-20 ms of work), so later lookups
    // cost a search only.
    void MakeAll() const;
    // How many clips have been made (or added) so far; whether one of them has.
    std::size_t MadeCount() const;
    bool IsMade(std::string_view name) const;

private:
    struct Entry {
        AudioClip (*recipe)() = nullptr;
        mutable AudioClipPtr clip;  // null until made
    };
    const AudioClipPtr& Made(const Entry& entry) const;

    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace fo
