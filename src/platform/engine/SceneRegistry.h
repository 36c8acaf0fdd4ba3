#pragma once
// Scenes by build index and name, and object templates by name. Each is a builder function:
// scenes build their root objects, templates build one object tree and return its root.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

class Engine;
class GameObject;

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::function<void(Engine&)> build;
};

class SceneRegistry {
public:
    // A second scene with the same index or name is a set-up fault: logged, first kept.
    bool Add(int buildIndex, std::string name, std::function<void(Engine&)> build);
    const SceneInfo* ByIndex(int buildIndex) const;
    const SceneInfo* ByName(std::string_view name) const;
    int Count() const { return static_cast<int>(scenes_.size()); }

private:
    std::map<int, SceneInfo> scenes_;
};

class TemplateRegistry {
public:
    using Factory = std::function<GameObject*(Engine&)>;
    void Add(std::string name, Factory factory);
    const Factory* Find(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace fo
