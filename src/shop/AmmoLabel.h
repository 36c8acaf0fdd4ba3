#pragma once
// The level's ammunition label for the weapon in hand: "magazine / reserve", or the reserve
// alone when magazines are not shown. The kit reports the rounds when a weapon is selected and
// after each change; the label only rewrites its text then.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace fo {
class Text;
}

class AmmoLabel : public fo::Component {
public:
    static constexpr int kNothingShown = -512;

    int roundsInMagazine = 0;
    int roundsInReserve = 0;
    bool showMags = true;
    int oldAmmo = kNothingShown;
    int oldAmmo2 = kNothingShown;
    fo::Ref<fo::Text> label;  // the text on the same object unless handed in

    void UpdateAmmo();

    std::string TypeName() const override { return "AmmoText"; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Listen();
    std::vector<fo::Subscription> kitNews_;
};
