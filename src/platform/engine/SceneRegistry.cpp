/*
 * Stores builder functions for scenes and templates and looks them up, returning null when nothing
 * matches. A repeated scene is rejected, while a repeated template replaces the earlier one.
 */
#include "platform/engine/SceneRegistry.h"

#include "platform/engine/Log.h"

namespace fo {

bool SceneRegistry::Add(int buildIndex, std::string name, std::function<void(Engine&)> build) {
    if (scenes_.count(buildIndex) || ByName(name)) {
        Log::Errorf("scene {} \"{}\" is registered twice; keeping the first", buildIndex, name);
        return false;
    }
    scenes_[buildIndex] = SceneInfo{buildIndex, std::move(name), std::move(build)};
    return true;
}

// The pointer stays valid as long as the registry, since map entries do not move and scenes are
// not removed.
const SceneInfo* SceneRegistry::ByIndex(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second;
}

const SceneInfo* SceneRegistry::ByName(std::string_view name) const {
    for (const auto& [index, info] : scenes_) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

void TemplateRegistry::Add(std::string name, Factory factory) {
    if (factories_.count(name)) {
        Log::Warningf("template \"{}\" registered again; the new factory replaces it", name);
    }
    // Replaces the factory in place, so a pointer from an earlier Find then sees the new one.
    factories_[std::move(name)] = std::move(factory);
}

const TemplateRegistry::Factory* TemplateRegistry::Find(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace fo
