#pragma once
// The push-notification component of the menu scene. The game sends no notifications yet:
// the component holds its place in the scene so a notification service can be added to it
// without touching the scenes, and does nothing.

#include "platform/engine/Component.h"

#include <string>

class PushNotifications : public fo::Component {
public:
    std::string TypeName() const override { return "PushNotifications"; }
};
