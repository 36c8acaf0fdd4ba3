#pragma once
// A background scene load. Progress climbs to 0.9 while the scene "loads" and stops there
// until activation is allowed; the scene is then built at the end of a frame and the
// operation completes with progress 1. A scene load asked for meanwhile cancels it: it is
// then done and cancelled, and its scene is never built.

namespace fo {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool isCancelled() const { return cancelled_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    float progress_ = 0.0f;
    bool done_ = false;
    bool cancelled_ = false;
    int buildIndex_ = -1;
};

}  // namespace fo
