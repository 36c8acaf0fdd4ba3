#pragma once
// The menu's progress bar: how far the easy difficulty has been unlocked, whatever
// difficulty is selected. The fill and the "NN%" text stop at 100%: the unlock value can
// pass the total (replaying the last easy level after a promotion).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class Image;
class Text;
}  // namespace fo

class CampaignProgressBar : public fo::Component {
public:
    float TotalLevels = 16.0f;
    float LevelsCompleted = 0.0f;
    fo::Ref<fo::Image> FillBar;
    float Percentage = 0.0f;  // 0 to 1
    fo::Ref<fo::Text> PercentageText;

    void Refresh();
    // The percentage rounded, at least two digits, then "%" ("06%", "100%").
    static std::string FormatPercentage(float fraction);

    std::string TypeName() const override { return "CampaignProgressBar"; }

protected:
    void Start() override { Refresh(); }
};
