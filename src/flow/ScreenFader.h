#pragma once
// A full-screen fade picture. FadeIn clears it over a length of scaled time and then
// switches it off; FadeOut switches it on and darkens it over the length. A new fade
// replaces one still running, so two fades never fight over the alpha.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class Image;
}

class ScreenFader : public fo::Component {
public:
    fo::Ref<fo::Image> fadeImage;  // on the same object, found before the first frame
    // Seconds of the fade-in the scene opens with; 0 leaves the picture as built.
    float fadeInOnStart = 0.0f;

    void FadeIn(float length);
    void FadeOut(float length);

    std::string TypeName() const override { return "ScreenFader"; }

protected:
    void Start() override;

private:
    fo::Image* Picture();
    fo::Routine FadeInRoutine(float length);
    fo::Routine FadeOutRoutine(float length);
    void Replace(fo::Routine routine);

    fo::RoutineId running_ = 0;
};
