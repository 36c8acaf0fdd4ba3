/*
 * Fills a map from name to shared clip once, in the constructor, then serves lookups from it and
 * lets Add put in further clips.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/audio/StandardClips.h"
#include "platform/engine/Log.h"

namespace fo {

ClipLibrary::ClipLibrary() {
    for (AudioClip& clip : MakeStandardClips()) {
        // Copied out first, because the clip is moved from in the next statement.
        std::string name = clip.name();
        clips_.emplace(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
    }
}

AudioClipPtr ClipLibrary::Get(std::string_view name) const {
    // The map's std::less<> allows a lookup by string_view without building a string.
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::Warningf("no audio clip named \"{}\"", name);
        return nullptr;
    }
    return it->second;
}

bool ClipLibrary::Has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) {
        names.push_back(name);
    }
    return names;
}

void ClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) {
        Log::Warning("ClipLibrary::Add got no clip; nothing added");
        return;
    }
    // Holders of the old clip keep it; only later lookups get the new one.
    auto [it, inserted] = clips_.insert_or_assign(clip->name(), clip);
    if (!inserted) {
        Log::Warningf("audio clip \"{}\" replaced", it->first);
    }
}

}  // namespace fo
