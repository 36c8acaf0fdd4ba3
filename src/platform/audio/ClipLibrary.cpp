/*
 * Maps names to entries that hold a recipe, a finished clip or both. Lookups go through Made,
 * which runs the recipe on first use and keeps the result in the entry, so later calls share one
 * clip. One mutex guards the map and the making.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/audio/StandardClips.h"
#include "platform/engine/Log.h"

#include <memory>

namespace fo {

ClipLibrary::ClipLibrary() {
    for (ClipRecipe& recipe : StandardClipRecipes()) {
        // emplace keeps the first entry if a name repeats, unlike Add, which replaces.
        entries_.emplace(std::move(recipe.name), Entry{recipe.make, nullptr});
    }
}

// Called with mutex_ held. Making one clip under the lock keeps two threads from making the
// same one twice; the lock is only contended when two threads both want a clip not made yet.
const AudioClipPtr& ClipLibrary::Made(const Entry& entry) const {
    // Entries from Add carry a clip and no recipe, so they skip this.
    if (!entry.clip && entry.recipe) {
        entry.clip = std::make_shared<const AudioClip>(entry.recipe());
    }
    return entry.clip;
}

AudioClipPtr ClipLibrary::Get(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::Warningf("no audio clip named \"{}\"", name);
        return nullptr;
    }
    return Made(it->second);
}

bool ClipLibrary::Has(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return entries_.find(name) != entries_.end();
}

std::vector<std::string> ClipLibrary::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) {
        names.push_back(name);
    }
    return names;
}

void ClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) {
        Log::Warning("ClipLibrary::Add got no clip; nothing added");
        return;
    }
    std::lock_guard lock(mutex_);
    // Voices already playing a replaced clip keep it alive through their own shared pointer.
    auto [it, inserted] = entries_.insert_or_assign(clip->name(), Entry{nullptr, clip});
    if (!inserted) {
        Log::Warningf("audio clip \"{}\" replaced", it->first);
    }
}

void ClipLibrary::MakeAll() const {
    // Held for the whole pass, so a lookup on another thread waits until every clip is made.
    std::lock_guard lock(mutex_);
    for (const auto& [name, entry] : entries_) {
        Made(entry);
    }
}

std::size_t ClipLibrary::MadeCount() const {
    std::lock_guard lock(mutex_);
    std::size_t made = 0;
    for (const auto& [name, entry] : entries_) {
        made += entry.clip ? 1 : 0;
    }
    return made;
}

bool ClipLibrary::IsMade(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    // Looks at the entry directly, since going through Made would create the clip being asked
    // about.
    return it != entries_.end() && it->second.clip;
}

}  // namespace fo
