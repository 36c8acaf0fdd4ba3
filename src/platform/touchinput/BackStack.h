#pragma once
// The phone's back key, one rule for every screen: back goes to the top-most open layer (a
// panel, a dialog, a sheet, an ad) and only to it. A layer with a back action runs it (a
// panel closes, a level pauses, the bare main menu quits); a layer without one swallows the
// key, so nothing below it ever sees the press. Layers are registered by what owns them: the
// scenes their screens, the SDKs their ads and forms, the front end its system dialogs; each
// says how high it lies and whether it is open right now.
//
// The same stack tells whether the world in play is on top: the mouse look belongs to play,
// and ends whenever anything covers it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fo::touch {

// How high the owners' layers lie, low to high; a scene's screens stack inside its band.
namespace back_layer {
inline constexpr int kScene = 0;
inline constexpr int kSystemDialog = 1000;
inline constexpr int kFullScreenAd = 2000;
inline constexpr int kConsentForm = 3000;
}  // namespace back_layer

struct BackLayer {
    std::string name{};  // for the log and for tests: "pause panel", "full-screen ad"
    int height = back_layer::kScene;
    std::function<bool()> open{};
    // Null: the layer swallows the key.
    std::function<void()> back{};
    bool play = false;  // the world in play
};

class BackStack {
public:
    using LayerId = std::uint64_t;

    LayerId Add(BackLayer layer);
    void Remove(LayerId id);

    // The top-most open layer: the highest; of equal heights, the one added last.
    const BackLayer* Top() const;
    // Hands the press to the top-most open layer; its name, or nullopt when none is open.
    std::optional<std::string> Back();
    // The world in play is the top-most open layer.
    bool PlayOnTop() const;

private:
    struct Entry {
        LayerId id;
        BackLayer layer;
    };
    std::vector<Entry> layers_;
    LayerId next_ = 1;
};

}  // namespace fo::touch
