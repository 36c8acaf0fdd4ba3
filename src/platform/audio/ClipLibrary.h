#pragma once
// The game's named sound clips, generated once when the library is made and shared from then
// on. Scenes look clips up by name ("Gunshot", "MenuMusic", ...) where the editor would have
// assigned an asset. One library per run, reached through Services like the audio system.

#include "platform/audio/AudioClip.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class ClipLibrary {
public:
    // Generates every standard clip: about 30 s of sound, a fraction of a second of work.
    ClipLibrary();

    // Null, with a warning, for a name the library does not hold.
    AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Sorted.
    std::vector<std::string> Names() const;
    // Adds a clip made elsewhere; one with the same name is replaced (and the replacement
    // logged, since two clips sharing a name is usually a mistake).
    void Add(AudioClipPtr clip);

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace fo
