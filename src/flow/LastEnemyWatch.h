#pragma once
// Gives the last enemies away on the radar: once few enough soldiers remain (atMost) and
// none of them has been seen for unseenSeconds of game time, the radar marks them, until one
// is seen again. "Seen" is a soldier with a line of sight to the player, or one the player
// just hit. Plain state, driven by PlayFeedbackHud once a frame.

class LastEnemyWatch {
public:
    LastEnemyWatch(bool enabled, int atMost, float unseenSeconds)
        : enabled_(enabled), atMost_(atMost), unseenSeconds_(unseenSeconds) {}

    // One frame: `alive` soldiers remain, `anySeen` whether one of them sees the player.
    void Advance(float seconds, int alive, bool anySeen);
    // A hit on a soldier: the player has him in sight.
    void NoteSeen() { unseen_ = 0.0f; }

    bool marking() const { return marking_; }
    float unseenFor() const { return unseen_; }

private:
    bool enabled_;
    int atMost_;
    float unseenSeconds_;
    float unseen_ = 0.0f;
    bool marking_ = false;
};
