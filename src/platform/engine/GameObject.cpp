/*
 * Changes a scene object's tag, layer, activation and place in the tree, and looks up or messages
 * objects along that tree. Parents hold their children by shared pointer and children point back
 * raw, so reparenting updates both sides together. Whether an object is active is worked out from
 * its ancestors on demand, never stored. SetActive and SetParent therefore compare the answer
 * before and after their change, and walk the subtree through the engine's wake, enable and
 * disable calls only when it flipped.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace fo {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layer::kCount) {
        Log::Errorf("layer {} for \"{}\" is outside 0-31; kept layer {}", layer, name_, layer_);
        return;
    }
    if (layer_ != layer) {
        layer_ = layer;
        engine_.NoteLayerChange();
    }
}

// The object is listed with the engine once, at its first tag other than kUntagged. Going from "A"
// to kUntagged to "B" calls ListTagged a single time, and returning to kUntagged does not unlist
// it here.
void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    if (!tagListed_ && tag_ != kUntagged) {
        tagListed_ = true;
        engine_.ListTagged(*this);
    }
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& child : children_) {
        child->SetLayerRecursively(layer);
    }
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    // Under an inactive parent both readings are false, so only the object's own flag changes and
    // no hook runs.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    const bool after = activeInHierarchy();
    if (before != after) {
        PropagateActivation(after);
    }
}

void GameObject::PropagateActivation(bool nowActive) {
    // Copies: hooks may add components or children while we walk. A hook that flips the
    // activation back has already walked the rest of the tree the other way, so stop there.
    auto components = components_;
    for (auto& c : components) {
        if (activeInHierarchy() != nowActive) {
            return;
        }
        if (c->destroyed_) {
            continue;
        }
        if (nowActive) {
            // A component that has not woken yet goes through waking even if it is disabled;
            // enabled_ is consulted only for those already awake.
            if (!c->awoken_) {
                engine_.WakeOrDefer(*c);
            } else if (c->enabled_) {
                engine_.EnableComponent(*c);
            }
        } else {
            engine_.DisableComponent(*c);
        }
    }
    auto children = children_;
    for (auto& child : children) {
        if (activeInHierarchy() != nowActive) {
            return;
        }
        // A child switched off itself stays inactive whatever its parent does, and one that a hook
        // moved elsewhere is no longer this walk's concern.
        if (child->activeSelf_ && child->parent_ == this) {
            child->PropagateActivation(nowActive);
        }
    }
}

GameObject* GameObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        Log::Errorf("cannot parent \"{}\" under its own descendant", name_);
        return;
    }
    // Read while the old parent is still linked; after the relink these would be measured against
    // the new one.
    const glm::vec3 worldPos = transform_.Position();
    const glm::quat worldRot = transform_.Rotation();
    const glm::vec3 worldScale = transform_.LossyScale();
    const bool wasActive = activeInHierarchy();

    // The old parent's list may hold the last owning pointer, so this one keeps the object alive
    // between the two lists.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        parent_->DetachChild(this);
    } else {
        engine_.RemoveRoot(this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
        // Only a root keeps the mark; moving back to the root later does not restore it.
        survivesLoad_ = false;
    } else {
        engine_.roots_.push_back(self);
    }
    transform_.MarkWorldStale();
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // Like the lossy scale itself, exact only for unrotated or uniformly scaled parents.
        const glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local = transform_.LocalScale();
        for (int i = 0; i < 3; ++i) {
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is zero keeps its local value, avoiding a division by zero.
            if (parentScale[i] != 0.0f) {
                local[i] = worldScale[i] / parentScale[i];
            }
        }
        transform_.SetLocalScale(local);
    }
    // Hooks run last, so they see the finished hierarchy and transform.
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        PropagateActivation(nowActive);
    }
}

void GameObject::SetAsFirstSibling() {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    if (it != siblings.end()) {
        // Moves this object to the front and keeps the others in order: A, B, C, D with C chosen
        // becomes C, A, B, D.
        std::rotate(siblings.begin(), it, it + 1);
    }
}

// Unlinks the parent's side only; the child's parent_ is left for the caller to set.
void GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it != children_.end()) {
        children_.erase(it);
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head || child->pendingDestroy_) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child.get();
        }
        // A failed branch does not end the search: with two children named "Panel", "Panel/Button"
        // is found even if only the second has a "Button". A trailing slash leaves an empty rest,
        // which finds nothing.
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        path = o->name_ + "/" + path;
    }
    return path;
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    // The owner is set before the engine hears of the component, so whatever runs from there can
    // already reach its object.
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_.OnComponentAttached(ref);
}

void GameObject::SendMessageUpwards(std::string_view name, const std::any& value) {
    for (GameObject* o = this; o; o = o->parent_) {
        if (!o->activeInHierarchy()) {
            // Skips this object but keeps climbing, so an active parent of an inactive object
            // still gets the message.
            continue;  // inactive objects receive no messages
        }
        auto components = o->components_;
        for (auto& c : components) {
            // enabled_ is not checked: a disabled component that has woken still receives
            // messages.
            if (!c->destroyed_ && c->awoken_) {
                c->OnMessage(name, value);
            }
        }
    }
}

}  // namespace fo
