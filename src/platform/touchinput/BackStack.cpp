/*
 * Keeps layers in the order added and works out the top one afresh on each query by calling their
 * open callbacks, so no open state is stored.
 */
#include "platform/touchinput/BackStack.h"

#include "platform/engine/Log.h"

#include <algorithm>

namespace fo::touch {

BackStack::LayerId BackStack::Add(BackLayer layer) {
    // Ids count up from 1 and are not reused, so removing a stale one erases nothing.
    const LayerId id = next_++;
    layers_.push_back({id, std::move(layer)});
    return id;
}

void BackStack::Remove(LayerId id) {
    std::erase_if(layers_, [id](const Entry& entry) { return entry.id == id; });
}

// The result points into layers_, so a later Add or Remove can leave it dangling.
const BackLayer* BackStack::Top() const {
    const BackLayer* top = nullptr;
    for (const Entry& entry : layers_) {
        const BackLayer& layer = entry.layer;
        // Open layers at heights 0, 1000, 1000 yield the third, through >=; one without an open
        // callback counts as closed.
        if ((!top || layer.height >= top->height) && layer.open && layer.open()) {
            top = &layer;
        }
    }
    return top;
}

std::optional<std::string> BackStack::Back() {
    const BackLayer* top = Top();
    if (!top) {
        return std::nullopt;
    }
    // Copies: the back action may close the layer's owner and remove the layer.
    const std::string name = top->name;
    const std::function<void()> back = top->back;
    if (back) {
        Log::Infof("back key: {}", name);
        back();
    } else {
        Log::Infof("back key: {} keeps it", name);
    }
    return name;
}

bool BackStack::PlayOnTop() const {
    const BackLayer* top = Top();
    return top && top->play;
}

}  // namespace fo::touch
