#pragma once
// Drops copies of a template (templateName) at random spots 20 units above itself while fewer
// than keepCount objects carry countedTag (the copies' tag), one every framesBetween frames (10
// when 0 or less), each with a random x scale from 5 to 19. Its own marker look is hidden in play.

#include "platform/engine/Component.h"

#include <string>

class DropSpawner : public fo::Component {
public:
    std::string templateName;
    std::string countedTag;
    int framesBetween = 0;
    float keepCount = 0.0f;
    int scatter = 0;  // horizontal scatter, units either way

    int framesSinceSpawn() const { return frames_; }

    std::string TypeName() const override { return "DropSpawner"; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    int frames_ = 0;
};
