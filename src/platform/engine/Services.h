#pragma once
// Service locator: the engine holds a pointer per service type (store, app services,
// audio, SDKs...) so game components reach them without globals and without the engine
// depending on the modules that implement them. The owner of a service outlives the engine.

#include <typeindex>
#include <unordered_map>

namespace fo {

class Services {
public:
    template <typename T>
    void Provide(T* service) {
        if (service) {
            map_[std::type_index(typeid(T))] = service;
        } else {
            map_.erase(std::type_index(typeid(T)));
        }
    }

    // Null when not provided; callers log and skip.
    template <typename T>
    T* Get() const {
        auto it = map_.find(std::type_index(typeid(T)));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> map_;
};

}  // namespace fo
