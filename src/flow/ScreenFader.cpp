/*
 * Fades a picture by stepping its alpha once per frame in a routine. FadeIn and FadeOut first make
 * sure there is a picture, then hand their routine to Replace, which stops the one before it.
 */
#include "flow/ScreenFader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"

#include <algorithm>

void ScreenFader::Start() {
    // Looked up quietly here; a missing picture is logged once a fade is asked for.
    if (!fadeImage) {
        fadeImage = gameObject().GetComponent<fo::Image>();
    }
    if (fadeInOnStart > 0.0f) {
        FadeIn(fadeInOnStart);
    }
}

fo::Image* ScreenFader::Picture() {
    if (!fadeImage) {
        fadeImage = gameObject().GetComponent<fo::Image>();
    }
    if (!fadeImage) {
        fo::Log::Errorf("ScreenFader on \"{}\": no picture to fade", gameObject().name());
    }
    return fadeImage.Get();
}

void ScreenFader::Replace(fo::Routine routine) {
    // running_ keeps its id after a fade has ended, so the routine stopped here may already be
    // finished.
    if (running_ != 0) {
        StopRoutine(running_);
    }
    running_ = StartRoutine(std::move(routine));
}

void ScreenFader::FadeIn(float length) {
    fo::Log::Info("Code in fadein");
    if (Picture()) {
        Replace(FadeInRoutine(length));
    }
}

void ScreenFader::FadeOut(float length) {
    fo::Image* picture = Picture();
    if (!picture) {
        return;
    }
    // Set before the routine starts, so the picture is already clear when it is switched on and
    // does not flash at its old alpha.
    picture->SetEnabled(true);
    picture->SetAlpha(0.0f);
    Replace(FadeOutRoutine(length));
}

fo::Routine ScreenFader::FadeInRoutine(float length) {
    float elapsed = 0.0f;
    // With a length of 2, alpha is 0.75 after 0.5 s; the clamp catches the last frame's overshoot.
    // A length of 0 skips the loop, and the division with it, and switches the picture off at
    // once.
    while (elapsed < length) {
        co_await fo::NextFrame();
        elapsed += static_cast<float>(engine().time().deltaTime);
        if (fo::Image* picture = fadeImage.Get()) {
            picture->SetAlpha(std::clamp(1.0f - elapsed / length, 0.0f, 1.0f));
        }
    }
    if (fo::Image* picture = fadeImage.Get()) {
        picture->SetEnabled(false);
    }
}

fo::Routine ScreenFader::FadeOutRoutine(float length) {
    float elapsed = 0.0f;
    while (elapsed < length) {
        co_await fo::NextFrame();
        elapsed += static_cast<float>(engine().time().deltaTime);
        // Fetched anew after each wait, as the picture may have gone in the meantime.
        if (fo::Image* picture = fadeImage.Get()) {
            picture->SetAlpha(std::clamp(elapsed / length, 0.0f, 1.0f));
        }
    }
}
