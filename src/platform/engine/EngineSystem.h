#pragma once
// A service the loop drives at fixed points of the frame (physics, navigation, audio, SDK
// pumps). Systems are owned elsewhere and registered with Engine::AddSystem.

namespace fo {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // A frame begins: its time is taken (Engine::time()), nothing of it has run yet.
    virtual void OnFrameStart(Engine& /*engine*/) {}
    // The application was asked to pause or resume, or lost or gained focus, from outside the
    // loop (the window, a script); before the components hear of it.
    virtual void OnApplicationPauseAsked(Engine& /*engine*/, bool /*paused*/) {}
    virtual void OnApplicationFocusAsked(Engine& /*engine*/, bool /*focused*/) {}
    // After every component's FixedUpdate of one physics step; contacts are delivered here.
    virtual void OnFixedStep(Engine& /*engine*/, double /*dt*/) {}
    // After every component's Update.
    virtual void OnFrame(Engine& /*engine*/) {}
    // After LateUpdate, before end-of-frame routines.
    virtual void OnLateFrame(Engine& /*engine*/) {}
    // A scene was built and its objects woke up.
    virtual void OnSceneLoaded(Engine& /*engine*/) {}
    // The active scene's objects are about to go.
    virtual void OnSceneUnloading(Engine& /*engine*/) {}
    // The frame is over, its destroys and scene load done; or a call run as part of a frame
    // (a scripted command, an app event) returned. Everything it changed is complete: the
    // store hands the frame's writes on to be saved here.
    virtual void OnFrameEnd(Engine& /*engine*/) {}
    // The application went to the background (true) or came back (false), after every
    // component heard it. A phone may end a paused app without another word.
    virtual void OnApplicationPause(Engine& /*engine*/, bool /*paused*/) {}
};

}  // namespace fo
